/*
 * Paints the two-way switch with flat-coloured or empty artwork, so that its parts can be told
 * apart by colour alone. The first test measures the bounding boxes of the cap and the lever at
 * both ends of the travel and compares them with the expected layout in panel units. The second
 * leaves the artwork blank and counts coloured pixels in the two caption boxes. No panel or
 * processor is involved: everything the painter needs is passed in as arguments.
 */
#include "unit/editor/EditorControlPaintersTestSupport.h"

using namespace painterstest;

//==============================================================================
// The switch, with a lever and cap that are easy to find.

TEST (EditorControlPaintersSwitch, LeverAndCapFollowTheLeftAmount)
{
    juce::DrawablePath lever;
    {
        juce::Path p;
        // Scaled by u = 0.79915, this rectangle becomes 37.4 x 11.987 units, exactly the slot size
        // expected below.
        p.addRectangle (0.0f, 0.0f, 46.8f, 15.0f);
        lever.setPath (p);
        lever.setFill (juce::Colours::green);
    }

    juce::Image cap (juce::Image::ARGB, 64, 36, true);
    cap.clear (cap.getBounds(), juce::Colours::blue);

    const juce::Rectangle<float> area { 190.0f, 300.0f, 90.0f, 30.0f };

    // The SLOPE switch's placement in panel coordinates.
    struct Case
    {
        float leftAmount;
        float capX;
        float leverX;
    };
    // Amount 1 is the left position. Cap and lever shift by the same distance: 236.719 - 219.058 =
    // 17.661, so the lever starts at 199.639 instead of 217.3.
    const Case cases[] = { { 1.0f, 219.058f, 217.3f - 17.661f }, { 0.0f, 236.719f, 217.3f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.leftAmount);

        const Canvas canvas (area, 4.0f, juce::Colours::black,
                             [&] (juce::Graphics& g)
                             {
                                 // The switch is painted at its own origin and moved into place
                                 // here, which lets the expectations below use panel coordinates.
                                 g.addTransform (juce::AffineTransform::translation (202.0f, 304.0f));
                                 kelva_ui::drawTwoWaySwitch (g, { 0, 0, 68, 22 }, lever, cap, c.leftAmount,
                                                             c.leftAmount > 0.5f, "12", "24", juce::Font (10.0f),
                                                             juce::Colours::white, juce::Colours::grey);
                             });

        // The cap is clipped 0.25 u inside L (u = 0.79915): L.y 310.445, L.w 16.143, L.h 9.110.
        const auto inset = 0.25f * 0.79915f;

        juce::Rectangle<int> blue, green;
        for (int y = 0; y < canvas.image.getHeight(); ++y)
            for (int x = 0; x < canvas.image.getWidth(); ++x)
            {
                const auto p = canvas.image.getPixelAt (x, y);
                const juce::Rectangle<int> one (x, y, 1, 1);

                // Each threshold is about half the full colour: blue is 255, while
                // juce::Colours::green is only 128, hence 64 for the lever. An edge pixel
                // therefore counts once it is roughly half covered. The white and grey captions
                // are ruled out by their red.
                if (p.getBlue() > 128 && p.getRed() < 64 && p.getGreen() < 64)
                    blue = blue.isEmpty() ? one : blue.getUnion (one);
                if (p.getGreen() > 64 && p.getBlue() < 32 && p.getRed() < 32)
                    green = green.isEmpty() ? one : green.getUnion (one);
            }

        // Positions need the canvas origin added back; widths and heights only need dividing by
        // the scale.
        const auto toDesign = [&] (int v, float origin) { return origin + (float) v / canvas.s; };
        // With an inset of 0.2, the left position expects blue to start at 219.058 + 0.2 = 219.26
        // and to be 16.143 - 0.4 = 15.74 wide.
        EXPECT_NEAR (toDesign (blue.getX(), area.getX()), c.capX + inset, 0.3f);
        EXPECT_NEAR (toDesign (blue.getY(), area.getY()), 310.445f + inset, 0.3f);
        EXPECT_NEAR ((float) blue.getWidth() / canvas.s, 16.143f - 2 * inset, 0.5f);
        EXPECT_NEAR ((float) blue.getHeight() / canvas.s, 9.110f - 2 * inset, 0.5f);

        // The lever drawing fills the slot (sw 37.4, sh 11.987) shifted with the cap.
        EXPECT_NEAR (toDesign (green.getX(), area.getX()), c.leverX, 0.3f);
        EXPECT_NEAR ((float) green.getWidth() / canvas.s, 37.4f, 0.5f);
        EXPECT_NEAR ((float) green.getHeight() / canvas.s, 11.987f, 0.5f);
    }
}

