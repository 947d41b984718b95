/*
 * Turns embedded font files into typefaces at construction, then paints rotary sliders, toggle
 * buttons and combo boxes with them and the palette. The paint methods keep nothing between calls:
 * each derives its shape from the current size and reads value or state from the component. The
 * combo box's label placement and its arrow share one horizontal layout, and label fonts pass
 * through getLabelFont, which puts them in the regular mono face.
 */
#include "lookandfeel/LookAndFeel.h"

#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"

#include <KelvaBinaryData.h>

#include <algorithm>

namespace vensa
{

    namespace
    {
        juce::Typeface::Ptr loadTypeface (const char* data, int size)
        {
            auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

            // JUCE 7 on Linux returns a face that draws nothing for unreadable bytes
            // rather than failing, so catch a broken resource here.
            jassert (typeface != nullptr && typeface->getName().isNotEmpty() && typeface->getAscent() > 0.0f);
            return typeface;
        }
    }

    LookAndFeel::LookAndFeel()
    {
        monoRegular = loadTypeface (BinaryData::GeistMonoRegular_ttf, BinaryData::GeistMonoRegular_ttfSize);
        monoMedium = loadTypeface (BinaryData::GeistMonoMedium_ttf, BinaryData::GeistMonoMedium_ttfSize);
        sansSemiBold = loadTypeface (BinaryData::GeistSemiBold_ttf, BinaryData::GeistSemiBold_ttfSize);

        // Needs monoRegular loaded first. JUCE resolves its default typeface through the global
        // look-and-feel, so the font code below names its typeface explicitly instead of counting
        // on this call.
        setDefaultSansSerifTypeface (monoRegular);

        using namespace palette;
        // These are fallbacks by colour ID: a component that sets the same ID itself wins. The
        // paint methods below take most of their colours straight from the palette, so changing an
        // ID here does not recolour the pills.
        setColour (juce::Label::textColourId, inkDim);
        setColour (juce::Slider::textBoxTextColourId, ink);
        setColour (juce::ComboBox::backgroundColourId, surface);
        setColour (juce::ComboBox::textColourId, inkDim);
        setColour (juce::ComboBox::outlineColourId, outline);
        setColour (juce::ComboBox::arrowColourId, inkDim);
        setColour (juce::PopupMenu::backgroundColourId, surface);
        setColour (juce::PopupMenu::textColourId, ink);
        // The highlight is bright, so the highlighted text below switches to the dark background
        // colour.
        setColour (juce::PopupMenu::highlightedBackgroundColourId, amber);
        setColour (juce::PopupMenu::highlightedTextColourId, background);
        setColour (juce::TooltipWindow::backgroundColourId, surface);
        setColour (juce::TooltipWindow::textColourId, ink);
        setColour (juce::AlertWindow::backgroundColourId, surface);
        setColour (juce::AlertWindow::textColourId, ink);
        setColour (juce::AlertWindow::outlineColourId, outline);
        setColour (juce::TextEditor::backgroundColourId, well);
        setColour (juce::TextEditor::textColourId, ink);
        setColour (juce::TextEditor::outlineColourId, outline);
        setColour (juce::TextEditor::focusedOutlineColourId, amber);
        setColour (juce::TextButton::buttonColourId, surface);
        setColour (juce::TextButton::textColourOffId, ink);
    }

    LookAndFeel::~LookAndFeel()
    {
        sansSemiBold = nullptr;
        monoMedium = nullptr;
        monoRegular = nullptr;
    }

    //==============================================================================
    LookAndFeel::RotaryGeometry LookAndFeel::rotaryGeometry (float x, float y, float width, float height) noexcept
    {
        // A 60 x 60 box at the origin gives w = h = 54, centre (30, 30), radius 27, track width
        // 3.24, arc radius 25.38, disc radius about 22.46 and text height about 12.36.
        RotaryGeometry geo;
        const auto w = std::max (width - 6.0f, 0.0f);
        const auto h = std::max (height - 6.0f, 0.0f);
        geo.cx = x + 3.0f + w / 2.0f;
        geo.cy = y + 3.0f + h / 2.0f;
        geo.radius = std::min (w, h) / 2.0f;
        // The 2.2 floor takes over below a radius of about 18.3. With it the arc radius is
        // positive only above a radius of 1.1, and the disc radius only above 3.08, a box side of
        // 12.16.
        geo.trackWidth = std::max (0.12f * geo.radius, 2.2f);
        geo.arcRadius = geo.radius - geo.trackWidth / 2.0f;
        // The track's inner edge lies half a track width inside arcRadius, so 0.9 leaves a gap of
        // 0.4 track widths around the disc.
        geo.discRadius = geo.arcRadius - 0.9f * geo.trackWidth;
        // The clamp yields 9 even for a negative disc radius, so the text height cannot tell
        // whether the disc fits.
        geo.textHeight = juce::jlimit (9.0f, 13.0f, 0.55f * geo.discRadius);
        return geo;
    }

