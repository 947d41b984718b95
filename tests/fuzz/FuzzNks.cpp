/*
 * Each input drives one of two paths: a property query with arbitrary key, size and buffer, or a
 * metadata write. The write path builds a record, writes it directly, then writes it again through
 * the plug-in's interface into a stream; the direct result and its byte count serve as the
 * expectation for the second. The builders and both paths draw from one shared FuzzedDataProvider,
 * so the order of the draws decides what an input means, and reordering them gives saved inputs
 * another meaning.
 */
#include "fuzz/FuzzSupport.h"

#include "nks/KelvaNksMetadata.h"
#include "nks/NksInterfaces.h"
#include "nks/NksPlugin.h"
#include "support/NksTestStream.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <msgpack.h>

#include <cstdint>
#include <vector>

// What an NKS host can vary: property queries with any key, size and buffer;
// records of any shape and size for the kit's writer, its bytes read back by
// msgpack; and a stream that takes any number of bytes with any answer.
namespace
{
    namespace v1 = nks::metadata::v1;

    // Sizes that reach every MessagePack length form, the 32-bit ones included.
    std::size_t hostileSize (FuzzedDataProvider& in)
    {
        // The edges sit on both sides of a change of form: 65535 is the largest length that fits
        // 16 bits, 65536 the first that needs 32.
        static constexpr std::size_t edges[] { 0, 1, 15, 16, 31, 32, 127, 128, 255, 256, 65535, 65536, 70000 };
        return in.ConsumeBool() ? in.PickValueInArray (edges) : in.ConsumeIntegralInRange<std::size_t> (0, 300);
    }

    std::string hostileString (FuzzedDataProvider& in)
    {
        // One repeated character makes a 70000-byte string out of a few input bytes; random text
        // of that length would need as much input.
        const auto length = hostileSize (in);
        return in.ConsumeBool() ? std::string (length, (char) in.ConsumeIntegral<std::uint8_t>())
                                : in.ConsumeRandomLengthString (64);
    }

    std::vector<v1::NksParameterRef> hostileRefs (FuzzedDataProvider& in)
    {
        // The count does not depend on the input left: once it runs out, the remaining entries get
        // the lowest integer and an empty name.
        std::vector<v1::NksParameterRef> refs (std::min<std::size_t> (hostileSize (in), 70000));
        for (auto& ref : refs)
            ref = { in.ConsumeIntegral<std::int32_t>(), in.ConsumeRandomLengthString (16) };
        return refs;
    }

    v1::Metadata hostileMetadata (FuzzedDataProvider& in)
    {
        // With the input used up, ConsumeBool gives false and each count below its minimum of 0,
        // so the record stays a default one.
        auto metadata = in.ConsumeBool() ? makeNksMetadata() : v1::Metadata();

        for (auto n = in.ConsumeIntegralInRange (0, 8); n > 0; --n)
        {
            // A drawn size of 0 also leaves this empty and so selects the constructor that takes a
            // number instead of a list.
            std::vector<std::string> values (in.ConsumeBool() ? hostileSize (in) : 0);
            for (auto& v : values)
                v = in.ConsumeRandomLengthString (8);

            const auto type = in.ConsumeIntegral<std::uint8_t>();
            const auto style = in.ConsumeIntegral<std::uint8_t>();
            // A key drawn twice replaces the earlier entry, so eight rounds may leave fewer than
            // eight.
            metadata.parameterDescriptiveInfo.insert_or_assign (
                in.ConsumeIntegral<std::uint32_t>(),
                values.empty()
                    ? v1::parameter_descriptive_info::Attributes (type, style, in.ConsumeIntegral<std::uint32_t>())
                    : v1::parameter_descriptive_info::Attributes (type, style, std::move (values)));
        }

        for (auto n = in.ConsumeIntegralInRange (0, 4); n > 0; --n)
            metadata.parameterNavigation.performanceMode.push_back ({ hostileString (in), hostileRefs (in) });

        for (auto n = in.ConsumeIntegralInRange (0, 4); n > 0; --n)
            metadata.parameterNavigation.groups.push_back (
                { hostileString (in), { { hostileString (in), hostileRefs (in) } } });

        return metadata;
    }

