#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "nks/NksMetadataV1.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace quorvel::nks
{

    /** Answers NKS hosts on the edit controller with a separate, reference-counted
    interface object.

    The host may keep that object after this one is gone: it holds only an atomic
    pointer back here, cleared first thing in the destructor, and then fails every
    request that needs the metadata. Nothing the host calls lets an exception escape.
*/
    class Plugin : public juce::VST3ClientExtensions
    {
    public:
        using MetadataFactory = std::function<::nks::metadata::v1::Metadata()>;

        /** Builds nothing yet: the metadata is made on the first request for it. */
        explicit Plugin (MetadataFactory metadataFactory);
        ~Plugin() override;

        /** Hands out the interface object for the two NKS ids, with a reference added;
        every other id gets null and kNoInterface.
    */
        int32_t queryIEditController (const Steinberg::TUID iid, void** obj) noexcept override;

        /** Nothing is offered on the processor side. */
        int32_t queryIAudioProcessor (const Steinberg::TUID iid, void** obj) noexcept override;

        /** For diagnostics: the serialised metadata (empty after a failed build) and the
        failure text (empty after a good one). Each builds the metadata if needed.
    */
        std::vector<std::uint8_t> getMetadataBytes();
        juce::String getMetadataError();

    private:
        class Interfaces;

        /** Runs the factory and the write once; a failed build is not tried again. Call with buildLock held. */
        void buildNksMetadata() noexcept;

        Interfaces* interfaces;   // holds one reference, released in the destructor
        MetadataFactory factory;

        std::mutex buildLock;
        std::vector<std::uint8_t> metadataBytes;
        juce::String metadataError;
        bool built = false;

        JUCE_DECLARE_NON_COPYABLE (Plugin)
    };

}   // namespace quorvel::nks
