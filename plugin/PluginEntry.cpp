/*
 * Hands the plugin wrapper a new KelvaProcessor, which it then owns.
 */
#include "plugin/KelvaProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new KelvaProcessor(); }
