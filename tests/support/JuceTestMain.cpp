#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The parameter state runs a timer and the hosting layer posts messages, so
// every test runs with a message manager on the main thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
