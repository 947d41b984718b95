#pragma once

/** The parameters' identifiers, in the order of the parameter layout.

    Hosts, saved states, preset files and NKS pages store this text, so it never
    changes. Each is a character array, so it goes wherever a string literal
    would (juce::String, juce::StringRef, juce::ParameterID) at no cost.
*/
namespace ParameterIds
{
    inline constexpr char cutoff[] = "cutoff";
    inline constexpr char res[] = "res";
    inline constexpr char drive[] = "drive";
    inline constexpr char mode[] = "mode";
    inline constexpr char slope[] = "slope";
    inline constexpr char mix[] = "mix";
    inline constexpr char outGain[] = "outGain";
    inline constexpr char bypass[] = "bypass";
    inline constexpr char fan[] = "fan";
    inline constexpr char spread[] = "spread";
    inline constexpr char tilt[] = "tilt";
    inline constexpr char shimmer[] = "shimmer";
    inline constexpr char rate[] = "rate";
    inline constexpr char beamLevel[] = "beamLevel";
    inline constexpr char beamTrig[] = "beamTrig";
    inline constexpr char beamSens[] = "beamSens";
    inline constexpr char beamSource[] = "beamSource";
    inline constexpr char beamRate[] = "beamRate";
    inline constexpr char beamDivision[] = "beamDivision";
    inline constexpr char inGain[] = "inGain";
    inline constexpr char beamSourceAudio[] = "beamSourceAudio";

    /** The strike trigger's switch in older states; migration replaces it by beamTrig. */
    inline constexpr char beamSync[] = "beamSync";
}
