/*
 * Turns a metadata record into MessagePack bytes, but only after the record has passed an ordered
 * list of rules. write() clears the output, runs validate(), then lets pack() drive a Packer over
 * a local buffer and moves that buffer out on success. Rules about single parameters sit in a
 * table of code, text and test; rules about sections and groups are written out in validate().
 * Packing errors collect in one flag inside Packer, which write() reads once at the end.
 */
#include "nks/NksMetadataV1.h"

#include <msgpack.h>

#include <limits>
#include <new>
#include <set>
#include <utility>

namespace nks::metadata::v1
{

    namespace parameter_descriptive_info
    {
        Attributes::Attributes (std::uint8_t typeIn, std::uint8_t styleIn, std::uint32_t valueCountIn)
            : type (typeIn), style (styleIn), valueCount (valueCountIn)
        {}

        // The count can be read from displayValuesIn and the vector then moved because members
        // initialise in declaration order, and valueCount is declared before displayValues.
        // Swapping the two declarations would make the count 0.
        Attributes::Attributes (std::uint8_t typeIn, std::uint8_t styleIn, std::vector<std::string> displayValuesIn)
            : type (typeIn), style (styleIn), valueCount (static_cast<std::uint32_t> (displayValuesIn.size())),
              displayValues (std::move (displayValuesIn))
        {}
    }

    namespace
    {
        using parameter_descriptive_info::Attributes;
        namespace pdi = parameter_descriptive_info;

        // Copying the text can run out of memory. The code then goes back with an empty message,
        // which still counts as a failure because wasOk() looks at the code alone.
        Result failure (std::int32_t code, const std::string& text) noexcept
        {
            try
            {
                return { code, text };
            }
            catch (...)
            {
                return { code, {} };
            }
        }

        Result parameterFailure (std::int32_t code, std::uint32_t id, const char* what)
        {
            return failure (code, "parameter " + std::to_string (id) + ": " + what);
        }

        bool isDiscrete (std::uint8_t type) noexcept { return type == pdi::discrete || type == pdi::discreteBipolar; }

        // Gives the styles each type may carry; a toggle with knob, for instance, is refused. Type
        // is a raw byte, so values outside the enum do arrive here.
        bool styleAllowed (std::uint8_t type, std::uint8_t style) noexcept
        {
            switch (type)
            {
                case pdi::continuous:
                case pdi::continuousBipolar:
                    return style == pdi::styleDefault || style == pdi::knob || style == pdi::value;

                case pdi::toggle:
                    return style == pdi::styleDefault || style == pdi::value || style == pdi::power
                           || style == pdi::tempoSync;

                case pdi::discrete:
                    return style == pdi::styleDefault || style == pdi::value || style == pdi::menu
                           || style == pdi::waveform || style == pdi::filterType;

                case pdi::discreteBipolar:
                    return style == pdi::styleDefault || style == pdi::value;

                // An unknown type accepts no style at all, so rule 2 also serves as the check for
                // a valid type: type 9 with style 0 fails with code 2.
                default:
                    return false;
            }
        }

        // Zero means "not given" for both the value count and the display values, so these two
        // helpers let it pass. Rule 3 deals with the case where both are zero.
        bool isEvenNonZero (std::size_t n) noexcept { return n != 0 && n % 2 == 0; }
        bool isOneOrTwo (std::size_t n) noexcept { return n == 1 || n == 2; }

        /** One per-parameter rule: its code, its text, and whether an entry breaks it. */
        struct AttributeRule
        {
            std::int32_t code;
            const char* text;
            // A plain function pointer, so the tests in the table must be lambdas without
            // captures.
            bool (*broken) (const Attributes&);
        };

        // The order of the rows is the order of checking, so it decides which code is reported
        // when a record breaks several rules. A new rule belongs at the place its code should take
        // in that order.
        const AttributeRule attributeRules[] {
            { 2, "style not allowed for its type",
              [] (const Attributes& a) { return ! styleAllowed (a.type, a.style); } },
            { 3, "discrete without value count or display values",
              [] (const Attributes& a)
              { return isDiscrete (a.type) && a.valueCount == 0 && a.displayValues.empty(); } },
            { 4, "value count differs from the number of display values",
              [] (const Attributes& a)
              {
                  // Compares the two only when both are given: a count of 5 with 4 display values
                  // fails, while a count of 5 with none passes. The constructor that takes display
                  // values sets the count from them, so a mismatch needs a later change to either
                  // member.
                  return isDiscrete (a.type) && a.valueCount != 0 && ! a.displayValues.empty()
                         && a.valueCount != a.displayValues.size();
              } },
            { 5, "toggle display values must be exactly two",
              [] (const Attributes& a)
              { return a.type == pdi::toggle && ! a.displayValues.empty() && a.displayValues.size() != 2; } },
            { 6, "discrete bipolar needs an odd number of values",
              [] (const Attributes& a)
              {
                  // Tests both sources, since either may stand alone. Five values pass; four fail,
                  // whether they come as a count or as display values.
                  return a.type == pdi::discreteBipolar
                         && (isEvenNonZero (a.valueCount) || isEvenNonZero (a.displayValues.size()));
              } },
            { 7, "discrete needs at least three values",
              [] (const Attributes& a)
              { return isDiscrete (a.type) && (isOneOrTwo (a.valueCount) || isOneOrTwo (a.displayValues.size())); } },
            { 8, "discrete allows at most 128 values",
              [] (const Attributes& a) {
                  // The limit is inclusive: 128 values pass and 129 fail. For the bipolar type 127
                  // is the real maximum, because rule 6 has already refused 128 as even.
                  return isDiscrete (a.type)
                         && (a.valueCount > maxDiscreteValues || a.displayValues.size() > maxDiscreteValues);
              } },
            { 9, "waveform and filter type styles need display values",
              [] (const Attributes& a)
              { return (a.style == pdi::waveform || a.style == pdi::filterType) && a.displayValues.empty(); } },
        };

