/*
 * Drives the NKS plug-in object the way a host does: it asks for an interface by id, calls through
 * the pointer it gets and gives the reference back. Most tests start from a Plugin and a Taken,
 * which holds one reference per interface, and end by releasing both, so the counts they check
 * start from three. Metadata is built on the first write to a real stream and the outcome, bytes
 * or error, is kept for later calls. The last two tests cover an interface that outlives its
 * Plugin and the path through the whole processor.
 */
#include <gtest/gtest.h>

#include "nks/KelvaNksMetadata.h"
#include "nks/NksInterfaces.h"
#include "nks/NksPlugin.h"
#include "plugin/KelvaProcessor.h"
#include "support/NksTestStream.h"

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
    using namespace Steinberg;
    using kelva_test::expectedNksBytes;
    using kelva_test::MemoryStream;
    using quorvel::nks::Plugin;

    /** Both interfaces of a Plugin, each taken through queryIEditController with a reference. */
    struct Taken
    {
        // EXPECT rather than ASSERT, because gtest's fatal checks return from the function and
        // cannot be used in a constructor. The references are not released by a destructor, so
        // each test has to release both itself.
        explicit Taken (Plugin& plugin)
        {
            void* obj = nullptr;
            EXPECT_EQ (plugin.queryIEditController (nks::INKS1Plugin_iid, &obj), kResultOk);
            // The cast from void* holds only if the query stored the address of exactly this base,
            // so each id must be paired with its own interface type.
            first = static_cast<nks::INKS1Plugin*> (obj);
            // Cleared so that the second answer cannot be the first pointer left over.
            obj = nullptr;
            EXPECT_EQ (plugin.queryIEditController (nks::INKSMetadataPlugin_iid, &obj), kResultOk);
            second = static_cast<nks::INKSMetadataPlugin*> (obj);
        }

        nks::INKS1Plugin* first = nullptr;
        nks::INKSMetadataPlugin* second = nullptr;
    };

    // The reference count, read without changing it.
    uint32 countOf (FUnknown& object)
    {
        // With a count of 3, addRef makes it 4 and release brings it back to 3 and returns that,
        // so the caller sees the count as it was.
        object.addRef();
        return object.release();
    }

    //==============================================================================
    TEST (NksPlugin, EditControllerAnswersOnlyTheTwoNksIds)
    {
        Plugin plugin (makeNksMetadata);
        Taken taken (plugin);
        ASSERT_NE (taken.first, nullptr);
        ASSERT_NE (taken.second, nullptr);

        // Two bases of one object: different addresses, one count (1 own + 2 taken).
        EXPECT_NE (static_cast<void*> (taken.first), static_cast<void*> (taken.second));
        EXPECT_EQ (countOf (*taken.first), 3u);
        // release returns what is left: 3 becomes 2, then 1. The remaining reference is the
        // Plugin's own.
        EXPECT_EQ (taken.second->release(), 2u);
        EXPECT_EQ (taken.first->release(), 1u);

        const TUID unknown { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

        // FUnknown is refused here although the interface object itself answers it, as the next
        // test shows. This query is only for the two NKS ids.
        for (const auto* id : { FUnknown_iid, unknown })
        {
            // Starts non-null, so the null check below proves that a refused query clears the
            // pointer and does not just leave it alone.
            void* obj = &plugin;
            EXPECT_EQ (plugin.queryIEditController (id, &obj), kNoInterface);
            EXPECT_EQ (obj, nullptr);
        }

        void* obj = &plugin;
        // A valid NKS id is refused on the audio processor side too, since the interfaces belong
        // to the edit controller alone.
        EXPECT_EQ (plugin.queryIAudioProcessor (nks::INKS1Plugin_iid, &obj), kNoInterface);
        EXPECT_EQ (obj, nullptr);
        EXPECT_EQ (plugin.queryIEditController (nks::INKS1Plugin_iid, nullptr), kInvalidArgument);
    }

    TEST (NksPlugin, InterfaceObjectHandsOutEachBaseThroughEitherBase)
    {
        Plugin plugin (makeNksMetadata);
        Taken taken (plugin);

        // Each interface is turned into its own FUnknown base, so the same queries run once
        // through either address of the object.
        const std::pair<FUnknown*, const char*> through[] { { taken.first, "first base" },
                                                            { taken.second, "second base" } };

        for (const auto& [base, name] : through)
        {
            SCOPED_TRACE (name);
            // FUnknown must give the first base whichever base is asked, because COM-style callers
            // compare FUnknown pointers to tell whether two interfaces are the same object.
            const std::pair<const int8*, void*> answers[] { { FUnknown_iid, taken.first },
                                                            { nks::INKS1Plugin_iid, taken.first },
                                                            { nks::INKSMetadataPlugin_iid, taken.second } };

            for (const auto& [id, expected] : answers)
            {
                void* obj = nullptr;
                EXPECT_EQ (base->queryInterface (id, &obj), kResultOk);
                EXPECT_EQ (obj, expected);
                // Every successful query adds a reference. The six taken in these loops must go
                // back here, or the count of 3 checked at the end would be 9.
                static_cast<FUnknown*> (obj)->release();
            }

            const TUID unknown { 9 };
            void* obj = base;
            EXPECT_EQ (base->queryInterface (unknown, &obj), kNoInterface);
            EXPECT_EQ (obj, nullptr);
            EXPECT_EQ (base->queryInterface (FUnknown_iid, nullptr), kInvalidArgument);
        }

        EXPECT_EQ (countOf (*taken.first), 3u);
        taken.first->release();
        taken.second->release();
    }

    TEST (NksPlugin, PropertyQueriesWriteOnlyWithinTheGivenSize)
    {
        Plugin plugin (makeNksMetadata);
        Taken taken (plugin);

        // Packs two characters into the top two bytes and the property number below them: 'N',
        // 'I', 32 gives 0x4E490020. The property must fit in 16 bits or it would run into the
        // second character. Shifting is done unsigned and only the result is made signed.
        const auto key = [] (char a, char b, int property)
        { return (int32) (((uint32) a << 24) | ((uint32) b << 16) | (uint32) property); };

        struct Case
        {
            const char* name;
            // The size is what the caller claims for its buffer, in bytes, and may be negative.
            int32 key, size;
            bool nullAnswer;
            int32 result;
            std::vector<std::uint8_t> written;   // the bytes expected at the start of the buffer
        };

        // No bytes expected, so the whole buffer must keep its guard value.
        const std::vector<std::uint8_t> none;
        // Upper and lower case select different kinds of answer. "NI" writes a plain little-endian
        // number, "Ni" writes nine bytes, and "ni" answers by its result alone and leaves the
        // buffer as it was. A larger size than needed is accepted but not filled: "NI 13" gets 8
        // bytes and writes 4, "Ni 13" gets 16 and writes 9. A size one byte short gives 0 with
        // nothing written. A null answer fails for "NI 12" and "ni 13" but succeeds for "Ni 13"
        // with size 0.
        const Case cases[] {
            { "NI 12", key ('N', 'I', 12), 4, false, 1, { 0, 0, 0, 0 } },
            { "NI 13", key ('N', 'I', 13), 8, false, 1, { 0, 0, 0, 0 } },
            { "NI 32", key ('N', 'I', 32), 8, false, 1, { 2, 0, 0, 0, 0, 0, 0, 0 } },
            { "NI 32 too small", key ('N', 'I', 32), 4, false, 0, none },
            { "NI 12 too small", key ('N', 'I', 12), 3, false, 0, none },
            { "NI negative size", key ('N', 'I', 12), -4, false, 0, none },
            { "NI other", key ('N', 'I', 14), 8, false, 0, none },
            { "NI null", key ('N', 'I', 12), 4, true, 0, none },
            { "Ni 12", key ('N', 'i', 12), 9, false, 1, { 4, 0, 0, 0, 0, 0, 0, 0, 0 } },
            { "Ni 13", key ('N', 'i', 13), 16, false, 1, { 4, 0, 0, 0, 0, 0, 0, 0, 1 } },
            { "Ni 32", key ('N', 'i', 32), 9, false, 1, { 8, 0, 0, 0, 0, 0, 0, 0, 1 } },
            { "Ni 13 too small", key ('N', 'i', 13), 8, false, 0, none },
            { "Ni 13 null", key ('N', 'i', 13), 0, true, 1, none },
            { "Ni other", key ('N', 'i', 14), 9, false, 0, none },
            { "ni 13 size 4", key ('n', 'i', 13), 4, false, 1, none },
            { "ni 32 size 8", key ('n', 'i', 32), 8, false, 1, none },
            { "ni 32 size 4", key ('n', 'i', 32), 4, false, 0, none },
            { "ni 12 size 4", key ('n', 'i', 12), 4, false, 0, none },
            { "ni 13 null", key ('n', 'i', 13), 4, true, 0, none },
            { "other kind", key ('X', 'Y', 12), 8, false, 0, none },
        };

        // Appears in none of the expected answers, so an untouched byte cannot pass for a written
        // one.
        constexpr std::uint8_t guard = 0xA5;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Eight bytes lie before the answer and 24 from its start, so even the largest claimed
            // size, 16, leaves eight guard bytes behind it.
            std::array<std::uint8_t, 32> memory;
            memory.fill (guard);
            auto* answer = c.nullAnswer ? nullptr : memory.data() + 8;   // guard bytes on both sides

            EXPECT_EQ (taken.first->queryNksProperty (c.key, c.size, answer), c.result);

            for (size_t i = 0; i < memory.size(); ++i)
            {
                // Position relative to the answer: index 0 is -8, index 8 is 0. It has to be
                // signed, as the bytes before the answer would otherwise wrap to huge positions.
                const auto at = (long) i - 8;
                const auto expected = at >= 0 && at < (long) c.written.size() ? c.written[(size_t) at] : guard;
                EXPECT_EQ (memory[i], expected) << "byte " << at;
            }
        }

        taken.first->release();
        taken.second->release();
    }

    //==============================================================================
    TEST (NksPlugin, WritesTheMetadataInOneCallAndBuildsItOnce)
    {
        int builds = 0;
        Plugin plugin (
            [&]
            {
                ++builds;
                return makeNksMetadata();
            });
        Taken taken (plugin);
        // Taking the interfaces must not build anything yet.
        EXPECT_EQ (builds, 0);

        EXPECT_EQ (taken.second->writeNksMetadata (nullptr), kResultFalse);

        MemoryStream first, second;
        EXPECT_EQ (taken.second->writeNksMetadata (&first), kResultOk);
        EXPECT_EQ (taken.second->writeNksMetadata (&second), kResultOk);
        // The whole record goes out in a single write call, not in pieces.
        EXPECT_EQ (first.calls, 1);
        EXPECT_EQ (first.bytes, expectedNksBytes());
        EXPECT_EQ (second.bytes, first.bytes);
        EXPECT_EQ (plugin.getMetadataBytes(), first.bytes);
        EXPECT_TRUE (plugin.getMetadataError().isEmpty());
        EXPECT_EQ (builds, 1);

        MemoryStream shortStream (2224), failingStream (std::numeric_limits<int32>::max(), kInternalError);
        // The stream's own error code is not passed on: both failures come back as kResultFalse.
        // The short stream is called once, so no second write is tried for the rest.
        EXPECT_EQ (taken.second->writeNksMetadata (&shortStream), kResultFalse);
        EXPECT_EQ (taken.second->writeNksMetadata (&failingStream), kResultFalse);
        EXPECT_EQ (shortStream.calls, 1);

        taken.first->release();
        taken.second->release();
    }

    TEST (NksPlugin, FailedBuildLeavesNoBytesAndIsNotRetried)
    {
        struct Case
        {
            const char* name;
            // Fills in the factory and hands it the counter by reference, so the counter must live
            // as long as the Plugin that holds the factory.
            std::function<void (int&, Plugin::MetadataFactory&)> make;
            const char* error;
            int builds;
        };

        const Case cases[] {
            { "throwing factory",
              [] (int& n, Plugin::MetadataFactory& f)
              {
                  // The return type is spelled out because the body only throws and would
                  // otherwise be deduced as returning void.
                  f = [&n]() -> nks::metadata::v1::Metadata
                  {
                      ++n;
                      throw std::runtime_error ("no record");
                  };
              },
              "Quorvel NKS metadata: no record", 1 },
            { "empty factory", [] (int&, Plugin::MetadataFactory& f) { f = nullptr; },
              "Quorvel NKS metadata: empty factory", 0 },
            { "record breaking a rule",
              [] (int& n, Plugin::MetadataFactory& f)
              {
                  f = [&n]
                  {
                      ++n;
                      auto m = makeNksMetadata();
                      m.parameterNavigation.groups[0].name.clear();
                      return m;
                  };
              },
              "Quorvel NKS metadata: a group without a name", 1 },
            // Found by the fuzzer: the message quotes the name, which is not valid UTF-8.
            { "record breaking a rule with a name that is not UTF-8",
              [] (int& n, Plugin::MetadataFactory& f)
              {
                  f = [&n]
                  {
                      ++n;
                      auto m = makeNksMetadata();
                      // The first two bytes of a three-byte UTF-8 sequence. Both groups get the
                      // same name to break the rule on duplicates, and each bad byte shows as one
                      // question mark in the message.
                      m.parameterNavigation.groups[0].name = "\xe2\x82";
                      m.parameterNavigation.groups[1].name = "\xe2\x82";
                      return m;
                  };
              },
              "Quorvel NKS metadata: two groups named \"??\"", 1 },
            { "record breaking a rule with an overlong name",
              [] (int& n, Plugin::MetadataFactory& f)
              {
                  f = [&n]
                  {
                      ++n;
                      auto m = makeNksMetadata();
                      m.parameterNavigation.groups[0].name = "\xc0\x80N";
                      m.parameterNavigation.groups[1].name = "\xc0\x80N";
                      return m;
                  };
              },
              "Quorvel NKS metadata: two groups named \"??N\"", 1 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            int builds = 0;
            Plugin::MetadataFactory factory;
            c.make (builds, factory);

            Plugin plugin (std::move (factory));
            Taken taken (plugin);

            // The second round shows that the failure is remembered: the build count stays as it
            // was, and neither stream is touched.
            for (int i = 0; i < 2; ++i)
            {
                MemoryStream stream;
                EXPECT_EQ (taken.second->writeNksMetadata (&stream), kResultFalse);
                EXPECT_EQ (stream.calls, 0);
            }

            EXPECT_TRUE (plugin.getMetadataError().startsWith (c.error)) << plugin.getMetadataError();
            EXPECT_TRUE (plugin.getMetadataBytes().empty());
            EXPECT_EQ (builds, c.builds);

            taken.first->release();
            taken.second->release();
        }
    }

    TEST (NksPlugin, InterfaceObjectOutlivesItsOwnerSafely)
    {
        // Held by pointer so that the Plugin can be destroyed while the test still has references
        // to its interface object.
        auto plugin = std::make_unique<Plugin> (makeNksMetadata);
        Taken taken (*plugin);
        taken.second->release();

        void* obj = nullptr;
        ASSERT_EQ (taken.first->queryInterface (nks::INKSMetadataPlugin_iid, &obj), kResultOk);
        auto* metadata = static_cast<nks::INKSMetadataPlugin*> (obj);

        // Drops the Plugin's own reference, taking the count from 3 to 2. The object stays alive
        // on the two still held here.
        plugin.reset();

        MemoryStream stream;
        EXPECT_EQ (metadata->writeNksMetadata (&stream), kResultFalse);
        EXPECT_TRUE (stream.bytes.empty());

        std::int64_t value = 0;
        // The key is 'N', 'I', 32. Property queries still work without the Plugin, while metadata,
        // which was not built before the reset, can no longer be written.
        EXPECT_EQ (taken.first->queryNksProperty ((int32) 0x4E490020, 8, &value), 1);
        EXPECT_EQ (value, 2);

        EXPECT_EQ (metadata->release(), 1u);
        EXPECT_EQ (taken.first->release(), 0u);
    }

    TEST (NksPlugin, ProcessorOffersTheNksObjectToTheVst3Client)
    {
        KelvaProcessor processor;
        // Goes through the AudioProcessor base, so the extensions are found as by a caller that
        // knows no more than that type.
        auto* extensions = dynamic_cast<juce::VST3ClientExtensions*> (static_cast<juce::AudioProcessor*> (&processor));
        ASSERT_NE (extensions, nullptr);

        void* obj = nullptr;
        ASSERT_EQ (extensions->queryIEditController (nks::INKSMetadataPlugin_iid, &obj), kResultOk);
        auto* metadata = static_cast<nks::INKSMetadataPlugin*> (obj);

        MemoryStream stream;
        EXPECT_EQ (metadata->writeNksMetadata (&stream), kResultOk);
        EXPECT_EQ (stream.bytes, expectedNksBytes());
        metadata->release();

        obj = &processor;
        EXPECT_EQ (extensions->queryIAudioProcessor (nks::INKS1Plugin_iid, &obj), kNoInterface);
        EXPECT_EQ (obj, nullptr);
    }

}   // namespace