    // Written bytes are one complete MessagePack object and nothing after it.
    void checkIsOneObject (const std::vector<std::uint8_t>& bytes)
    {
        msgpack_unpacked unpacked;
        msgpack_unpacked_init (&unpacked);
        std::size_t offset = 0;
        // The offset ends just past the first object: 5 bytes holding a 4-byte object give 4,
        // which fails the check below. Empty bytes fail too, as no object is complete.
        const auto result =
            msgpack_unpack_next (&unpacked, reinterpret_cast<const char*> (bytes.data()), bytes.size(), &offset);
        msgpack_unpacked_destroy (&unpacked);
        kelva_fuzz::check (result == MSGPACK_UNPACK_SUCCESS && offset == bytes.size(),
                           "written metadata is not one MessagePack object");
    }

    void queryProperty (FuzzedDataProvider& in)
    {
        static quorvel::nks::Plugin plugin (makeNksMetadata);
        // Fetched once and kept for the whole run; it must be initialised after the plug-in it
        // points into.
        static nks::INKS1Plugin* const query = []
        {
            void* object = nullptr;
            plugin.queryIEditController (nks::INKS1Plugin_iid, &object);
            return static_cast<nks::INKS1Plugin*> (object);
        }();

        const auto key = in.ConsumeIntegral<std::int32_t>();
        // A negative size goes to the query unchanged while the buffer is clamped to empty: -5 is
        // passed with no byte that may be written.
        const auto size = in.ConsumeIntegralInRange<std::int32_t> (-16, 64);
        const bool withAnswer = in.ConsumeBool();

        // Exactly as large as the host says, so that a write past it shows.
        std::vector<std::uint8_t> answer ((std::size_t) std::max (size, 0));
        const auto result = query->queryNksProperty (key, size, withAnswer ? answer.data() : nullptr);
        kelva_fuzz::check (result == 0 || result == 1, "a property query answered neither 0 nor 1");
    }

    void writeMetadata (FuzzedDataProvider& in)
    {
        // The plug-in below captures this by reference, so it has to be declared first and outlive
        // it.
        const auto metadata = hostileMetadata (in);

        // Old content shows whether the writer clears it: a leftover 1 is a whole MessagePack
        // object by itself, so unpacking would stop at offset 1.
        std::vector<std::uint8_t> bytes { 1, 2, 3 };
        const auto result = v1::write (metadata, bytes);

        if (result.wasOk())
            checkIsOneObject (bytes);
        else
            kelva_fuzz::check (bytes.empty(), "a failed write left bytes behind");

        // Through the interface object, into a stream that takes any number of bytes.
        quorvel::nks::Plugin plugin ([&metadata] { return metadata; });
        void* object = nullptr;
        plugin.queryIEditController (nks::INKSMetadataPlugin_iid, &object);
        auto* writer = static_cast<nks::INKSMetadataPlugin*> (object);

        const auto capacity = in.ConsumeIntegralInRange<Steinberg::int32> (0, 1 << 20);
        const auto answer = in.ConsumeBool() ? Steinberg::kResultOk : in.ConsumeIntegral<Steinberg::tresult>();
        kelva_test::MemoryStream stream (capacity, answer);
        const auto written = writer->writeNksMetadata (&stream);

        // For a record of 500 bytes, a capacity of 500 must report success and 499 must not. A
        // failed direct write rules out success whatever the stream answers.
        const bool complete =
            result.wasOk() && answer == Steinberg::kResultOk && (std::size_t) capacity >= bytes.size();
        kelva_fuzz::check ((written == Steinberg::kResultOk) == complete,
                           "the metadata write reported the wrong result");
        // No call at all is allowed, since a record that cannot be written need not reach the
        // stream.
        kelva_fuzz::check (stream.calls <= 1, "the metadata was written in pieces");

        // Gives back the reference from the query while the plug-in still exists.
        writer->release();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kelva_fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);

    if (in.ConsumeBool())
        queryProperty (in);
    else
        writeMetadata (in);

    return 0;
}
