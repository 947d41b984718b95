// What JUCE's hosting layer does not show: the module's exports, the factory and the
// controller's parameter records, read through the VST3 SDK interfaces the way any host does.

#include <gtest/gtest.h>

#include "host/KelvaParameters.h"
#include "host/Vst3RawHost.h"

namespace kelva_test
{
    namespace
    {

        // Class ids as the Linux (non-COM) TUID bytes: AB CD EF 01, then the class word, then 'Qvrl' 'Klva'.
        constexpr std::array<unsigned char, 16> processorClassId { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB,
                                                                   0x51, 0x76, 0x72, 0x6C, 0x4B, 0x6C, 0x76, 0x61 };
        // Differs from the processor's id only in bytes 4 to 7, so only a comparison that covers
        // the second word tells the two classes apart.
        constexpr std::array<unsigned char, 16> controllerClassId { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD,
                                                                    0x51, 0x76, 0x72, 0x6C, 0x4B, 0x6C, 0x76, 0x61 };

        // A TUID parameter decays to a plain pointer, so the length comes from the expected array.
        // The ids are raw bytes without a terminator, which rules out a string comparison.
        bool sameId (const TUID id, const std::array<unsigned char, 16>& expected)
        {
            return std::memcmp (id, expected.data(), expected.size()) == 0;
        }

        //==============================================================================
        class HostVst3Factory : public ::testing::Test
        {
        protected:
            // A fatal failure here keeps the test body from running, so the tests use factory and
            // factory2 without checking them again.
            void SetUp() override
            {
                // isOpen() needs both a loaded library and a ModuleEntry that returned true. The
                // dlerror() text explains a failed load or lookup; an entry that returned false
                // adds no loader message.
                ASSERT_TRUE (module.isOpen()) << dlerror();
                factory = module.factory();
                ASSERT_TRUE (factory);
                // Asks the factory for the extended interface, which is null if unsupported.
                // getClassInfo2 is reached through it, and that call supplies the subcategories,
                // version and SDK version checked below.
                factory2 = FUnknownPtr<IPluginFactory2> (factory);
                ASSERT_TRUE (factory2);
            }

            // The class info of the one class of this category.
            PClassInfo2 classOfCategory (const char* category) const
            {
                // Zeroed, so that a category without a match returns empty strings and the
                // caller's comparisons fail cleanly instead of reading indeterminate memory.
                PClassInfo2 found {};
                int matches = 0;

                // The scan goes on after a match so that duplicates are counted. With two matches
                // the last one is returned and the expectation below fails.
                for (int32 i = 0; i < factory->countClasses(); ++i)
                {
                    PClassInfo2 info {};

                    // The category is a char array; wrapping it in std::string compares the text
                    // rather than two addresses.
                    if (factory2->getClassInfo2 (i, &info) == kResultOk && std::string (info.category) == category)
                    {
                        found = info;
                        ++matches;
                    }
                }

                // Must be a non-fatal check, because GoogleTest's ASSERT macros work only in
                // functions that return void.
                EXPECT_EQ (matches, 1) << category;
                return found;
            }

            // Declared first so that it is destroyed last: both factory pointers must be released
            // before the module's exit function runs and the library is unloaded.
            Vst3Module module;
            IPtr<IPluginFactory> factory;
            IPtr<IPluginFactory2> factory2;
        };

        TEST_F (HostVst3Factory, ModuleExportsTheLinuxEntryPointsOnly)
        {
            EXPECT_NE (module.symbol ("GetPluginFactory"), nullptr);
            EXPECT_NE (module.symbol ("ModuleEntry"), nullptr);
            EXPECT_NE (module.symbol ("ModuleExit"), nullptr);
            // These are the entry points of a Windows module, so the lookup has to come back null
            // here.
            EXPECT_EQ (module.symbol ("InitDll"), nullptr);
            EXPECT_EQ (module.symbol ("ExitDll"), nullptr);
        }

        TEST_F (HostVst3Factory, PublishesOneProcessorAndOneControllerClass)
        {
            PFactoryInfo factoryInfo {};
            ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), kResultOk);
            EXPECT_STREQ (factoryInfo.vendor, "Quorvel Audio");
            // Together with the one match per category that classOfCategory expects, a total of
            // two leaves no room for a class of another kind.
            EXPECT_EQ (factory->countClasses(), 2);

            const std::pair<const char*, const std::array<unsigned char, 16>*> classes[] {
                { kVstAudioEffectClass, &processorClassId },
                { kVstComponentControllerClass, &controllerClassId },
            };

            for (const auto& [category, classId] : classes)
            {
                SCOPED_TRACE (category);
                const auto info = classOfCategory (category);

                EXPECT_TRUE (sameId (info.cid, *classId));
                EXPECT_STREQ (info.name, "Kelva");
                EXPECT_STREQ (info.subCategories, "Fx|Filter");
                EXPECT_STREQ (info.version, "1.1.0");
                EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");
                EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
                // With no flag set, the classes do not declare themselves distributable, that is,
                // able to run processor and controller on separate machines.
                EXPECT_EQ (info.classFlags, 0u);
            }

