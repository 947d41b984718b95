/*
 * Describes the plug-in's parameters to an NKS host as one record, built afresh on each call.
 * makeNksMetadata names the parameters by their string IDs. makeNksPage turns these into numeric
 * VST3 IDs with short names, and addNksParameterInfo files the display attributes under numbers
 * from the same conversion. That shared conversion is what ties a page entry to its attributes, so
 * both paths must keep using toVst3ParameterId.
 */
#include "nks/KelvaNksMetadata.h"

#include "nks/Vst3ParameterId.h"
#include "plugin/ParameterIds.h"

#include <utility>

namespace v1 = nks::metadata::v1;
namespace pdi = nks::metadata::v1::parameter_descriptive_info;

const char* nksShortName (std::string_view parameterId) noexcept
{
    // Searched from the start and compared by content, not by pointer. The names are string
    // literals, so a returned pointer stays valid for the life of the program.
    static constexpr std::pair<std::string_view, const char*> names[] {
        { ParameterIds::cutoff, "Cutoff" },   { ParameterIds::beamLevel, "Level" },
        { ParameterIds::res, "Reso" },        { ParameterIds::beamTrig, "Trig" },
        { ParameterIds::mode, "Mode" },       { ParameterIds::beamRate, "Rate" },
        { ParameterIds::drive, "Drive" },     { ParameterIds::beamDivision, "Division" },
        { ParameterIds::slope, "Slope" },     { ParameterIds::beamSens, "Sens" },
        { ParameterIds::fan, "Bend" },        { ParameterIds::beamSource, "Int/Ext" },
        { ParameterIds::spread, "Spread" },   { ParameterIds::beamSourceAudio, "Source" },
        { ParameterIds::tilt, "Tilt" },       { ParameterIds::inGain, "Input" },
        { ParameterIds::shimmer, "Shimmer" }, { ParameterIds::mix, "Mix" },
        { ParameterIds::rate, "Shm Rate" },   { ParameterIds::outGain, "Amount" },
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
        // The empty slot is still pushed, so later parameters keep their position: an ID, a null
        // and an ID give three entries, the middle one with -1. The test must come first, because
        // a string_view cannot be made from a null pointer.
        if (id == nullptr)
            section.parameters.push_back ({ -1, {} });
        else
            section.parameters.push_back ({ toVst3ParameterId (id), nksShortName (id) });
    }

    return section;
}

void addNksParameterInfo (std::map<std::uint32_t, pdi::Attributes>& info,
                          std::initializer_list<const char*> parameterIds, const pdi::Attributes& attributes)
{
    // Has no empty slot as makeNksPage does: each entry is converted and stored.
    for (const auto* id : parameterIds)
        info.insert_or_assign (static_cast<std::uint32_t> (toVst3ParameterId (id)), attributes);
}

v1::Metadata makeNksMetadata()
{
    v1::Metadata m;
    auto& navigation = m.parameterNavigation;

    // Pages of at most four parameters. Refract has five, so it continues on a second page of the
    // same name. Slope, input gain, mix and output gain appear only in the groups below.
    navigation.performanceMode = {
        makeNksPage ("Filter", { ParameterIds::cutoff, ParameterIds::res, ParameterIds::mode, ParameterIds::drive }),
        makeNksPage ("Refract", { ParameterIds::fan, ParameterIds::spread, ParameterIds::tilt, ParameterIds::shimmer }),
        makeNksPage ("Refract", { ParameterIds::rate }),
        makeNksPage ("Beam", { ParameterIds::beamLevel, ParameterIds::beamTrig, ParameterIds::beamRate,
                               ParameterIds::beamDivision }),
        makeNksPage ("Strike", { ParameterIds::beamSens, ParameterIds::beamSource, ParameterIds::beamSourceAudio }),
    };

    const auto group = [] (const char* name, std::initializer_list<const char*> ids) {
        // Each group holds a single section that repeats the group's name.
        return v1::NksGroup { name, { makeNksPage (name, ids) } };
    };

    // Unlike the pages, a group may hold more than four entries. Together the groups contain each
    // of the twenty parameters named in nksShortName once; a new parameter needs an entry in both
    // places.
    navigation.groups = {
        group ("Filter", { ParameterIds::cutoff, ParameterIds::res, ParameterIds::mode, ParameterIds::slope,
                           ParameterIds::drive }),
        group ("Refract", { ParameterIds::fan, ParameterIds::spread, ParameterIds::tilt, ParameterIds::shimmer,
                            ParameterIds::rate }),
        group ("Beam",
               { ParameterIds::beamLevel, ParameterIds::beamTrig, ParameterIds::beamRate, ParameterIds::beamDivision }),
        group ("Strike", { ParameterIds::beamSens, ParameterIds::beamSource, ParameterIds::beamSourceAudio }),
        group ("Output", { ParameterIds::inGain, ParameterIds::mix, ParameterIds::outGain }),
    };

    auto& info = m.parameterDescriptiveInfo;

    // Each parameter appears in just one of these calls, so their order does not matter. If an ID
    // were listed twice, the later call would win.
    addNksParameterInfo (info,
                         { ParameterIds::cutoff, ParameterIds::res, ParameterIds::mode, ParameterIds::drive,
                           ParameterIds::fan, ParameterIds::spread, ParameterIds::shimmer, ParameterIds::rate,
                           ParameterIds::beamLevel, ParameterIds::beamRate, ParameterIds::beamSens,
                           ParameterIds::inGain, ParameterIds::mix, ParameterIds::outGain },
                         { pdi::continuous, pdi::knob, 0u });
    addNksParameterInfo (info, { ParameterIds::tilt }, { pdi::continuousBipolar, pdi::knob, 0u });
    // From here on the last attribute is a list of labels instead of a number: two for each
    // toggle, three and nine for the two menus.
    addNksParameterInfo (info, { ParameterIds::slope }, { pdi::toggle, pdi::value, { "12 dB", "24 dB" } });
    addNksParameterInfo (info, { ParameterIds::beamSource }, { pdi::toggle, pdi::value, { "Int", "Ext" } });
    addNksParameterInfo (info, { ParameterIds::beamSourceAudio }, { pdi::toggle, pdi::power, { "Off", "On" } });
    addNksParameterInfo (info, { ParameterIds::beamTrig }, { pdi::discrete, pdi::menu, { "Free", "Sync", "Hit" } });
    addNksParameterInfo (
        info, { ParameterIds::beamDivision },
        { pdi::discrete, pdi::menu, { "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" } });

    return m;
}
