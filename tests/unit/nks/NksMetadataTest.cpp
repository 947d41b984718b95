/*
 * Checks the NKS metadata at three levels: the exact serialised bytes, the structure read back
 * through msgpack-c, and the refusal of invalid records. Expected ids come from the host tests'
 * table and expected value names from a real processor, so the metadata is compared with what the
 * plug-in exposes and not with itself. Most tests start from makeNksMetadata(), serialise with
 * v1::write and then look at the bytes or the result code. The decoding helpers report a mismatch
 * without ending the test, while the ASSERT lines guard accesses that depend on an earlier check.
 */
#include <gtest/gtest.h>

#include "host/KelvaParameters.h"
#include "nks/KelvaNksMetadata.h"
#include "plugin/KelvaProcessor.h"

#include <msgpack.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
    namespace v1 = nks::metadata::v1;
    namespace pdi = nks::metadata::v1::parameter_descriptive_info;

    // A failed write is only recorded, because a fatal assertion cannot be used in a function that
    // returns a value. The caller then continues with whatever bytes it got.
    std::vector<std::uint8_t> writeOrFail (const v1::Metadata& m)
    {
        std::vector<std::uint8_t> bytes;
        const auto result = v1::write (m, bytes);
        EXPECT_EQ (result.code, 0) << result.message;
        return bytes;
    }

    // The VST3 id a host sees, from the host tests' own table (not from the plug-in's helper).
    std::uint32_t publishedId (const std::string& parameterId)
    {
        // Linear search by string id. An unknown id is reported as a test failure, and the 0
        // returned only lets the caller go on.
        for (const auto& p : kelva_test::expectedParameters)
            if (parameterId == p.id)
                return p.vst3Id;

        ADD_FAILURE() << "unknown parameter " << parameterId;
        return 0;
    }

    //==============================================================================
    /** The blob read back by msgpack-c's own unpacker. */
    class Decoded
    {
    public:
        // Unpacks one object and keeps its tree. The tree's strings point into the given bytes, so
        // that vector has to outlive this object.
        explicit Decoded (const std::vector<std::uint8_t>& bytes)
        {
            msgpack_unpacked_init (&unpacked);
            size_t offset = 0;
            // The offset ends just past the decoded object, so comparing it with the size also
            // rejects trailing bytes.
            ok = msgpack_unpack_next (&unpacked, reinterpret_cast<const char*> (bytes.data()), bytes.size(), &offset)
                     == MSGPACK_UNPACK_SUCCESS
                 && offset == bytes.size();
        }

        // Frees the memory behind the tree; references obtained from root() are invalid
        // afterwards.
        ~Decoded() { msgpack_unpacked_destroy (&unpacked); }

        // Has to be checked before root() is used, since a failed unpack leaves no usable tree.
        bool ok = false;
        const msgpack_object& root() const noexcept { return unpacked.data; }

    private:
        msgpack_unpacked unpacked;
    };

    std::string str (const msgpack_object& o)
    {
        EXPECT_EQ (o.type, MSGPACK_OBJECT_STR);
        // MessagePack strings carry a length and no terminator, so the size must be passed. A
        // wrong type gives an empty string after the recorded failure.
        return o.type == MSGPACK_OBJECT_STR ? std::string (o.via.str.ptr, o.via.str.size) : std::string();
    }

    std::uint64_t uint (const msgpack_object& o)
    {
        // Non-negative integers of every encoded width decode to this one type. The encoded width
        // is therefore visible only to the byte-level tests.
        EXPECT_EQ (o.type, MSGPACK_OBJECT_POSITIVE_INTEGER);
        return o.via.u64;
    }

    /** The value under a string key, checking that the keys come in the given order. */
    const msgpack_object& field (const msgpack_object& map, uint32_t index, const char* key)
    {
        // Static because it is returned by reference. It is zero-initialised to nil, so a nested
        // lookup on it fails the type check and never reaches a map entry.
        static const msgpack_object none {};
        EXPECT_EQ (map.type, MSGPACK_OBJECT_MAP);

        if (map.type != MSGPACK_OBJECT_MAP || index >= map.via.map.size)
        {
            ADD_FAILURE() << "no field " << key;
            return none;
        }

        // The entry is taken by position and its key compared afterwards, so a reordered map fails
        // even when all keys are present.
        EXPECT_EQ (str (map.via.map.ptr[index].key), key);
        return map.via.map.ptr[index].val;
    }

    // One expected page slot: the plug-in's string id, which is translated to the published id
    // when compared, and the short label shown for it.
    struct Ref
    {
        std::string id;
        std::string name;
    };
    // Expected content of a page; the order of the references matters.
    struct Section
    {
        std::string name;
        std::vector<Ref> refs;
    };

    void expectSection (const msgpack_object& o, const Section& expected)
    {
        // Adds the section name to failures below, which helps where two pages are both called
        // "Refract".
        SCOPED_TRACE (expected.name);
        // A fatal assertion here leaves only this function, so the caller's loop still checks the
        // remaining sections.
        ASSERT_EQ (o.via.map.size, 2u);
        EXPECT_EQ (str (field (o, 0, "name")), expected.name);
        const auto& refs = field (o, 1, "parameters");
        ASSERT_EQ (refs.type, MSGPACK_OBJECT_ARRAY);
        // Equal sizes are required before the loop, which indexes both lists with the same i.
        ASSERT_EQ (refs.via.array.size, expected.refs.size());

        for (size_t i = 0; i < expected.refs.size(); ++i)
        {
            const auto& r = refs.via.array.ptr[i];
            ASSERT_EQ (r.via.map.size, 2u);
            EXPECT_EQ (uint (field (r, 0, "id")), publishedId (expected.refs[i].id)) << expected.refs[i].id;
            EXPECT_EQ (str (field (r, 1, "name")), expected.refs[i].name);
        }
    }

    // Pages hold at most four references, so the five Refract parameters take two pages of the
    // same name. The slope and the Output parameters appear only in the groups. In total 16 slots
    // are used, which the test for seventeen slots relies on.
    const std::vector<Section> performancePages {
        { "Filter", { { "cutoff", "Cutoff" }, { "res", "Reso" }, { "mode", "Mode" }, { "drive", "Drive" } } },
        { "Refract", { { "fan", "Bend" }, { "spread", "Spread" }, { "tilt", "Tilt" }, { "shimmer", "Shimmer" } } },
        { "Refract", { { "rate", "Shm Rate" } } },
        { "Beam",
          { { "beamLevel", "Level" },
            { "beamTrig", "Trig" },
            { "beamRate", "Rate" },
            { "beamDivision", "Division" } } },
        { "Strike", { { "beamSens", "Sens" }, { "beamSource", "Int/Ext" }, { "beamSourceAudio", "Source" } } },
    };

    // Here a page is not limited to four, so Filter and Refract each list five parameters
    // together. The five groups refer to 20 parameters, as many as the descriptive info has
    // entries.
    const std::vector<Section> groupPages {
        { "Filter",
          { { "cutoff", "Cutoff" },
            { "res", "Reso" },
            { "mode", "Mode" },
            { "slope", "Slope" },
            { "drive", "Drive" } } },
        { "Refract",
          { { "fan", "Bend" },
            { "spread", "Spread" },
            { "tilt", "Tilt" },
            { "shimmer", "Shimmer" },
            { "rate", "Shm Rate" } } },
        { "Beam",
          { { "beamLevel", "Level" },
            { "beamTrig", "Trig" },
            { "beamRate", "Rate" },
            { "beamDivision", "Division" } } },
        { "Strike", { { "beamSens", "Sens" }, { "beamSource", "Int/Ext" }, { "beamSourceAudio", "Source" } } },
        { "Output", { { "inGain", "Input" }, { "mix", "Mix" }, { "outGain", "Amount" } } },
    };

    /** The names a host shows for a choice or bool parameter, read from the built parameter. */
    std::vector<std::string> builtValueNames (KelvaProcessor& processor, const char* id)
    {
        // An id that yields no parameter ends in the failure at the bottom, because dynamic_cast
        // of a null pointer gives null.
        auto* parameter = processor.presetState.getParameter (id);

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            std::vector<std::string> names;

            for (const auto& c : choice->choices)
                names.push_back (c.toStdString());

            return names;
        }

        // A bool has no list of choices, so its two texts are taken at the ends of the normalised
        // range, off first and then on.
        if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
            return { parameter->getText (0.0f, 64).toStdString(), parameter->getText (1.0f, 64).toStdString() };

        ADD_FAILURE() << id << " is neither a choice nor a bool";
        return {};
    }

    //==============================================================================
    TEST (NksMetadata, SerialisedFormHasTheExactSizeAndLeadingBytes)
    {
        const auto bytes = writeOrFail (makeNksMetadata());
        // Fatal, because the checks below take slices at fixed offsets. Any change to a name, a
        // page or a parameter that alters the length has to update this size and possibly the
        // offset 1083.
        ASSERT_EQ (bytes.size(), 2225u);

        const std::uint8_t head[] { 0x83, 0xA7, 'v', 'e', 'r', 's', 'i', 'o', 'n', 0x01, 0xBA, 'p', 'a', 'r', 'a', 'm',
                                    'e', 't', 'e', 'r', '_', 'd', 'e', 's', 'c', 'r', 'i', 'p', 't', 'i', 'v', 'e', '_',
                                    'i', 'n', 'f', 'o', 0xDE, 0x00, 0x14,
                                    // first entry: fan, 101139, Continuous, Knob
                                    0xCE, 0x00, 0x01, 0x8B, 0x13, 0x84, 0xA4, 't', 'y', 'p', 'e', 0x00, 0xA5, 's', 't',
                                    'y', 'l', 'e', 0x01, 0xAB };

        EXPECT_EQ (std::vector<std::uint8_t> (bytes.begin(), bytes.begin() + std::size (head)),
                   std::vector<std::uint8_t> (std::begin (head), std::end (head)));

        // The hex escape stops at "p", which is not a hex digit, so the first byte stays separate
        // from the key text.
        const std::string navigationKey = "\xB4parameter_navigation";
        EXPECT_EQ (std::string (bytes.begin() + 1083, bytes.begin() + 1083 + (long) navigationKey.size()),
                   navigationKey);
    }

    TEST (NksMetadata, RepeatedBuildsGiveIdenticalBytes)
    {
        // Two separate builds are compared, so neither the construction nor the writer may depend
        // on unordered iteration or on leftover state.
        EXPECT_EQ (writeOrFail (makeNksMetadata()), writeOrFail (makeNksMetadata()));
    }

    TEST (NksMetadata, DecodedBlobMatchesTheDeclaredPagesGroupsAndInfo)
    {
        // A named vector and not a temporary, because the decoded tree refers to it for the rest
        // of the test.
        const auto bytes = writeOrFail (makeNksMetadata());
        const Decoded decoded (bytes);
        ASSERT_TRUE (decoded.ok);

        const auto& root = decoded.root();
        ASSERT_EQ (root.type, MSGPACK_OBJECT_MAP);
        ASSERT_EQ (root.via.map.size, 3u);
        EXPECT_EQ (uint (field (root, 0, "version")), 1u);

        //==============================================================================
        struct InfoCase
        {
            const char* id;
            std::uint8_t type, style;
            bool hasNames;
        };
        const InfoCase infoCases[] {
            { "cutoff", pdi::continuous, pdi::knob, false },      { "res", pdi::continuous, pdi::knob, false },
            { "mode", pdi::continuous, pdi::knob, false },        { "drive", pdi::continuous, pdi::knob, false },
            { "fan", pdi::continuous, pdi::knob, false },         { "spread", pdi::continuous, pdi::knob, false },
            { "shimmer", pdi::continuous, pdi::knob, false },     { "rate", pdi::continuous, pdi::knob, false },
            { "beamLevel", pdi::continuous, pdi::knob, false },   { "beamRate", pdi::continuous, pdi::knob, false },
            { "beamSens", pdi::continuous, pdi::knob, false },    { "inGain", pdi::continuous, pdi::knob, false },
            { "mix", pdi::continuous, pdi::knob, false },         { "outGain", pdi::continuous, pdi::knob, false },
            { "tilt", pdi::continuousBipolar, pdi::knob, false }, { "slope", pdi::toggle, pdi::value, true },
            { "beamSource", pdi::toggle, pdi::value, true },      { "beamSourceAudio", pdi::toggle, pdi::power, true },
            { "beamTrig", pdi::discrete, pdi::menu, true },       { "beamDivision", pdi::discrete, pdi::menu, true },
        };

        // Supplies the names a host would show, so renaming a choice in the plug-in without
        // updating the metadata fails here.
        KelvaProcessor processor;
        const auto& info = field (root, 1, "parameter_descriptive_info");
        ASSERT_EQ (info.type, MSGPACK_OBJECT_MAP);
        // Together with finding each listed id below, the equal count rules out additional
        // entries.
        ASSERT_EQ (info.via.map.size, std::size (infoCases));

        for (const auto& c : infoCases)
        {
            SCOPED_TRACE (c.id);
            // Looked up by id, because this map's order is not part of the comparison; the fixed
            // leading bytes cover its first entry.
            const msgpack_object* value = nullptr;

            for (uint32_t i = 0; i < info.via.map.size; ++i)
                if (uint (info.via.map.ptr[i].key) == publishedId (c.id))
                    value = &info.via.map.ptr[i].val;

            ASSERT_NE (value, nullptr);
            ASSERT_EQ (value->via.map.size, 4u);
            EXPECT_EQ (uint (field (*value, 0, "type")), c.type);
            EXPECT_EQ (uint (field (*value, 1, "style")), c.style);

            // A parameter without names must have a value count of 0 and an empty name list. With
            // names, the count must equal the number of built names, which is 2 for a bool.
            const auto expectedNames = c.hasNames ? builtValueNames (processor, c.id) : std::vector<std::string>();
            EXPECT_EQ (uint (field (*value, 2, "value_count")), expectedNames.size());

            const auto& names = field (*value, 3, "display_values");
            ASSERT_EQ (names.type, MSGPACK_OBJECT_ARRAY);
            std::vector<std::string> decodedNames;

            for (uint32_t i = 0; i < names.via.array.size; ++i)
                decodedNames.push_back (str (names.via.array.ptr[i]));

            EXPECT_EQ (decodedNames, expectedNames);
        }

        // The bypass parameter must never be described in the metadata, so every key is compared
        // with its id.
        for (uint32_t i = 0; i < info.via.map.size; ++i)
            EXPECT_NE (uint (info.via.map.ptr[i].key), kelva_test::bypassVst3Id);

        //==============================================================================
        const auto& navigation = field (root, 2, "parameter_navigation");
        ASSERT_EQ (navigation.via.map.size, 2u);

        const auto& performance = field (navigation, 0, "performance_mode");
        ASSERT_EQ (performance.type, MSGPACK_OBJECT_ARRAY);
        ASSERT_EQ (performance.via.array.size, performancePages.size());

        // Page order is significant: page i is compared with entry i, so swapping two pages fails.
        for (size_t i = 0; i < performancePages.size(); ++i)
            expectSection (performance.via.array.ptr[i], performancePages[i]);

        const auto& groups = field (navigation, 1, "groups");
        ASSERT_EQ (groups.type, MSGPACK_OBJECT_ARRAY);
        ASSERT_EQ (groups.via.array.size, groupPages.size());

        for (size_t i = 0; i < groupPages.size(); ++i)
        {
            const auto& g = groups.via.array.ptr[i];
            ASSERT_EQ (g.via.map.size, 2u);
            EXPECT_EQ (str (field (g, 0, "name")), groupPages[i].name);
            const auto& sections = field (g, 1, "sections");
            // Each group holds exactly one section, and that section repeats the name of its
            // group.
            ASSERT_EQ (sections.via.array.size, 1u);
            expectSection (sections.via.array.ptr[0], groupPages[i]);
        }
    }

    TEST (NksMetadata, ShortNameIsEmptyForParametersWithoutOne)
    {
        // The result for an id without a short name must be an empty string and not null;
        // EXPECT_STREQ treats the two as different.
        EXPECT_STREQ (nksShortName ("bypass"), "");
        EXPECT_STREQ (nksShortName ("beamSync"), "");
        EXPECT_STREQ (nksShortName (""), "");
        EXPECT_STREQ (nksShortName ("rate"), "Shm Rate");
    }

    TEST (NksMetadata, EmptyPageSlotIsWrittenAsAllOnes)
    {
        auto m = makeNksMetadata();
        // A null id stands for an unused slot. The real reference beside it keeps the page valid,
        // since a page made of empty slots alone is refused with code 17.
        m.parameterNavigation.performanceMode[4] = makeNksPage ("Strike", { "beamSens", nullptr });
        const auto bytes = writeOrFail (m);

        const std::uint8_t emptySlot[] { 0xA2, 'i', 'd', 0xCE, 0xFF, 0xFF, 0xFF, 0xFF, 0xA4, 'n', 'a', 'm', 'e', 0xA0 };
        // Searches the whole blob, as only the slot's own byte sequence matters here and not where
        // it is.
        EXPECT_NE (std::search (bytes.begin(), bytes.end(), std::begin (emptySlot), std::end (emptySlot)), bytes.end());
    }

    //==============================================================================
    TEST (NksMetadata, BrokenRecordsAreRefusedWithTheFirstRuleTheyBreak)
    {
        using Edit = std::function<void (v1::Metadata&)>;

        // Builds an edit that adds or replaces entry 7 and leaves the rest of the metadata as
        // built. The attributes are captured by value because the edit runs after this function
        // has returned.
        const auto setInfo = [] (pdi::Attributes a)
        { return [a] (v1::Metadata& m) { m.parameterDescriptiveInfo.insert_or_assign (7u, a); }; };

        // Builds a section directly from numeric ids, so -1 can be used for an empty slot and
        // invalid pages can be made. Every reference gets the same dummy label.
        const auto page = [] (const char* name, std::vector<std::int32_t> ids)
        {
            v1::NksSection s { name, {} };

            for (auto id : ids)
                s.parameters.push_back ({ id, "x" });

            return s;
        };

        // One way of breaking valid metadata, with the result code that write must return for it.
        struct Case
        {
            const char* name;
            Edit edit;
            std::int32_t code;
        };
        // Each edit starts from valid data. The limits are tested just past their edge: the 16
        // performance slots already in use plus one give 17, and an empty slot counts too.
        // Renaming group 4 to "Beam" collides with group 2.
        const Case cases[] {
            { "knob on a toggle", setInfo ({ pdi::toggle, pdi::knob, 2u }), 2 },
            { "type outside the table", setInfo ({ 5, pdi::styleDefault, 0u }), 2 },
            { "discrete without values", setInfo ({ pdi::discrete, pdi::menu, 0u }), 3 },
            { "count differs from names",
              [] (v1::Metadata& m)
              {
                  pdi::Attributes a { pdi::discrete, pdi::menu, { "a", "b", "c" } };
                  // Raised after construction, so the count says 4 while only three names are
                  // present.
                  a.valueCount = 4;
                  m.parameterDescriptiveInfo.insert_or_assign (7u, a);
              },
              4 },
            { "toggle with three names", setInfo ({ pdi::toggle, pdi::value, { "a", "b", "c" } }), 5 },
            { "even bipolar count", setInfo ({ pdi::discreteBipolar, pdi::value, 4u }), 6 },
            { "discrete of two", setInfo ({ pdi::discrete, pdi::menu, 2u }), 7 },
            { "discrete above 128", setInfo ({ pdi::discrete, pdi::menu, 129u }), 8 },
            { "waveform without names", setInfo ({ pdi::discrete, pdi::waveform, 5u }), 9 },
            { "no performance section", [] (v1::Metadata& m) { m.parameterNavigation.performanceMode.clear(); }, 11 },
            { "seventeen performance slots",
              [&] (v1::Metadata& m) { m.parameterNavigation.performanceMode.push_back (page ("More", { -1 })); }, 12 },
            { "forty-nine in one group",
              [&] (v1::Metadata& m) {
                  // The Filter group already has five references, and 44 more make 49. They go
                  // into a second section, so the limit has to be counted over the whole group.
                  m.parameterNavigation.groups[0].sections.push_back (page ("More", std::vector<std::int32_t> (44, 1)));
              },
              13 },
            { "unnamed group", [] (v1::Metadata& m) { m.parameterNavigation.groups[4].name.clear(); }, 14 },
            { "duplicate group", [] (v1::Metadata& m) { m.parameterNavigation.groups[4].name = "Beam"; }, 15 },
            { "unnamed among several", [] (v1::Metadata& m) { m.parameterNavigation.performanceMode[2].name.clear(); },
              16 },
            { "unnamed section in a group",
              [&] (v1::Metadata& m) { m.parameterNavigation.groups[1].sections.push_back (page ("", { 1 })); }, 16 },
            { "performance page of empty slots",
              [&] (v1::Metadata& m) { m.parameterNavigation.performanceMode[2] = page ("Refract", { -1 }); }, 17 },
            { "group page without references",
              [&] (v1::Metadata& m) { m.parameterNavigation.groups[3].sections[0].parameters.clear(); }, 17 },
            { "breaks 7 and 3: 3 comes first",
              [] (v1::Metadata& m)
              {
                  // Entry 1 breaks rule 7 and entry 9 breaks rule 3. Expecting 3 means that the
                  // rule order decides, not the order of the entries.
                  m.parameterDescriptiveInfo.insert_or_assign (1u, pdi::Attributes { pdi::discrete, pdi::menu, 2u });
                  m.parameterDescriptiveInfo.insert_or_assign (9u, pdi::Attributes { pdi::discrete, pdi::menu, 0u });
              },
              3 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // A fresh copy for every case, so that edits do not add up.
            auto m = makeNksMetadata();
            c.edit (m);

            // Filled beforehand, so the final check proves that a refused write clears the output
            // and does not merely leave it untouched.
            std::vector<std::uint8_t> bytes { 1, 2, 3 };
            const auto result = v1::write (m, bytes);
            EXPECT_EQ (result.code, c.code) << result.message;
            EXPECT_FALSE (result.message.empty());
            EXPECT_TRUE (bytes.empty());
        }
    }

}   // namespace