    void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
    {
        const auto geo = rotaryGeometry ((float) x, (float) y, (float) width, (float) height);

        // In a box too small for the track the radii turn negative and JUCE would
        // draw mirrored shapes: leave out whatever does not fit.
        if (geo.arcRadius > 0.0f)
        {
            const juce::PathStrokeType stroke (geo.trackWidth, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded);

            juce::Path trackArc;
            trackArc.addCentredArc (geo.cx, geo.cy, geo.arcRadius, geo.arcRadius, 0.0f, rotaryStartAngle,
                                    rotaryEndAngle, true);
            g.setColour (palette::track);
            g.strokePath (trackArc, stroke);

            // Linear from the start angle: position 0.25 between 1.2 pi and 2.8 pi ends the arc at
            // 1.6 pi.
            const auto valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
            juce::Path valueArc;
            valueArc.addCentredArc (geo.cx, geo.cy, geo.arcRadius, geo.arcRadius, 0.0f, rotaryStartAngle, valueAngle,
                                    true);
            // With false the lookup skips parent components: the slider's own colour, else its
            // look-and-feel's.
            g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId, false));
            g.strokePath (valueArc, stroke);
        }

        const auto k = geo.discRadius;

        // Leaving here also drops the value text, which is laid out inside the disc.
        if (k <= 0.0f)
            return;

        const juce::Rectangle<float> disc (geo.cx - k, geo.cy - k, 2.0f * k, 2.0f * k);
        // A radial gradient centred up and left of the middle. Its radius, about 1.64 k, equals
        // the centre's offset of 0.64 k plus k, so the dark end falls on the farthest point of the
        // rim.
        g.setGradientFill (juce::ColourGradient (palette::barTop.brighter (0.12f), geo.cx - 0.4f * k, geo.cy - 0.5f * k,
                                                 palette::knobFace.darker (0.25f), geo.cx + 0.6f * k, geo.cy + 0.8f * k,
                                                 true));
        g.fillEllipse (disc);
        g.setColour (palette::knobRim);
        g.drawEllipse (disc, 1.0f);

        g.setColour (palette::ink);
        g.setFont (text::makeFont (monoRegular, geo.textHeight));
        g.drawText (slider.getTextFromValue (slider.getValue()), disc, juce::Justification::centred, true);
    }

    //==============================================================================
    void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                        bool shouldDrawButtonAsHighlighted, bool /*shouldDrawButtonAsDown*/)
    {
        const auto local = button.getLocalBounds().toFloat();
        // The half-pixel inset keeps the 1-pixel outline inside the bounds: at 40 pixels wide the
        // rectangle runs from 0.5 to 39.5 and its stroke covers 0 to 40.
        const juce::Rectangle<float> b (0.5f, 0.5f, std::max (local.getWidth() - 1.0f, 0.0f),
                                        std::max (local.getHeight() - 1.0f, 0.0f));
        const auto corner = b.getHeight() / 2.0f;

        const auto on = button.getToggleState();
        const auto onColour = button.findColour (juce::TextButton::buttonOnColourId, false);

        g.setColour (on ? onColour : palette::surface);
        g.fillRoundedRectangle (b, corner);

        // When on, the outline matches the fill, so hovering shows only in the off state.
        g.setColour (on ? onColour : (shouldDrawButtonAsHighlighted ? palette::inkDim : palette::outline));
        g.drawRoundedRectangle (b, corner, 1.0f);

        // A 14-pixel-high button gives 0.62 x 13 = 8.06; from about 17.1 pixels the cap of 10
        // applies. A height of 1 or less gives 0 and no caption.
        const auto textHeight = std::min (0.62f * b.getHeight(), 10.0f);

        if (textHeight <= 0.0f)
            return;

        g.setColour (on ? palette::background : palette::inkDim);
        g.setFont (text::makeFont (monoMedium, textHeight));
        g.drawText (button.getButtonText(), b, juce::Justification::centred, true);
    }

    //==============================================================================
    void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                    juce::ComboBox& box)
    {
        const auto w = (float) width, h = (float) height;
        const juce::Rectangle<float> b (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f));
        const auto corner = b.getHeight() / 2.0f;

        g.setColour (palette::surface);
        g.fillRoundedRectangle (b, corner);
        // True counts child components too: the text label covers much of the box, and without it
        // the hover outline would vanish over the text.
        g.setColour (box.isMouseOver (true) ? palette::inkDim : palette::outline);
        g.drawRoundedRectangle (b, corner, 1.0f);

        juce::Path chevron;
        // The chevron spans w - 14 to w - 8; positionComboBoxText ends the label at its left end.
        chevron.startNewSubPath (w - 14.0f, h / 2.0f - 1.6f);
        chevron.lineTo (w - 11.0f, h / 2.0f + 1.9f);
        chevron.lineTo (w - 8.0f, h / 2.0f - 1.6f);
        g.setColour (palette::inkDim);
        g.strokePath (chevron,
                      juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&) { return text::makeFont (monoRegular, 9.5f); }

    void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        // Left margin 8 plus width w - 22 ends at w - 14: a 100-pixel box has its label from 8 to
        // 86, where the chevron starts. Change these numbers together with the chevron's.
        label.setBounds (8, 0, std::max (box.getWidth() - 22, 0), box.getHeight());
        // getLabelFont reads its height back from the label, so the size has to be set here.
        label.setFont (getComboBoxFont (box));
    }

    juce::Font LookAndFeel::getLabelFont (juce::Label& label)
    {
        // Keeps the label's height alone; its own typeface, style and kerning are replaced.
        return text::makeFont (monoRegular, label.getFont().getHeight());
    }

}   // namespace vensa
