#include "state/StateRepair.h"

#include "state/ParameterText.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
    constexpr auto parameterStateType = "PARAMS";

    double defaultPlainValue (const juce::RangedAudioParameter& parameter)
    {
        return (double) parameter.convertFrom0to1 (parameter.getDefaultValue());
    }

    // The number the framework would take from a stored value, when it is usable.
    // Text is read here rather than by the framework, whose reader misreads long
    // exponents. A double beyond float would be cast to float, which is undefined:
    // such a value takes the end of the range it lies beyond, as a preset's does.
    std::optional<double> usablePlainValue (const juce::ValueTree& child, const juce::RangedAudioParameter& parameter)
    {
        if (! child.hasProperty ("value"))
            return {};

        const auto& stored = child.getProperty ("value");
        const auto value = stored.isString() ? readLeadingNumber (stored.toString()) : (double) stored;

        if (! std::isfinite (value))
            return {};

        if (std::abs (value) > (double) std::numeric_limits<float>::max())
        {
            const auto& range = parameter.getNormalisableRange();
            return (double) (value > 0.0 ? range.end : range.start);
        }

        return value;
    }
}

bool isParameterStateTag (const juce::XmlElement& root)
{
    // Not hasTagName: it asserts when only the letter case differs.
    return root.getTagName().equalsIgnoreCase (parameterStateType);
}

bool adoptParameterStateTag (juce::XmlElement& root)
{
    if (! isParameterStateTag (root))
        return false;

    root.setTagName (parameterStateType);
    return true;
}

juce::ValueTree repairParameterValues (const juce::ValueTree& migrated,
                                       const juce::AudioProcessorValueTreeState& parameters)
{
    auto repaired = migrated.createCopy();

    if (! repaired.isValid())
        return repaired;

    // The framework connects a parameter to any child carrying its id, whatever the child's type.
    for (auto child : repaired)
    {
        if (auto* parameter = parameters.getParameter (child.getProperty ("id").toString()))
        {
            const auto value = usablePlainValue (child, *parameter);
            child.setProperty ("value", value.has_value() ? *value : defaultPlainValue (*parameter), nullptr);
        }
    }

    // Without a child the framework would keep the current value and then save the child without one.
    for (auto* p : parameters.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (parameter == nullptr || parameters.getParameter (parameter->paramID) != parameter)
            continue;

        if (! repaired.getChildWithProperty ("id", parameter->paramID).isValid())
            repaired.appendChild (juce::ValueTree ("PARAM", { { "id", parameter->paramID },
                                                              { "value", defaultPlainValue (*parameter) } }),
                                  nullptr);
    }

    return repaired;
}
