#include "nks/KelvaNksMetadata.h"

#include "nks/Vst3ParameterId.h"

#include <utility>

namespace v1 = nks::metadata::v1;
namespace pdi = nks::metadata::v1::parameter_descriptive_info;

const char* nksShortName (std::string_view parameterId) noexcept
{
    static constexpr std::pair<std::string_view, const char*> names[] {
        { "cutoff", "Cutoff" },       { "beamLevel", "Level" },
        { "res", "Reso" },            { "beamTrig", "Trig" },
        { "mode", "Mode" },           { "beamRate", "Rate" },
        { "drive", "Drive" },         { "beamDivision", "Division" },
        { "slope", "Slope" },         { "beamSens", "Sens" },
        { "fan", "Bend" },            { "beamSource", "Int/Ext" },
        { "spread", "Spread" },       { "beamSourceAudio", "Source" },
        { "tilt", "Tilt" },           { "inGain", "Input" },
        { "shimmer", "Shimmer" },     { "mix", "Mix" },
        { "rate", "Shm Rate" },       { "outGain", "Amount" },
    };

    for (const auto& [id, name] : names)
        if (id == parameterId)
            return name;

    return "";
}

v1::NksSection makeNksPage (const char* sectionName, std::initializer_list<const char*> parameterIds)
{
    v1::NksSection section { sectionName, {} };

    for (const auto* id : parameterIds)
    {
        if (id == nullptr)
            section.parameters.push_back ({ -1, {} });
        else
            section.parameters.push_back ({ toVst3ParameterId (id), nksShortName (id) });
    }

    return section;
}

void addNksParameterInfo (std::map<std::uint32_t, pdi::Attributes>& info,
                          std::initializer_list<const char*> parameterIds,
                          const pdi::Attributes& attributes)
{
    for (const auto* id : parameterIds)
        info.insert_or_assign (static_cast<std::uint32_t> (toVst3ParameterId (id)), attributes);
}

v1::Metadata makeNksMetadata()
{
    v1::Metadata m;
    auto& navigation = m.parameterNavigation;

    navigation.performanceMode = {
        makeNksPage ("Filter",  { "cutoff", "res", "mode", "drive" }),
        makeNksPage ("Refract", { "fan", "spread", "tilt", "shimmer" }),
        makeNksPage ("Refract", { "rate" }),
        makeNksPage ("Beam",    { "beamLevel", "beamTrig", "beamRate", "beamDivision" }),
        makeNksPage ("Strike",  { "beamSens", "beamSource", "beamSourceAudio" }),
    };

    const auto group = [] (const char* name, std::initializer_list<const char*> ids)
    {
        return v1::NksGroup { name, { makeNksPage (name, ids) } };
    };

    navigation.groups = {
        group ("Filter",  { "cutoff", "res", "mode", "slope", "drive" }),
        group ("Refract", { "fan", "spread", "tilt", "shimmer", "rate" }),
        group ("Beam",    { "beamLevel", "beamTrig", "beamRate", "beamDivision" }),
        group ("Strike",  { "beamSens", "beamSource", "beamSourceAudio" }),
        group ("Output",  { "inGain", "mix", "outGain" }),
    };

    auto& info = m.parameterDescriptiveInfo;

    addNksParameterInfo (info, { "cutoff", "res", "mode", "drive", "fan", "spread", "shimmer", "rate",
                                 "beamLevel", "beamRate", "beamSens", "inGain", "mix", "outGain" },
                         { pdi::continuous, pdi::knob, 0u });
    addNksParameterInfo (info, { "tilt" }, { pdi::continuousBipolar, pdi::knob, 0u });
    addNksParameterInfo (info, { "slope" }, { pdi::toggle, pdi::value, { "12 dB", "24 dB" } });
    addNksParameterInfo (info, { "beamSource" }, { pdi::toggle, pdi::value, { "Int", "Ext" } });
    addNksParameterInfo (info, { "beamSourceAudio" }, { pdi::toggle, pdi::power, { "Off", "On" } });
    addNksParameterInfo (info, { "beamTrig" }, { pdi::discrete, pdi::menu, { "Free", "Sync", "Hit" } });
    addNksParameterInfo (info, { "beamDivision" },
                         { pdi::discrete, pdi::menu,
                           { "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" } });

    return m;
}
