/*
 * Answers a host's NKS queries through a reference-counted object that can outlive the plug-in
 * object. Plugin hands that object out by interface id; the object answers property queries from
 * constants and fetches the metadata bytes from its owner. The first request for bytes or error
 * text runs the factory and stores the outcome, good or bad, for later requests. Two locks are
 * involved: ownerLock guards the link back to the owner and buildLock the stored result, and they
 * are taken in that order.
 */
#include "nks/NksPlugin.h"

#include "nks/NksInterfaces.h"
#include "state/StrictXmlReader.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <string>

namespace quorvel::nks
{

    namespace
    {
        using namespace Steinberg;

        // Host ids come from anywhere and need not be aligned: compare bytes.
        bool sameId (const TUID a, const TUID b) noexcept { return std::memcmp (a, b, sizeof (TUID)) == 0; }

        // Packs two letters into 16 bits: 'N', 'I' gives 0x4E49. Going through uint8 first keeps a
        // negative char from spreading its sign into the upper bits.
        constexpr std::uint32_t kindOf (char a, char b) noexcept
        {
            return (std::uint32_t (std::uint8_t (a)) << 8) | std::uint8_t (b);
        }

        // The three kinds differ only in letter case: 0x4E49, 0x4E69 and 0x6E69.
        constexpr std::uint32_t propertyValue = kindOf ('N', 'I');
        constexpr std::uint32_t propertyDescription = kindOf ('N', 'i');
        constexpr std::uint32_t propertyAccept = kindOf ('n', 'i');

        // A description is an 8-byte size followed by a one-byte flag.
        constexpr int32 descriptionSize = 9;

        template <typename Value>
        bool writeBounded (void* answer, int32 size, Value value) noexcept
        {
            // A larger buffer is accepted, and the bytes past the value are left as they were.
            if (size < (int32) sizeof (Value))
                return false;

            // Copied byte by byte because the host's pointer need not be aligned for Value.
            std::memcpy (answer, &value, sizeof (Value));
            return true;
        }

        bool describe (void* answer, int32 size, std::int64_t valueSize, std::uint8_t acceptsValue) noexcept
        {
            if (size < descriptionSize)
                return false;

            auto* bytes = static_cast<std::uint8_t*> (answer);
            // The two fields are copied one after the other, putting the flag at offset 8. Copying
            // a struct instead would bring in padding and exceed the 9 bytes.
            std::memcpy (bytes, &valueSize, sizeof (valueSize));
            std::memcpy (bytes + sizeof (valueSize), &acceptsValue, sizeof (acceptsValue));
            return true;
        }
    }

    //==============================================================================
    class Plugin::Interfaces final : public ::nks::INKS1Plugin, public ::nks::INKSMetadataPlugin
    {
    public:
        explicit Interfaces (Plugin& ownerIn) noexcept : owner (&ownerIn) {}

        /** The owner is going: later requests for the metadata fail. */
        void detach() noexcept
        {
            // Waits for a writeNksMetadata() that is still copying from the owner, so the owner's
            // destructor does not go on underneath it.
            const std::lock_guard<std::mutex> lock (ownerLock);
            owner.exchange (nullptr);
        }

        /** Adds a reference and returns the base the id names, or null. */
        void* take (const TUID iid, bool answerFUnknown) noexcept
        {
            void* base = nullptr;

            // The cast must come before the conversion to void*, since the two bases lie at
            // different addresses. FUnknown gets the same base as INKS1Plugin, so repeated
            // requests for it return equal pointers.
            if (sameId (iid, ::nks::INKS1Plugin_iid) || (answerFUnknown && sameId (iid, FUnknown_iid)))
                base = static_cast<::nks::INKS1Plugin*> (this);
            else if (sameId (iid, ::nks::INKSMetadataPlugin_iid))
                base = static_cast<::nks::INKSMetadataPlugin*> (this);

            // The reference belongs to the caller, who has to release it.
            if (base != nullptr)
                addRef();

            return base;
        }

