// The NKS interfaces as a host reaches them: through the raw VST3 interfaces of the built
// bundle's edit controller and component, which JUCE's hosting layer does not expose.

#include <gtest/gtest.h>

#include "host/Vst3RawHost.h"
#include "nks/KelvaNksMetadata.h"
#include "nks/NksInterfaces.h"
#include "support/NksTestStream.h"

#include <array>
#include <cstring>
#include <map>

namespace kelva_test
{
    namespace
    {

        // Reads the reference count without changing it: release returns the count left after the
        // extra reference is dropped, so an object with three goes to four and back to three.
        uint32 countOf (FUnknown& object)
        {
            object.addRef();
            return object.release();
        }

        // A successful query hands the caller a reference that it must release. The cast from
        // void* is right only if Interface is the type that iid names, or a base at the same
        // address.
        template <typename Interface>
        Interface* query (FUnknown& object, const TUID iid, tresult expected)
        {
            // Starts as a non-null pointer, so a refused query passes only if the object actually
            // writes null; leaving the argument untouched would show up below.
            void* obj = reinterpret_cast<void*> (&object);
            EXPECT_EQ (object.queryInterface (iid, &obj), expected);

            if (expected != kResultOk)
            {
                EXPECT_EQ (obj, nullptr);
            }

            return static_cast<Interface*> (obj);
        }

