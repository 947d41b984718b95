#pragma once

#include <juce_core/juce_core.h>

namespace kelva_test
{
    /** Collects the assertions JUCE logs while it exists (the unit tests are
        built with JUCE_LOG_ASSERTIONS).
    */
    struct AssertionLog final : juce::Logger
    {
        AssertionLog() { juce::Logger::setCurrentLogger (this); }
        ~AssertionLog() override { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override
        {
            if (message.contains ("Assertion"))
                failures.add (message);
        }

        juce::StringArray failures;
    };
}
