/*
 * Reads typed values out of parsed JSON without stopping at an error: a failed read records a
 * message and returns zero or an empty value. Results therefore mean nothing until ok() has been
 * checked. Readers made by child() share one problem string with their parent, so a failure deep
 * in a record shows at the root.
 */
#include "MasterFields.h"

#include <memory>

namespace gen_assets
{

    MasterFields::MasterFields (const juce::var& o, juce::String c)
        : MasterFields (o, std::move (c), std::make_shared<juce::String>())
    {}

    // When child() asks for a missing key, field() records that before this body runs, so its
    // message is kept over "is not an object".
    MasterFields::MasterFields (const juce::var& o, juce::String c, std::shared_ptr<juce::String> shared)
        : object (o), context (std::move (c)), problem (std::move (shared))
    {
        if (! object.isObject())
            fail ("is not an object");
    }

    void MasterFields::fail (const juce::String& message)
    {
        // The context gives the path to the field: a child "b" of context "a" that lacks "c"
        // reports a.b: missing "c".
        if (problem->isEmpty())
            *problem = context + ": " + message;
    }

    juce::var MasterFields::field (const char* key)
    {
        if (auto* o = object.getDynamicObject(); o != nullptr && o->hasProperty (key))
            return o->getProperty (key);

        fail (juce::String ("missing \"") + key + "\"");
        return {};
    }

    double MasterFields::number (const char* key)
    {
        const auto v = field (key);

        // Strings holding digits and booleans are refused, not converted.
        if (! (v.isDouble() || v.isInt() || v.isInt64()))
        {
            // A missing key arrives here as void with its message already recorded, so only a
            // present value of the wrong kind is reported.
            if (! v.isVoid())
                fail (juce::String ("\"") + key + "\" is not a number");
            return 0;
        }

        return (double) v;
    }

    juce::String MasterFields::text (const char* key)
    {
        const auto v = field (key);

        if (! v.isString())
        {
            if (! v.isVoid())
                fail (juce::String ("\"") + key + "\" is not a string");
            return {};
        }

        return v.toString();
    }

    double MasterFields::numberAt (const juce::var& array, int index, const char* key)
    {
        // Callers check the array's size first, so index is in range.
        const auto v = array[index];

        if (! (v.isDouble() || v.isInt() || v.isInt64()))
        {
            fail (juce::String ("\"") + key + "\" needs numbers");
            return 0;
        }

        return (double) v;
    }

    juce::Rectangle<double> MasterFields::box (const char* key)
    {
        const auto v = field (key);

        // A missing key ends up here too, but fail() keeps the earlier message about it.
        if (! v.isArray() || v.size() != 4)
        {
            fail (juce::String ("\"") + key + "\" is not [x, y, w, h]");
            return {};
        }

        return { numberAt (v, 0, key), numberAt (v, 1, key), numberAt (v, 2, key), numberAt (v, 3, key) };
    }

    juce::Point<double> MasterFields::point (const char* key)
    {
        const auto v = field (key);

        if (! v.isArray() || v.size() != 2)
        {
            fail (juce::String ("\"") + key + "\" is not [x, y]");
            return {};
        }

        return { numberAt (v, 0, key), numberAt (v, 1, key) };
    }

    MasterFields MasterFields::child (const char* key)
    {
        return MasterFields (field (key), context + "." + key, problem);
    }

    juce::Array<juce::var> MasterFields::list (const char* key)
    {
        const auto v = field (key);

        // Returns a copy of the array, so the caller's list does not depend on the local var.
        if (auto* a = v.getArray())
            return *a;

        if (! v.isVoid())
            fail (juce::String ("\"") + key + "\" is not a list");
        return {};
    }

    // On success error is left untouched, so the result tells the outcome, not an empty error.
    juce::var readMasterFile (const juce::File& file, juce::String& error)
    {
        if (! file.existsAsFile())
        {
            error = "missing master " + file.getFullPathName();
            return {};
        }

        juce::var parsed;
        const auto result = juce::JSON::parse (file.loadFileAsString(), parsed);

        // Parsing can succeed on something other than an object, such as a top-level array, which
        // has no named fields to read.
        if (result.failed() || ! parsed.isObject())
        {
            error = "cannot read master " + file.getFullPathName() + ": "
                    + (result.failed() ? result.getErrorMessage() : juce::String ("not a JSON object"));
            return {};
        }

        return parsed;
    }

}   // namespace gen_assets
