#pragma once

#include <array>

namespace kelva_test
{

    /** What a host must see of each parameter, in the order the plug-in publishes them. */
    struct ExpectedParameter
    {
        const char* id;        ///< the plug-in's parameter ID
        const char* name;      ///< the title the host shows
        unsigned int vst3Id;   ///< the VST3 ParamID
        double defaultNormalised;
        int stepCount;   ///< VST3 stepCount: 0 for continuous parameters
    };

    inline constexpr std::array<ExpectedParameter, 21> expectedParameters { {
        { "cutoff", "Cutoff", 798419949u, 0.5, 0 },
        { "res", "Resonance", 112800u, 0.3, 0 },
        { "drive", "Drive", 95852938u, 0.0, 0 },
        { "mode", "Mode", 3357091u, 0.0, 0 },
        { "slope", "Slope", 109532587u, 0.0, 1 },
        { "mix", "Mix", 108124u, 1.0, 0 },
        { "outGain", "Output", 1040127981u, 0.5, 0 },
        { "bypass", "Bypass", 773352680u, 0.0, 1 },
        { "fan", "Bend", 101139u, 0.0, 0 },
        { "spread", "Spread", 1251799411u, 5.0 / 7.0, 0 },
        { "tilt", "Tilt", 3560125u, 0.0, 0 },
        { "shimmer", "Shimmer", 2061464833u, 0.0, 0 },
        { "rate", "Rate", 3493088u, 0.399483, 0 },
        { "beamLevel", "Beam Level", 128224533u, 0.0, 0 },
        { "beamTrig", "Beam Trig", 1320586347u, 0.0, 2 },
        { "beamSens", "Beam Sens", 1320544230u, 0.6, 0 },
        { "beamSource", "Beam Source", 2037098666u, 0.0, 1 },
        { "beamRate", "Beam Rate", 1320510767u, 0.390805, 0 },
        { "beamDivision", "Beam Division", 2060093820u, 0.25, 8 },
        { "inGain", "Input Gain", 962376260u, 2.0 / 3.0, 0 },
        { "beamSourceAudio", "Beam Source Audio", 92265804u, 0.0, 1 },
    } };

    inline constexpr unsigned int bypassVst3Id = 773352680u;

}   // namespace kelva_test
