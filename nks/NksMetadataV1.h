#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/** The NKS metadata record a plug-in fills, its validation rules and its MessagePack writer. */
namespace nks::metadata::v1
{

    namespace parameter_descriptive_info
    {
        enum Type : std::uint8_t
        {
            continuous = 0,
            continuousBipolar = 1,
            toggle = 2,
            discrete = 3,
            discreteBipolar = 4
        };

        enum Style : std::uint8_t
        {
            styleDefault = 0,
            knob = 1,
            value = 2,
            power = 3,
            tempoSync = 4,
            menu = 5,
            waveform = 6,
            filterType = 7
        };

        /** How a host shows one parameter. Type and style are held as raw bytes, so that
        a record from elsewhere can carry values outside the enums (validation refuses them).
    */
        struct Attributes
        {
            Attributes (std::uint8_t typeIn, std::uint8_t styleIn, std::uint32_t valueCountIn);

            /** The value count becomes the number of display values. */
            Attributes (std::uint8_t typeIn, std::uint8_t styleIn, std::vector<std::string> displayValuesIn);

            std::uint8_t type;
            std::uint8_t style;
            std::uint32_t valueCount;
            std::vector<std::string> displayValues;   ///< UTF-8
        };
    }

    /** One parameter slot of a page; id -1 is an empty slot. */
    struct NksParameterRef
    {
        std::int32_t id = -1;
        std::string name;   ///< the short name the host shows, UTF-8
    };

    struct NksSection
    {
        std::string name;
        std::vector<NksParameterRef> parameters;
    };

    struct NksGroup
    {
        std::string name;
        std::vector<NksSection> sections;
    };

    struct ParameterNavigation
    {
        std::vector<NksSection> performanceMode;   ///< a list, not a map: names may repeat
        std::vector<NksGroup> groups;
    };

    struct Metadata
    {
        /** Keyed by VST3 parameter id; the ascending order makes the written bytes deterministic. */
        std::map<std::uint32_t, parameter_descriptive_info::Attributes> parameterDescriptiveInfo;
        ParameterNavigation parameterNavigation;
    };

    /** Code 0 is success; any other code names the first rule the record broke. */
    struct Result
    {
        std::int32_t code = 0;
        std::string message;

        bool wasOk() const noexcept { return code == 0; }
    };

    /** The limits a host relies on. */
    constexpr std::size_t maxPerformanceParameters = 16;
    constexpr std::size_t maxGroupParameters = 48;
    constexpr std::uint32_t maxDiscreteValues = 128;

    /** Validates the record, then replaces the contents of out with its MessagePack form.
    On any failure out is left empty.
*/
    Result write (const Metadata& metadata, std::vector<std::uint8_t>& out) noexcept;

}   // namespace nks::metadata::v1
