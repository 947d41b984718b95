/*
 * Finds a hosted plug-in's parameter by ID or name and sets it from text, as a user would type it.
 * parse() splits the argument, and applyAssignment() looks the parameter up, checks the text
 * against what the plug-in itself displays, and only then lets the plug-in convert it. Unreadable
 * text is refused before the parameter is touched.
 */
#include "ParameterSetter.h"

#include <cmath>

namespace kelva_host
{

    juce::Result ParameterAssignment::parse (const juce::String& argument, ParameterAssignment& result)
    {
        // Splits at the first equals sign, so "a=b=c" gives the key "a" and the text "b=c". A
        // missing sign yields -1 and a leading one 0, and both are refused.
        const auto equals = argument.indexOfChar ('=');

        if (equals <= 0)
            return juce::Result::fail ("expected id=value, got \"" + argument + "\"");

        result.key = argument.substring (0, equals).trim();
        result.text = argument.substring (equals + 1).trim();

        // Needed after trimming as well: " =5" passes the position test but leaves an empty key.
        if (result.key.isEmpty() || result.text.isEmpty())
            return juce::Result::fail ("expected id=value, got \"" + argument + "\"");

        return juce::Result::ok();
    }

    juce::String vst3ParameterIdFor (const juce::String& parameterId)
    {
        // JUCE's VST3 client publishes the 31-bit string hash of the ID.
        return juce::String ((juce::int32) (parameterId.hashCode() & 0x7fffffff));
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& key)
    {
        // IDs are tried before names, so an ID match wins over a parameter whose name reads the
        // same. The hash makes the ID case-sensitive; names ignore case.
        const auto wantedId = vst3ParameterIdFor (key);

        for (int i = 0; i < instance.getParameters().size(); ++i)
            if (auto* parameter = instance.getHostedParameter (i); parameter->getParameterID() == wantedId)
                return parameter;

        for (auto* parameter : instance.getParameters())
            if (parameter->getName (1024).equalsIgnoreCase (key))
                return parameter;

        return nullptr;
    }

    namespace
    {
        // Accepts one optional sign and one optional point before the digit: "-.5" passes, "- 6"
        // and "-Inf" do not. What follows the digit, such as a unit, is not examined.
        bool startsWithNumber (const juce::String& text)
        {
            auto p = text.getCharPointer();

            if (*p == '+' || *p == '-')
                ++p;

            if (*p == '.')
                ++p;

            return juce::CharacterFunctions::isDigit (*p);
        }

        // The texts of a stepped parameter, one per step, as the plug-in writes them.
        juce::StringArray stepTexts (const juce::AudioProcessorParameter& parameter)
        {
            juce::StringArray texts;
            const auto numSteps = parameter.getNumSteps();

            // Spreads the steps evenly over the normalised range: three steps are read at 0, 0.5
            // and 1. The caller ensures more than one step, as a single one would divide by zero.
            for (int i = 0; i < numSteps; ++i)
                texts.add (parameter.getText ((float) i / (float) (numSteps - 1), 1024));

            return texts;
        }
    }

    juce::Result applyAssignment (juce::AudioPluginInstance& instance, const ParameterAssignment& assignment,
                                  juce::String& appliedText)
    {
        auto* parameter = findParameter (instance, assignment.key);

        if (parameter == nullptr)
        {
            juce::StringArray names;

            for (auto* p : instance.getParameters())
                names.add (p->getName (1024));

            return juce::Result::fail ("unknown parameter \"" + assignment.key
                                       + "\"; give its ID (exact case) or one of its names: "
                                       + names.joinIntoString (", "));
        }

        const auto name = parameter->getName (1024);
        auto text = assignment.text;

        if (parameter->isDiscrete() && parameter->getNumSteps() > 1)
        {
            const auto choices = stepTexts (*parameter);
            // Ignores blanks and case on both sides, so "24DB" matches "24 dB".
            const auto squeezed = [] (const juce::String& s) { return s.removeCharacters (" \t").toLowerCase(); };
            int index = -1;

            for (int i = 0; i < choices.size() && index < 0; ++i)
                if (squeezed (choices[i]) == squeezed (text))
                    index = i;

            if (index < 0)
                return juce::Result::fail ("\"" + text + "\" is not a value of " + name
                                           + " (one of: " + choices.joinIntoString (", ") + ")");

            // The plug-in matches choice names exactly; people type "24db" or "sync".
            text = choices[index];
        }
        else
        {
            // Words are accepted only where the plug-in itself names an end of the range ("Off").
            const auto isEndName = text.equalsIgnoreCase (parameter->getText (0.0f, 1024))
                                   || text.equalsIgnoreCase (parameter->getText (1.0f, 1024));

            if (! startsWithNumber (text) && ! isEndName)
                return juce::Result::fail ("cannot read \"" + text + "\" as a value of " + name);
        }

        const auto value = parameter->getValueForText (text);

        // Values are normalised, so anything outside 0 to 1 is refused rather than clamped.
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            return juce::Result::fail ("cannot read \"" + text + "\" as a value of " + name);

        parameter->setValueNotifyingHost (value);
        // Read back from the plug-in, so it may differ in form from the typed text; it is set only
        // on success.
        appliedText = parameter->getText (value, 1024);
        return juce::Result::ok();
    }

}   // namespace kelva_host