TEST (EditorControlPaintersSwitch, OnlyTheSelectedCaptionGlows)
{
    juce::DrawablePath lever;   // empty: only the captions and the slot show
    // The last argument clears the image, so the cap is fully transparent and adds no colour to
    // the counts.
    juce::Image cap (juce::Image::ARGB, 64, 36, true);

    // A red lit colour glows amber (which has blue in it); the dim colour is pure green.
    const auto paintSwitch = [&] (bool leftSelected)
    {
        return Canvas ({ 0, 0, 68, 22 }, 4.0f, juce::Colours::black,
                       [&] (juce::Graphics& g)
                       {
                           kelva_ui::drawTwoWaySwitch (g, { 0, 0, 68, 22 }, lever, cap, leftSelected ? 1.0f : 0.0f,
                                                       leftSelected, "12", "24", juce::Font (10.0f), juce::Colours::red,
                                                       juce::Colours::lime);
                       });
    };

    struct Stats
    {
        int glowPixels = 0, litPixels = 0, dimPixels = 0;
    };
    const auto statsOf = [] (const Canvas& canvas, juce::Rectangle<float> box)
    {
        Stats s;
        for (int y = canvas.py (box.getY()); y < canvas.py (box.getBottom()); ++y)
            for (int x = canvas.px (box.getX()); x < canvas.px (box.getRight()); ++x)
            {
                const auto p = canvas.image.getPixelAt (x, y);
                // Neither red nor lime contains blue and the ground is black, so even the
                // slightest blue can only come from the glow.
                s.glowPixels += p.getBlue() > 0 ? 1 : 0;
                s.litPixels += p.getRed() > 200 && p.getGreen() < 60 ? 1 : 0;
                s.dimPixels += p.getGreen() > 200 && p.getRed() < 60 ? 1 : 0;
            }
        return s;
    };

    // Caption boxes of the 68 x 22 switch: left (0.8, 0, 11.3, 22), right (55.9, 0, 8.1, 22).
    const juce::Rectangle<float> leftBox { 0.8f, 0.0f, 11.3f, 22.0f }, rightBox { 55.9f, 0.0f, 8.1f, 22.0f };

    // Running both selections swaps the roles of the boxes, so a glow tied to one side would fail
    // in one of the two passes.
    for (const bool leftSelected : { true, false })
    {
        SCOPED_TRACE (leftSelected);
        const auto canvas = paintSwitch (leftSelected);
        const auto selected = statsOf (canvas, leftSelected ? leftBox : rightBox);
        const auto other = statsOf (canvas, leftSelected ? rightBox : leftBox);

        EXPECT_GT (selected.glowPixels, 20);
        EXPECT_GT (selected.litPixels, 10);
        // The selected caption must not be drawn in the dim colour as well, for example underneath
        // the lit one.
        EXPECT_EQ (selected.dimPixels, 0);

        // Zero is exact here: the unselected caption has no glow of its own, and the glow of the
        // selected one must not reach across the switch.
        EXPECT_EQ (other.glowPixels, 0);
        EXPECT_EQ (other.litPixels, 0);
        EXPECT_GT (other.dimPixels, 10);
    }
}