        //==============================================================================
        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) noexcept override
        {
            if (obj == nullptr)
                return kInvalidArgument;

            *obj = iid != nullptr ? take (iid, true) : nullptr;
            return *obj != nullptr ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() noexcept override { return (uint32) ++refCount; }

        uint32 PLUGIN_API release() noexcept override
        {
            // The new count is kept in a local because refCount no longer exists once the object
            // has deleted itself.
            const auto n = --refCount;

            if (n == 0)
                delete this;

            return (uint32) n;
        }

        //==============================================================================
        int32 PLUGIN_API queryNksProperty (int32 key, int32 size, void* answer) noexcept override
        {
            // The upper 16 bits of the key name the kind of question and the lower 16 the
            // property: 0x4E49000C asks for the value of property 12. The cast to unsigned keeps
            // the shift from dragging in sign bits.
            const auto k = (std::uint32_t) key;
            const auto kind = k >> 16;
            const auto property = k & 0xffffu;

            if (kind == propertyValue)
            {
                if (answer == nullptr)
                    return 0;

                if (property == 12 || property == 13)
                    return writeBounded (answer, size, std::int32_t { 0 }) ? 1 : 0;

                // This property is 64 bits wide, so a 4-byte buffer gets 0 and nothing is written.
                if (property == 32)
                    return writeBounded (answer, size, std::int64_t { 2 }) ? 1 : 0;

                return 0;
            }

            if (kind == propertyDescription)
            {
                if (property != 12 && property != 13 && property != 32)
                    return 0;

                // Without a buffer the call only asks whether the property is known.
                if (answer == nullptr)
                    return 1;

                // The value sizes must agree with the widths written above and the sizes accepted
                // below. Property 32 is described as 8 bytes with flag 1, property 12 as 4 bytes
                // with flag 0.
                return describe (answer, size, property == 32 ? 8 : 4, property == 12 ? 0 : 1) ? 1 : 0;
            }

            // Looks at the property and the size alone; the value behind the pointer is not read.
            if (kind == propertyAccept && answer != nullptr)
                return (property == 13 && size == 4) || (property == 32 && size == 8) ? 1 : 0;

            return 0;
        }

        //==============================================================================
        tresult PLUGIN_API writeNksMetadata (IBStream* stream) noexcept override
        {
            if (stream == nullptr)
                return kResultFalse;

            try
            {
                // Copied under the lock, so that the owner cannot go while the bytes are read;
                // the host's stream is then called without any lock held.
                std::vector<std::uint8_t> bytes;

                {
                    const std::lock_guard<std::mutex> lock (ownerLock);
                    auto* plugin = owner.load();

                    if (plugin == nullptr)
                        return kResultFalse;

                    // Takes buildLock while ownerLock is held, and may run the factory. The
                    // factory must therefore not call back into the plug-in's metadata or this
                    // interface, or the thread would wait for itself.
                    bytes = plugin->getMetadataBytes();
                }

                // Empty bytes mean that the build failed. The upper bound keeps the cast to int32
                // below from overflowing.
                if (bytes.empty() || bytes.size() > (size_t) std::numeric_limits<int32>::max())
                    return kResultFalse;

                // Starts at 0, so a stream that reports success but leaves the count untouched is
                // treated as a failed write, as is a partial one.
                int32 written = 0;
                const auto size = (int32) bytes.size();
                const auto result = stream->write (bytes.data(), size, &written);
                return result == kResultOk && written == size ? kResultOk : kResultFalse;
            }
            catch (...)
            {
                return kResultFalse;
            }
        }

    private:
        // Private, so that the object goes away through release() and cannot be deleted or placed
        // on the stack by others.
        ~Interfaces() = default;

        std::mutex ownerLock;
        std::atomic<Plugin*> owner;
        // Starts at 1 for the reference the Plugin holds.
        std::atomic<int32> refCount { 1 };
    };

    //==============================================================================
    Plugin::Plugin (MetadataFactory metadataFactory)
        : interfaces (new Interfaces (*this)), factory (std::move (metadataFactory))
    {}

    Plugin::~Plugin()
    {
        // Detaching has to come first: release() may delete the object. Both run before the
        // members are destroyed, so a host thread inside getMetadataBytes() still finds them
        // alive.
        interfaces->detach();
        interfaces->release();
    }

    int32_t Plugin::queryIEditController (const Steinberg::TUID iid, void** obj) noexcept
    {
        if (obj == nullptr)
            return kInvalidArgument;

        // FUnknown is JUCE's to answer here: the client asks us about every id.
        *obj = iid != nullptr ? interfaces->take (iid, false) : nullptr;
        return *obj != nullptr ? kResultOk : kNoInterface;
    }

    int32_t Plugin::queryIAudioProcessor (const Steinberg::TUID, void** obj) noexcept
    {
        if (obj != nullptr)
            *obj = nullptr;

        return kNoInterface;
    }

    // Returns a copy, made before the lock is released, so callers do not share the stored vector.
    std::vector<std::uint8_t> Plugin::getMetadataBytes()
    {
        const std::lock_guard<std::mutex> lock (buildLock);
        buildNksMetadata();
        return metadataBytes;
    }

    juce::String Plugin::getMetadataError()
    {
        const std::lock_guard<std::mutex> lock (buildLock);
        buildNksMetadata();
        return metadataError;
    }

    void Plugin::buildNksMetadata() noexcept
    {
        if (built)
            return;

        // Set before the factory runs, so that an exception from it also counts as the one
        // attempt.
        built = true;
        const auto fail = [this] (const char* message) noexcept
        {
            // Keeps the pair consistent: whenever an error is recorded, the bytes are empty.
            metadataBytes.clear();

            try
            {
                // The kit's message quotes names from the record, and the framework's UTF-8
                // reader runs past its buffer on malformed bytes: those are shown as '?'.
                std::string text (message);

                if (! isStrictUtf8 (text.data(), text.size()))
                    for (auto& c : text)
                        if ((unsigned char) c >= 0x80)
                            c = '?';

                metadataError =
                    juce::String ("Quorvel NKS metadata: ") + juce::String::fromUTF8 (text.c_str(), (int) text.size());
            }
            catch (...)
            {}
        };

        try
        {
            // Checked here for a clear message; calling an empty std::function would throw
            // instead.
            if (! factory)
                return fail ("empty factory");

            const auto result = ::nks::metadata::v1::write (factory(), metadataBytes);

            if (! result.wasOk())
                fail (result.message.c_str());
        }
        catch (const std::exception& e)
        {
            // Such exceptions come from the factory, since write() is noexcept and reports through
            // its result.
            fail (e.what());
        }
        catch (...)
        {
            fail ("unknown exception");
        }
    }

}   // namespace quorvel::nks
