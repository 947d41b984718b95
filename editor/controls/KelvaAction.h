#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** An invisible button without a parameter, laid over a painted top-bar button.

    It fires its callback on the press itself, or on a release inside its own
    bounds; Return and Space fire it too. The owner sets its title, which the
    panel uses to find it.
*/
class KelvaAction final : public juce::Component, public juce::SettableTooltipClient
{
public:
    KelvaAction (std::function<void()> callbackToFire, bool shouldFireOnPress);
    ~KelvaAction() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    std::function<void()> callback;
    bool fireOnPress;

    void fire();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaAction)
};