            // Pins the text of the SDK constants, since the lookups above would still agree with
            // the plug-in if both took a changed constant from the same headers.
            EXPECT_STREQ (kVstAudioEffectClass, "Audio Module Class");
            EXPECT_STREQ (kVstComponentControllerClass, "Component Controller Class");
        }

        TEST_F (HostVst3Factory, ComponentHasMainAndSidechainAudioBusesAndNoEventBuses)
        {
            // FIDString is a char pointer, but the factory reads 16 raw id bytes from it, hence
            // the cast. The local plugin is destroyed before the fixture, so it is terminated
            // while the module is still loaded.
            ConnectedPlugin plugin (*factory, reinterpret_cast<FIDString> (processorClassId.data()));
            ASSERT_TRUE (plugin.isReady());
            auto& component = *plugin.component;

            EXPECT_EQ (component.getBusCount (Vst::kEvent, Vst::kInput), 0);
            EXPECT_EQ (component.getBusCount (Vst::kEvent, Vst::kOutput), 0);
            // The bus counts are fatal checks because the table below asks for input buses 0 and 1
            // and output bus 0 by index.
            ASSERT_EQ (component.getBusCount (Vst::kAudio, Vst::kInput), 2);
            ASSERT_EQ (component.getBusCount (Vst::kAudio, Vst::kOutput), 1);

            struct BusCase
            {
                Vst::BusDirection direction;
                int32 index;
                const char* name;
                Vst::BusType type;
            };
            constexpr BusCase buses[] { { Vst::kInput, 0, "Input", Vst::kMain },
                                        { Vst::kOutput, 0, "Output", Vst::kMain },
                                        { Vst::kInput, 1, "Sidechain", Vst::kAux } };

            for (const auto& bus : buses)
            {
                SCOPED_TRACE (bus.name);
                Vst::BusInfo info {};
                ASSERT_EQ (component.getBusInfo (Vst::kAudio, bus.direction, bus.index, info), kResultOk);
                EXPECT_EQ (toString (info.name), bus.name);
                EXPECT_EQ (info.busType, bus.type);
                EXPECT_EQ (info.channelCount, 2);
                // Tests one bit of the mask, so other bus flags may be set as well. The sidechain
                // has to be active by default too, not just the main buses.
                EXPECT_NE (info.flags & Vst::BusInfo::kDefaultActive, 0u);
            }
        }

        TEST_F (HostVst3Factory, ProcessorAcceptsOnlyMatchingMonoOrStereoArrangements)
        {
            struct ArrangementCase
            {
                const char* name;
                Vst::SpeakerArrangement input, sidechain, output;
                tresult expected;
            };

            using namespace Vst::SpeakerArr;
            // Main input and output must be the same, either mono or stereo, while the sidechain
            // may be mono or stereo whatever the main width. The last three cases each break one
            // part of that: unequal main buses, an empty main bus and a sidechain of three
            // channels.
            constexpr ArrangementCase cases[] {
                { "mono, mono sidechain", kMono, kMono, kMono, kResultTrue },
                { "stereo, stereo sidechain", kStereo, kStereo, kStereo, kResultTrue },
                { "mono, stereo sidechain", kMono, kStereo, kMono, kResultTrue },
                { "mono in, stereo out", kMono, kStereo, kStereo, kResultFalse },
                { "empty main", kEmpty, kStereo, kEmpty, kResultFalse },
                { "three-channel sidechain", kStereo, k30Cine, kStereo, kResultFalse },
            };

            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.name);
                // A fresh instance for each case keeps an arrangement accepted earlier from
                // influencing the next answer.
                ConnectedPlugin plugin (*factory, reinterpret_cast<FIDString> (processorClassId.data()));
                ASSERT_TRUE (plugin.isReady());

                FUnknownPtr<Vst::IAudioProcessor> processor (plugin.component);
                ASSERT_TRUE (processor);

                // The array position is the bus index: main input 0, sidechain 1. The arrays are
                // not const because the interface takes pointers to mutable arrangements.
                Vst::SpeakerArrangement inputs[] { c.input, c.sidechain };
                Vst::SpeakerArrangement outputs[] { c.output };
                // Compares the exact result, so a refusal has to be kResultFalse and another error
                // code does not pass for one.
                EXPECT_EQ (processor->setBusArrangements (inputs, 2, outputs, 1), c.expected);
            }
        }

        TEST_F (HostVst3Factory, ControllerPublishesTheParameterRecords)
        {
            ConnectedPlugin plugin (*factory, reinterpret_cast<FIDString> (processorClassId.data()));
            ASSERT_TRUE (plugin.isReady());
            auto& controller = *plugin.controller;

            // Fatal, because the loop indexes expectedParameters by the controller's own count.
            // The loop also fixes the order of the parameters, not just their presence.
            ASSERT_EQ (controller.getParameterCount(), (int32) expectedParameters.size());

            for (int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                const auto& expected = expectedParameters[(size_t) i];
                SCOPED_TRACE (expected.id);

                Vst::ParameterInfo info {};
                ASSERT_EQ (controller.getParameterInfo (i, info), kResultOk);

                EXPECT_EQ (info.id, expected.vst3Id);
                EXPECT_EQ (toString (info.title), expected.name);
                EXPECT_EQ (toString (info.units), "");
                EXPECT_EQ (info.stepCount, expected.stepCount);
                // The tolerance absorbs rounding in the normalised default, such as that from
                // passing through single precision.
                EXPECT_NEAR (info.defaultNormalizedValue, expected.defaultNormalised, 1e-6);
                EXPECT_EQ (info.unitId, Vst::kRootUnitId);

                // The whole flag word is compared, unlike the bus flags above. Bypass must have
                // exactly the automate and bypass bits, and the others automate alone, so an
                // additional read-only or hidden flag fails.
                const auto expectedFlags = Vst::ParameterInfo::kCanAutomate
                                           | (expected.vst3Id == bypassVst3Id ? Vst::ParameterInfo::kIsBypass : 0);
                EXPECT_EQ (info.flags, expectedFlags);
            }
        }

    }   // namespace
}   // namespace kelva_test