        // Empty slots count too, since the id is not looked at: a page of 8 slots with 3 filled
        // adds 8 towards the limits.
        std::size_t countReferences (const std::vector<NksSection>& sections) noexcept
        {
            std::size_t n = 0;

            for (const auto& s : sections)
                n += s.parameters.size();

            return n;
        }

        // A missing name is accepted when the section is the only one in its list. With two or
        // more sections, one nameless entry is enough to fail; an empty list passes.
        bool hasUnnamedSection (const std::vector<NksSection>& sections) noexcept
        {
            for (const auto& s : sections)
                if (s.name.empty())
                    return sections.size() > 1;

            return false;
        }

        // A section with no slots and a section whose slots all have id -1 are treated alike. An
        // empty list of sections returns false, as there is nothing to object to.
        bool hasSectionWithoutParameter (const std::vector<NksSection>& sections) noexcept
        {
            for (const auto& s : sections)
            {
                bool found = false;

                for (const auto& p : s.parameters)
                    found = found || p.id != -1;

                if (! found)
                    return true;
            }

            return false;
        }

        Result validate (const Metadata& m)
        {
            // The rules form the outer loop, so a lower code wins over a lower id. If parameter 7
            // breaks rule 9 and parameter 900 breaks rule 2, the result is code 2 for parameter
            // 900. Within one rule the map gives the lowest id first.
            for (const auto& rule : attributeRules)
                for (const auto& [id, attributes] : m.parameterDescriptiveInfo)
                    if (rule.broken (attributes))
                        return parameterFailure (rule.code, id, rule.text);

            const auto& navigation = m.parameterNavigation;

            // Performance mode is mandatory, whereas an empty list of groups is accepted: the
            // loops below then have nothing to check.
            if (navigation.performanceMode.empty())
                return failure (11, "no performance-mode section");

            // The limit covers all performance-mode sections together, so two sections of 8 slots
            // just fit.
            if (countReferences (navigation.performanceMode) > maxPerformanceParameters)
                return failure (12, "more than 16 parameters in performance mode");

            // Counted for each group on its own: two groups of 48 slots both pass.
            for (const auto& g : navigation.groups)
                if (countReferences (g.sections) > maxGroupParameters)
                    return failure (13, "more than 48 parameters in group \"" + g.name + "\"");

            // Comes before the duplicate check, so that two nameless groups are reported as
            // nameless and not as two groups with the same name.
            for (const auto& g : navigation.groups)
                if (g.name.empty())
                    return failure (14, "a group without a name");

            std::set<std::string> names;

            // insert() returns false in second when the name is already in the set. Names are
            // compared byte by byte, so "Filter" and "filter" are two different groups.
            for (const auto& g : navigation.groups)
                if (! names.insert (g.name).second)
                    return failure (15, "two groups named \"" + g.name + "\"");

            if (hasUnnamedSection (navigation.performanceMode))
                return failure (16, "a performance-mode section without a name");

            for (const auto& g : navigation.groups)
                if (hasUnnamedSection (g.sections))
                    return failure (16, "a section without a name in group \"" + g.name + "\"");

            if (hasSectionWithoutParameter (navigation.performanceMode))
                return failure (17, "a performance-mode section without parameters");

            for (const auto& g : navigation.groups)
                if (hasSectionWithoutParameter (g.sections))
                    return failure (17, "a section without parameters in group \"" + g.name + "\"");

            return {};
        }

        //==============================================================================
        /** Packs into a byte vector. msgpack-c calls back from C, so nothing may be thrown through it. */
        class Packer
        {
        public:
            // The C packer keeps the address of this object as its callback data. A copied or
            // moved Packer would still write through the old address, so it has to stay where it
            // was built.
            explicit Packer (std::vector<std::uint8_t>& target) noexcept : bytes (target)
            {
                msgpack_packer_init (&packer, this, &Packer::append);
            }

