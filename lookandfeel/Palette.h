#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours shared by the look-and-feels and the editor's painters.

    juce::Colour has no constexpr constructor in JUCE 7, so these objects are
    initialised dynamically: never read them from the constructor of another
    namespace-scope object.
*/
namespace vensa::palette
{
    inline const juce::Colour amber           { 0xffe9a13b };
    inline const juce::Colour background      { 0xff0f1011 };
    inline const juce::Colour knobFace        { 0xff25292c };
    inline const juce::Colour knobRim         { 0xff0e1011 };
    inline const juce::Colour hairline        { 0xff070808 };
    inline const juce::Colour ink             { 0xffe8eaec };
    inline const juce::Colour inkDim          { 0xff979d9f };
    inline const juce::Colour ledGreen        { 0xff4cbb6c };
    inline const juce::Colour outline         { 0xff2a2d30 };
    inline const juce::Colour barTop          { 0xff202225 };
    inline const juce::Colour barMid          { 0xff191b1d };
    inline const juce::Colour surface         { 0xff141517 };
    inline const juce::Colour barActiveTop    { 0xff0c0d0e };
    inline const juce::Colour barActiveBottom { 0xff101112 };
    inline const juce::Colour track           { 0xff2e3236 };
    inline const juce::Colour well            { 0xff0a0b0c };

    inline const juce::Colour amberDark       { 0xffb98a38 };
    inline const juce::Colour amberLight      { 0xffffc96a };
    inline const juce::Colour amberMuted      { 0xff3a3320 };
    inline const juce::Colour inkFaint        { 0xff6b7176 };
    inline const juce::Colour panel           { 0xff1b1e20 };
    inline const juce::Colour white           { 0xffffffff };
    inline const juce::Colour steelBlue       { 0xff6b8fa3 };
}
