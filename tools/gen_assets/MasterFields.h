#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace gen_assets
{

    /** Reads fields of one JSON object of a master file, remembering the first
    field that is missing or of the wrong kind, so that a caller can read a
    whole record and check once. */
    class MasterFields
    {
    public:
        MasterFields (const juce::var& object, juce::String context);

        double number (const char* key);
        juce::String text (const char* key);
        juce::Rectangle<double> box (const char* key);   // [x, y, w, h]
        juce::Point<double> point (const char* key);     // [x, y]
        MasterFields child (const char* key);
        juce::Array<juce::var> list (const char* key);

        bool ok() const { return problem->isEmpty(); }
        juce::String getProblem() const { return *problem; }

        /** Records a problem of the caller's own (the first one is kept). */
        void fail (const juce::String& message);

    private:
        MasterFields (const juce::var& object, juce::String context, std::shared_ptr<juce::String> sharedProblem);

        juce::var field (const char* key);
        double numberAt (const juce::var& array, int index, const char* key);

        juce::var object;
        juce::String context;
        std::shared_ptr<juce::String> problem;
    };

    /** The parsed JSON of a master file, or a void var with error set. */
    juce::var readMasterFile (const juce::File& file, juce::String& error);

}   // namespace gen_assets
