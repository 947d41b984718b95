/*
 * Renders the beam section's controls into images and judges them by their pixels: peak brightness
 * for captions and lamps, pixel equality for parts that move or stay put. The trigger mode's
 * rounding and the choice of parts for a clip are checked by return value instead. Tests that go
 * through the panel set a parameter first and paint afterwards. Coordinates are written in design
 * units and scaled just before pixels are read; brightestIn takes design units while sameIn takes
 * device pixels, so a box passed to the wrong one probes the wrong place.
 */
#include "EditorPanelTestSupport.h"

#include "editor/sections/BeamSection.h"

#include <cmath>
#include <limits>

namespace
{
    using paneltest::setPlain;

    constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Design units: x 12 to 310 and y 341 to 439. The boxes probed in the clipped panel paints
    // below lie inside it.
    const juce::Rectangle<int> sectionClip { 12, 341, 298, 98 };

    int maxChannel (juce::Colour c) { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()); }

    /** The largest channel value of any device pixel whose centre lies in box (design units). */
    int brightestIn (const juce::Image& image, juce::Rectangle<float> box, float scale)
    {
        int best = 0;

        // The first row is the first whose centre is at or past the top edge, and the far edge is
        // exclusive. With a left edge of 163.5 at scale 1, ceil (163.0) gives column 163, whose
        // centre 163.5 counts; a right edge of 190 ends at column 189.
        for (int y = (int) std::ceil (box.getY() * scale - 0.5f); (float) y + 0.5f < box.getBottom() * scale; ++y)
            for (int x = (int) std::ceil (box.getX() * scale - 0.5f); (float) x + 0.5f < box.getRight() * scale; ++x)
                best = juce::jmax (best, maxChannel (image.getPixelAt (x, y)));

        return best;
    }

    // deviceBox is in device pixels, so callers multiply by the scale themselves. An empty box
    // compares equal, and so do places outside both images, where JUCE returns transparent black.
    bool sameIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> deviceBox)
    {
        for (int y = deviceBox.getY(); y < deviceBox.getBottom(); ++y)
            for (int x = deviceBox.getX(); x < deviceBox.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** The trigger mode as the raw value the panel reads, written past the
        parameter so that values a choice parameter never holds get through. */
    void setRawTrigger (KelvaProcessor& processor, float raw)
    {
        processor.presetState.getRawParameterValue ("beamTrig")->store (raw);
    }

    // rig comes first because members are initialised in the order they are declared, and the two
    // references are bound by dereferencing it. GoogleTest builds a new fixture for each test, so
    // parameter changes and rendered layers do not carry over.
    struct EditorBeamSectionTest : ::testing::Test
    {
        paneltest::PanelRig rig;
        KelvaProcessor& processor = *rig.processor;
        KelvaPanel& panel = *rig.panel;
    };

    juce::Image paintLamp (float lit, float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, (int) (180 * scale), (int) (380 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        kelva_ui::drawIndicatorLamp (g, { 150.3f, 355.5f }, 3.6f, lit, juce::Colour (0xff7cc4f0));
        return image;
    }

    bool identical (const juce::Image& a, const juce::Image& b) { return sameIn (a, b, a.getBounds()); }
}

//==============================================================================
TEST (EditorBeamTriggerMode, RoundsHalvesUpAfterLimitingAndReadsNaNAsFree)
{
    // 0.5 and 1.5 must both go up, to 1 and 2; rounding ties to even would send 0.5 to 0. The
    // infinities must end at the limits, 2 and 0, and NaN needs a result of its own since it
    // compares false with both limits.
    const struct
    {
        float raw;
        int mode;
    } cases[] {
        { 0.0f, 0 },  { 1.0f, 1 }, { 2.0f, 2 }, { 0.49f, 0 }, { 0.5f, 1 },     { 1.5f, 2 },
        { -3.0f, 0 }, { 7.0f, 2 }, { inf, 2 },  { -inf, 0 },  { nanValue, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (beam_section::triggerMode (c.raw), c.mode) << c.raw;
}

TEST (EditorBeamSectionRegions, ClipOnTheFaderRunsOnlyThePartsWhoseGrownRegionsItMeets)
{
    const struct
    {
        juce::Rectangle<int> clip;
        std::array<bool, 8> parts;
    } cases[] {
        // SENS, and the INT/EXT switch whose grown region reaches x 294; RATE's ends at 278, exclusive.
        { { 278, 364, 20, 72 }, { false, false, false, false, true, false, false, true } },
        { { 0, 0, 495, 457 }, { true, true, true, true, true, true, true, true } },
        { { 0, 0, 495, 330 }, { false, false, false, false, false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 495, 457, true);
        juce::Graphics g (image);
        // The clip is set before the call because the parts are worked out from the Graphics
        // itself.
        g.reduceClipRegion (c.clip);
        EXPECT_EQ (beam_section::visibleParts (g), c.parts) << c.clip.toString();
    }
}

TEST_F (EditorBeamSectionTest, PaintOfTheFaderAloneLeavesTheDisplayLayersUnrendered)
{
    // Takes the fader clip of the previous test through a whole panel paint; the rig is new, so no
    // earlier test can have filled a layer.
    paneltest::paintPanel (panel, 1.0f, { 278, 364, 20, 72 });

    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE (panel.layers[i].image.isNull()) << i;
}

//==============================================================================
TEST_F (EditorBeamSectionTest, SelectorLightsTheLabelAndPlacesTheThumbOfThePaintedMode)
{
    const struct
    {
        float raw;
        int mode;
    } cases[] { { 0.0f, 0 }, { 1.0f, 1 }, { 2.0f, 2 }, { 1.5f, 2 }, { nanValue, 0 } };
    const float thumbTops[] { 3.5f, 21.9f, 40.3f };

    for (const auto scale : { 1.0f, 2.0f })
    {
        std::array<juce::Image, 3> byMode;

        for (int m = 0; m < 3; ++m)
        {
            setRawTrigger (processor, (float) m);
            byMode[(size_t) m] = paneltest::paintPanel (panel, scale, sectionClip);
        }

        for (const auto& c : cases)
        {
            setRawTrigger (processor, c.raw);
            const auto image = paneltest::paintPanel (panel, scale, sectionClip);

            for (int i = 0; i < 3; ++i)
            {
                // Baselines fall at 385.1, 403.5 and 421.9. Each label box runs from 8 above to 2
                // below its baseline, 10 units on a pitch of 18.4, so the boxes do not overlap.
                const auto baseline = 368.0f + 17.1f + 18.4f * (float) i;
                const auto label = brightestIn (image, { 163.5f, baseline - 8.0f, 26.5f, 10.0f }, scale);

                if (i == c.mode)
                    EXPECT_GE (label, 0xc8) << c.raw << " label " << i << " at " << scale;
                else
                    EXPECT_LE (label, 0x66) << c.raw << " label " << i << " at " << scale;

                // The thumb's probe matches the image with the thumb there, and differs where it is not.
                const auto probe =
                    juce::Point<int> ((int) (150.3f * scale), (int) ((368.0f + thumbTops[i] + 10.0f) * scale));
                const auto here = image.getPixelAt (probe.x, probe.y);
                // A reference whose thumb is at another stop is needed: mode 1's for the first
                // stop, mode 0's for the others. With mode 2 painted, the probe at stop 1 equals
                // mode 0's pixel and only the probe at stop 2 differs.
                const auto elsewhere = byMode[(size_t) (i == 0 ? 1 : 0)].getPixelAt (probe.x, probe.y);
                EXPECT_EQ (i == c.mode, here != elsewhere) << c.raw << " thumb " << i << " at " << scale;
            }
        }
    }
}

TEST_F (EditorBeamSectionTest, ModeSelectsAndDimsTheRateOrDivisionKnob)
{
    const juce::Rectangle<float> captionBox { 232.0f, 424.0f, 36.0f, 8.0f };
    std::array<juce::Image, 3> images;

    for (int m = 0; m < 3; ++m)
    {
        setPlain (processor, "beamTrig", (float) m);
        images[(size_t) m] = paneltest::paintPanel (panel, 2.0f, sectionClip);
    }

    // FREE and HIT show RATE, SYNC shows DIVISION; the caption is dimmed only in HIT.
    const auto captionDevice = (captionBox * 2.0f).getSmallestIntegerContainer();
    EXPECT_FALSE (sameIn (images[0], images[1], captionDevice));
    // FREE and HIT show the same word, so their peaks can be compared directly; the margin of 30
    // keeps small rendering differences from counting as dimming.
    EXPECT_GT (brightestIn (images[0], captionBox, 2.0f), brightestIn (images[2], captionBox, 2.0f) + 30);
}

//==============================================================================
TEST (EditorBeamIndicatorLamp, LitCoreGlowAndClampedAmounts)
{
    const auto off = paintLamp (0.0f);
    const auto on = paintLamp (1.0f);

    const auto centre = on.getPixelAt (150, 355);
    EXPECT_EQ (centre.getAlpha(), 255);
    EXPECT_GE (centre.getRed(), 220);
    EXPECT_GE (centre.getGreen(), 240);
    EXPECT_GE (centre.getBlue(), 248);

    const auto dark = off.getPixelAt (150, 355);
    EXPECT_LT (dark.getRed(), 0x30);
    EXPECT_LT (dark.getGreen(), 0x30);
    EXPECT_LT (dark.getBlue(), 0x30);

    // Inside the glow, outside the core.
    const auto glowX = (int) (150.3f + 1.6f * 3.6f);
    // 150.3 + 5.76 truncates to column 156, whose centre is 6.2 units from the lamp's, well past
    // 3.6.
    EXPECT_GT (on.getPixelAt (glowX, 355).getAlpha(), off.getPixelAt (glowX, 355).getAlpha());

    for (const auto lit : { 0.0005f, 0.001f, -1.0f, nanValue })
        EXPECT_TRUE (identical (paintLamp (lit), off)) << lit;

    EXPECT_TRUE (identical (paintLamp (2.0f), on));
    EXPECT_TRUE (identical (paintLamp (inf), on));
}

TEST_F (EditorBeamSectionTest, PressedSourceButtonSinksButItsCaptionStays)
{
    const auto paintSource = [this] (bool pressed)
    {
        juce::Image image (juce::Image::ARGB, 2 * 240, 2 * 372, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        // The opaque background gives a known floor: its largest channel is 0x24, so the caption
        // check below at 0x60 can only be met by something drawn over it.
        g.fillAll (juce::Colour (0xff202224));
        beam_section::paintSource (panel, g, pressed);
        return image;
    };

    for (const auto on : { 0.0f, 1.0f })
    {
        setPlain (processor, "beamSourceAudio", on);
        const auto released = paintSource (false);
        const auto pressed = paintSource (true);

        EXPECT_TRUE (sameIn (released, pressed, { 2 * 163, 2 * 350, 2 * 62, 2 * 11 })) << on;
        EXPECT_FALSE (sameIn (released, pressed, { 2 * 142, 2 * 347, 2 * 17, 2 * 18 })) << on;
        EXPECT_GT (brightestIn (released, { 163.3f, 350.5f, 61.0f, 10.0f }, 2.0f), 0x60) << on;
    }

    // The lamp lights with the audio source.
    setPlain (processor, "beamSourceAudio", 1.0f);
    const auto lit = brightestIn (paintSource (false), { 149.0f, 354.0f, 3.0f, 3.0f }, 2.0f);
    setPlain (processor, "beamSourceAudio", 0.0f);
    EXPECT_GT (lit, brightestIn (paintSource (false), { 149.0f, 354.0f, 3.0f, 3.0f }, 2.0f) + 100);
}

//==============================================================================
TEST (EditorBeamSourceSwitch, CaptionsLightOnlyInHitModeWithOrWithoutTheLever)
{
    // The two boxes mirror each other about x 229, the middle of the slot box below, and stay
    // clear of that slot at 211 to 247, so the lever's pixels there cannot add to a caption's
    // brightness.
    const juce::Rectangle<float> intBox { 181.85f, 364.5f, 24.0f, 9.0f }, extBox { 252.15f, 364.5f, 24.0f, 9.0f };

    const PanelResourceLookup withoutLever = [] (const char* name)
    { return juce::String (name) == panel_resources::lever ? PanelResource {} : panel_resources::findEmbedded (name); };

    for (const auto hasLever : { true, false })
    {
        auto rig = hasLever ? paneltest::PanelRig() : paneltest::PanelRig (withoutLever);
        ASSERT_EQ (rig.panel->leverDrawable != nullptr, hasLever);

        const auto captions = [&] (float trig, float external)
        {
            setPlain (*rig.processor, "beamTrig", trig);
            setPlain (*rig.processor, "beamSource", external);
            const auto image = paneltest::paintPanel (*rig.panel, 2.0f, sectionClip);
            return std::pair { brightestIn (image, intBox, 2.0f), brightestIn (image, extBox, 2.0f) };
        };

        // The lever moves across the slot, which is only there with its drawing.
        const juce::Rectangle<int> slotDevice { 2 * 211, 2 * 363, 2 * 36, 2 * 12 };
        setPlain (*rig.processor, "beamSource", 0.0f);
        const auto atInt = paneltest::paintPanel (*rig.panel, 2.0f, sectionClip);
        setPlain (*rig.processor, "beamSource", 1.0f);
        EXPECT_EQ (sameIn (atInt, paneltest::paintPanel (*rig.panel, 2.0f, sectionClip), slotDevice), ! hasLever);

        const auto [hitInt, hitIntOther] = captions (2.0f, 0.0f);
        EXPECT_GT (hitInt, hitIntOther + 40) << hasLever;

        const auto [hitExtOther, hitExt] = captions (2.0f, 1.0f);
        EXPECT_GT (hitExt, hitExtOther + 40) << hasLever;

        for (const auto trig : { 0.0f, 1.0f })
            for (const auto external : { 0.0f, 1.0f })
            {
                const auto [a, b] = captions (trig, external);
                // hitInt from the HIT paint above serves as the lit level. b is held within 2 of
                // a, so the bound on a limits both: b stays below hitInt - 38.
                EXPECT_NEAR (a, b, 2) << hasLever << " " << trig << " " << external;
                EXPECT_LT (a, hitInt - 40) << hasLever;   // dimmed, yet drawn
            }
    }
}
