#pragma once

// The SDK's headers are not clean under our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#pragma GCC diagnostic pop

/** The two interfaces an NKS host asks a VST3 edit controller for.
    The ids are built from their four words by the SDK's macros, so each platform gets
    the SDK's own byte order. Method order is the vtable slot order and must not change.
*/
namespace nks
{

    class INKS1Plugin : public Steinberg::FUnknown
    {
    public:
        /** The key's upper 16 bits are the kind of query (two characters), its lower 16 bits
        the property. Returns 1 for an answered query, 0 otherwise; writes at most size bytes.
    */
        virtual Steinberg::int32 PLUGIN_API queryNksProperty (Steinberg::int32 key, Steinberg::int32 size,
                                                              void* answer) = 0;

        static const Steinberg::FUID iid;
    };

    DECLARE_CLASS_IID (INKS1Plugin, 0x4E93AF45, 0xA4904C68, 0xBF41B535, 0x443028AE)

    class INKSMetadataPlugin : public Steinberg::FUnknown
    {
    public:
        /** Writes the serialised metadata into the stream in one call. */
        virtual Steinberg::tresult PLUGIN_API writeNksMetadata (Steinberg::IBStream* stream) = 0;

        static const Steinberg::FUID iid;
    };

    DECLARE_CLASS_IID (INKSMetadataPlugin, 0x5F2E1675, 0x46C24B61, 0x87684487, 0x53E4FD07)

}   // namespace nks