        //==============================================================================
        TEST (HostNksVst3, OnlyTheEditControllerAnswersAndTheObjectOutlivesTheProcessor)
        {
            // The ids exactly as a host on Linux sees them.
            constexpr std::array<unsigned char, 16> nks1Bytes { 0x4E, 0x93, 0xAF, 0x45, 0xA4, 0x90, 0x4C, 0x68,
                                                                0xBF, 0x41, 0xB5, 0x35, 0x44, 0x30, 0x28, 0xAE };
            constexpr std::array<unsigned char, 16> metadataBytes { 0x5F, 0x2E, 0x16, 0x75, 0x46, 0xC2, 0x4B, 0x61,
                                                                    0x87, 0x68, 0x44, 0x87, 0x53, 0xE4, 0xFD, 0x07 };
            // Compared as raw bytes because that is how a host matches them. The VST3 SDK orders
            // the first eight bytes of an id differently on Windows, so these arrays hold for this
            // platform.
            EXPECT_EQ (std::memcmp (nks::INKS1Plugin_iid, nks1Bytes.data(), 16), 0);
            EXPECT_EQ (std::memcmp (nks::INKSMetadataPlugin_iid, metadataBytes.data(), 16), 0);

            // 1. Open and enter the module, find the component class.
            Vst3Module module;
            ASSERT_TRUE (module.isOpen()) << dlerror();

            // Declared outside the inner block to outlive the plug-in, but after the module: the
            // object's code lives in the loaded library, so the last reference must go before that
            // closes.
            nks::INKSMetadataPlugin* kept = nullptr;

            {
                auto factory = module.factory();
                ASSERT_TRUE (factory);

                TUID componentClass {};
                int found = 0;

                // The factory can list other classes, such as the controller, so the component is
                // picked by category. The id of the last match is kept, and the assertion on the
                // count makes that match the sole one.
                for (int32 i = 0; i < factory->countClasses(); ++i)
                {
                    PClassInfo info {};

                    if (factory->getClassInfo (i, &info) == kResultOk
                        && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    {
                        std::memcpy (componentClass, info.cid, sizeof (TUID));
                        ++found;
                    }
                }

                ASSERT_EQ (found, 1);

                // 2, 3. Component and controller, created, initialised and connected both ways,
                // so that the controller reaches the processor.
                ConnectedPlugin plugin (*factory, componentClass);
                ASSERT_TRUE (plugin.isReady());
                auto& component = *plugin.component;
                auto& controller = *plugin.controller;

                // 4. Only the controller answers the NKS ids.
                auto* nks1 = query<nks::INKS1Plugin> (controller, nks::INKS1Plugin_iid, kResultOk);
                auto* metadata = query<nks::INKSMetadataPlugin> (controller, nks::INKSMetadataPlugin_iid, kResultOk);
                ASSERT_TRUE (nks1 != nullptr && metadata != nullptr);
                // One object answers with two base classes at different addresses, so a query has
                // to return the pointer that belongs to the requested base; the wrong one would
                // call through the wrong function table.
                EXPECT_NE (static_cast<void*> (nks1), static_cast<void*> (metadata));
                EXPECT_EQ (countOf (*nks1), 3u);   // the plug-in's own reference and the two just taken

                const std::pair<FUnknown*, const char*> bases[] { { nks1, "first base" }, { metadata, "second base" } };

                for (const auto& [base, name] : bases)
                {
                    SCOPED_TRACE (name);
                    // Asked through either base, the object must give the same three pointers.
                    // FUnknown in particular has to be identical both times, since COM-style
                    // identity compares that pointer.
                    const std::pair<const int8*, void*> answers[] { { FUnknown_iid, nks1 },
                                                                    { nks::INKS1Plugin_iid, nks1 },
                                                                    { nks::INKSMetadataPlugin_iid, metadata } };

                    for (const auto& [id, expected] : answers)
                    {
                        auto* answer = query<FUnknown> (*base, id, kResultOk);
                        EXPECT_EQ (static_cast<void*> (answer), expected);

                        // Gives back the reference the query took. Without it the count below
                        // would be 9 instead of 3, from two bases with three ids.
                        if (answer != nullptr)
                            answer->release();
                    }
                }

                EXPECT_EQ (countOf (*nks1), 3u);

                // The remaining twelve bytes are zero. The refused queries give out no reference,
                // so their results can be dropped.
                const TUID unknown { 0x12, 0x34, 0x56, 0x78 };
                query<FUnknown> (controller, unknown, kResultFalse);
                query<FUnknown> (component, nks::INKS1Plugin_iid, kResultFalse);
                query<FUnknown> (component, nks::INKSMetadataPlugin_iid, kResultFalse);

                std::int64_t value = 0;
                // The size passed, 8, is that of the 64-bit value being filled. The call's return
                // value and the stored value are checked separately.
                EXPECT_EQ (nks1->queryNksProperty ((int32) 0x4E490020, 8, &value), 1);
                EXPECT_EQ (value, 2);

                // 5. The metadata: the kit's exact bytes, referring to the ids the controller publishes.
                MemoryStream stream;
                EXPECT_EQ (metadata->writeNksMetadata (&stream), kResultOk);
                // The length has its own check, so a truncated stream fails with a plain number
                // beside the byte comparison.
                EXPECT_EQ (stream.bytes.size(), 2225u);
                EXPECT_EQ (stream.bytes, expectedNksBytes());

                // Filled from the running controller and not from a table in the tests, so the
                // metadata is held against what a host would really find.
                std::map<Vst::ParamID, juce::String> published;

                for (int32 i = 0; i < controller.getParameterCount(); ++i)
                {
                    Vst::ParameterInfo info {};
                    ASSERT_EQ (controller.getParameterInfo (i, info), kResultOk);
                    published[info.id] = toString (info.title);
                }

                const auto record = makeNksMetadata();
                // These pointers lead into record, which has to stay alive and unchanged while
                // they are in use.
                std::vector<const nks::metadata::v1::NksSection*> sections;

                for (const auto& s : record.parameterNavigation.performanceMode)
                    sections.push_back (&s);

                for (const auto& g : record.parameterNavigation.groups)
                    for (const auto& s : g.sections)
                        sections.push_back (&s);

                // Looks ids up with count, because the map's index operator would insert an absent
                // id and so make it appear published to later checks.
                for (const auto* s : sections)
                    for (const auto& ref : s->parameters)
                        EXPECT_EQ (published.count ((Vst::ParamID) ref.id), 1u) << s->name << ": " << ref.name;

                for (const auto& entry : record.parameterDescriptiveInfo)
                    EXPECT_EQ (published.count (entry.first), 1u) << entry.first;

                const auto& output = record.parameterNavigation.groups.back().sections.front().parameters;
                // Must hold before the three entries are indexed. An id that is not published
                // would yield an empty title below and fail the comparison.
                ASSERT_EQ (output.size(), 3u);
                EXPECT_EQ (published[(Vst::ParamID) output[0].id], "Input Gain");
                EXPECT_EQ (published[(Vst::ParamID) output[1].id], "Mix");
                EXPECT_EQ (published[(Vst::ParamID) output[2].id], "Output");

                // 6. Keep one reference and take the plug-in down (disconnect, terminate,
                // release): the processor goes with it.
                kept = metadata;
                // Of the three references this drops one, and the plug-in's own goes with the
                // teardown at the end of the block. The one taken for metadata lives on in kept.
                nks1->release();
            }

            ASSERT_NE (kept, nullptr);
            MemoryStream late;
            // With the processor gone the object must still be callable, but it has to refuse and
            // leave the stream empty.
            EXPECT_EQ (kept->writeNksMetadata (&late), kResultFalse);
            EXPECT_TRUE (late.bytes.empty());
            // Zero shows that this was the last reference, so neither the teardown nor the queries
            // above left one behind.
            EXPECT_EQ (kept->release(), 0u);
        }

    }   // namespace
}   // namespace kelva_test