            // The length n counts key-value pairs, and the caller must then pack exactly n keys
            // and n values. Nothing checks this: a wrong count still packs without error but makes
            // the bytes after it read as something else.
            void map (std::size_t n)
            {
                checkLength (n);
                checkResult (msgpack_pack_map (&packer, n));
            }
            void array (std::size_t n)
            {
                checkLength (n);
                checkResult (msgpack_pack_array (&packer, n));
            }
            void uint (std::uint32_t v) { checkResult (msgpack_pack_uint32 (&packer, v)); }

            // A string is a header with its length followed by the raw bytes. The length is in
            // bytes, not characters, so a two-byte UTF-8 letter counts as 2.
            void str (const std::string& s)
            {
                checkLength (s.size());
                checkResult (msgpack_pack_str (&packer, s.size()));
                checkResult (msgpack_pack_str_body (&packer, s.data(), s.size()));
            }

            /** False once any call has failed; later calls then do nothing useful. */
            bool isOk() const noexcept { return ok; }

        private:
            // A failed insert becomes -1, which msgpack-c hands back as the result of the pack
            // call, and so reaches checkResult().
            static int append (void* data, const char* buf, size_t len) noexcept
            {
                try
                {
                    auto& target = static_cast<Packer*> (data)->bytes;
                    target.insert (target.end(), reinterpret_cast<const std::uint8_t*> (buf),
                                   reinterpret_cast<const std::uint8_t*> (buf) + len);
                    return 0;
                }
                catch (...)
                {
                    return -1;
                }
            }

            // The flag can only go from true to false, so a success after a failure does not hide
            // it.
            void checkResult (int result) noexcept { ok = ok && result == 0; }

            // Lengths beyond 32 bits have no MessagePack header.
            void checkLength (std::size_t n) noexcept { ok = ok && n <= std::numeric_limits<std::uint32_t>::max(); }

            // Not owned: the vector must outlive the packer.
            std::vector<std::uint8_t>& bytes;
            msgpack_packer packer {};
            bool ok = true;
        };

        void packSection (Packer& p, const NksSection& section)
        {
            p.map (2);
            p.str ("name");
            p.str (section.name);
            p.str ("parameters");
            p.array (section.parameters.size());

            for (const auto& ref : section.parameters)
            {
                p.map (2);
                p.str ("id");
                // An empty slot's id of -1 is written as 4294967295, the same 32 bits read as
                // unsigned.
                p.uint (static_cast<std::uint32_t> (ref.id));
                p.str ("name");
                p.str (ref.name);
            }
        }

        // Each announced length has to match what follows it. Adding a key means raising the
        // number in the map() call above it, here and in packSection().
        void pack (Packer& p, const Metadata& m)
        {
            p.map (3);
            p.str ("version");
            p.uint (1);

            p.str ("parameter_descriptive_info");
            p.map (m.parameterDescriptiveInfo.size());

            for (const auto& [id, a] : m.parameterDescriptiveInfo)
            {
                // The keys of this map are integers, unlike the string keys used everywhere else
                // in the record.
                p.uint (id);
                // All four keys are written for each parameter, even when the count is 0 or the
                // list of display values is empty.
                p.map (4);
                p.str ("type");
                p.uint (a.type);
                p.str ("style");
                p.uint (a.style);
                p.str ("value_count");
                p.uint (a.valueCount);
                p.str ("display_values");
                p.array (a.displayValues.size());

                for (const auto& v : a.displayValues)
                    p.str (v);
            }

            const auto& navigation = m.parameterNavigation;
            p.str ("parameter_navigation");
            p.map (2);
            p.str ("performance_mode");
            p.array (navigation.performanceMode.size());

            for (const auto& s : navigation.performanceMode)
                packSection (p, s);

            p.str ("groups");
            p.array (navigation.groups.size());

            for (const auto& g : navigation.groups)
            {
                p.map (2);
                p.str ("name");
                p.str (g.name);
                p.str ("sections");
                p.array (g.sections.size());

                for (const auto& s : g.sections)
                    packSection (p, s);
            }
        }
    }

    //==============================================================================
    Result write (const Metadata& metadata, std::vector<std::uint8_t>& out) noexcept
    {
        // Cleared before anything can fail, so that each error return leaves the caller's vector
        // empty.
        out.clear();

        try
        {
            if (auto result = validate (metadata); ! result.wasOk())
                return result;

            // Packing goes to a local buffer, so a record that was only partly packed does not
            // reach the caller.
            std::vector<std::uint8_t> bytes;
            Packer packer (bytes);
            pack (packer, metadata);

            // One check at the end is enough, because the packer remembers a failure from any
            // earlier call.
            if (! packer.isOk())
                return failure (10, "Error on writing metadata: the packer failed");

            out = std::move (bytes);
            return {};
        }
        catch (const std::bad_alloc&)
        {
            return failure (10, "Error on writing metadata: out of memory");
        }
        catch (...)
        {
            return failure (10, "Error on writing metadata: unexpected error");
        }
    }

}   // namespace nks::metadata::v1
