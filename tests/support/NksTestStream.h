/*
 * Provides a write-only stream that records what the plug-in sends, and the byte sequence to
 * compare it with. Capacity and answer are fixed at construction, so a test can provoke short
 * writes or error results and then inspect the collected bytes and the call count.
 */
#pragma once

#include "nks/KelvaNksMetadata.h"
#include "nks/NksInterfaces.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace kelva_test
{

    /** A host's memory stream that takes at most `capacity` bytes per call and answers `answer`. */
    class MemoryStream final : public Steinberg::IBStream
    {
    public:
        using int32 = Steinberg::int32;
        using int64 = Steinberg::int64;
        using tresult = Steinberg::tresult;

        explicit MemoryStream (int32 capacityIn = std::numeric_limits<int32>::max(),
                               tresult answerIn = Steinberg::kResultOk)
            : capacity (capacityIn), answer (answerIn)
        {}

        tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
        {
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        // The count is constant and release() never deletes, so whoever creates the stream owns it
        // and must keep it alive while it is in use.
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        tresult PLUGIN_API read (void*, int32, int32*) override { return Steinberg::kNotImplemented; }
        tresult PLUGIN_API seek (int64, int32, int64*) override { return Steinberg::kNotImplemented; }
        tresult PLUGIN_API tell (int64*) override { return Steinberg::kNotImplemented; }

        tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
        {
            ++calls;
            // With a capacity of 4, a write of 10 bytes stores the first 4 and reports 4, so the
            // writer has to send the rest in further calls.
            const auto n = std::min (numBytes, capacity);
            const auto* b = static_cast<const std::uint8_t*> (buffer);
            bytes.insert (bytes.end(), b, b + n);

            if (numBytesWritten != nullptr)
                *numBytesWritten = n;

            // Returned after the bytes are stored, so an error answer can go together with
            // recorded data.
            return answer;
        }

        std::vector<std::uint8_t> bytes;
        int calls = 0;

    private:
        int32 capacity;
        tresult answer;
    };

    /** The metadata bytes the plug-in must hand out, written by the kit directly. */
    inline std::vector<std::uint8_t> expectedNksBytes()
    {
        std::vector<std::uint8_t> bytes;
        nks::metadata::v1::write (makeNksMetadata(), bytes);
        return bytes;
    }

}   // namespace kelva_test
