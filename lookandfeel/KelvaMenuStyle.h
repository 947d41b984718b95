#pragma once

#include "lookandfeel/BarComboLookAndFeel.h"

/** The editor's look-and-feel: the bar combo and menu look with blue accents. */
class KelvaMenuStyle : public vensa::BarComboLookAndFeel
{
public:
    KelvaMenuStyle();
    ~KelvaMenuStyle() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaMenuStyle)
};
