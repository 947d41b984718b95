/*
 * Checks how the group delay display maps delays to heights, words its peak readout, caches its
 * layers and paints its curve, strike lamp and ruler. Table tests call the display functions
 * directly, while fixture tests paint a whole panel and read back pixels or layer keys. Tests that
 * need a chosen curve paint once first, so that the analysis has run for the current parameters,
 * then overwrite its delays and paint again. The painted image keeps the canvas origin, so a pixel
 * position is the canvas position times the scale.
 */
#include "EditorPanelTestSupport.h"

#include "editor/sections/GroupDelayDisplay.h"

#include <cmath>
#include <limits>

namespace gdd = group_delay_display;

namespace
{
    using paneltest::setPlain;

    constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    const juce::Rectangle<int> displayClip { 16, 367, 115, 53 };    // the editor's live rectangle
    const juce::Rectangle<int> wholeDisplay { 14, 365, 124, 74 };   // with the ruler

    // Unweighted channel sum from 0 to 765, so a margin of 60 in the tests below equals about 20
    // per channel.
    int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

    juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale)
    {
        return image.getPixelAt ((int) std::floor (x * scale), (int) std::floor (y * scale));
    }

    struct EditorGroupDelayDisplayTest : ::testing::Test
    {
        // The two references below point into the rig, so it has to be declared first: members are
        // initialised in declaration order.
        paneltest::PanelRig rig;
        KelvaProcessor& processor = *rig.processor;
        KelvaPanel& panel = *rig.panel;

        juce::Image paint (float scale, juce::Rectangle<int> clip = wholeDisplay)
        {
            return paneltest::paintPanel (panel, scale, clip);
        }

        // Addresses of the layers' pixel storage, used as identities: a layer rendered into a new
        // image gets another address, a reused one keeps it. A layer without an image gives null.
        std::array<const void*, 4> layerPixels() const
        {
            std::array<const void*, 4> pixels {};

            for (size_t i = 0; i < pixels.size(); ++i)
            {
                const auto& image = panel.layers[i].image;
                pixels[i] = image.isNull() ? nullptr : image.getPixelData();
            }

            return pixels;
        }

        /** Which of layers 0..3 the action made paint() render again. */
        template <typename Action>
        std::array<bool, 4> rerendersAfter (Action&& action, float scale = 1.0f)
        {
            // A layer that has no image yet would count as changed, so callers paint once
            // beforehand.
            const auto before = layerPixels();
            action();
            paint (scale, displayClip);
            const auto after = layerPixels();

            std::array<bool, 4> changed {};
            for (size_t i = 0; i < changed.size(); ++i)
                changed[i] = before[i] != after[i];

            return changed;
        }

        // The analysis recomputes only on a change of its key, so delays set
        // here stay until a parameter moves.
        void setDelays (std::initializer_list<std::pair<int, float>> entries)
        {
            // Clearing first makes the listed entries the whole curve, so a later call must repeat
            // an index to keep its value.
            panel.analysis.groupDelayMs.fill (0.0f);

            for (const auto& [index, ms] : entries)
                panel.analysis.groupDelayMs[(size_t) index] = ms;
        }
    };
}

//==============================================================================
TEST (EditorGroupDelayAxis, DelayToHeightIsLogCompressedAndLimited)
{
    // The half height is 12.5 units around 399.5. At 10 of 125 ms the curve has already climbed
    // 7.467 units, about 60 percent of it. Delays past 125 ms stop at the edge, whereas infinities
    // and NaN land on the zero line and not at a limit.
    const struct
    {
        float ms, y;
    } cases[] {
        { 0.0f, 399.5f },    { 10.0f, 392.0330f }, { -10.0f, 406.9670f }, { 125.0f, 387.0f }, { 200.0f, 387.0f },
        { -200.0f, 412.0f }, { nanValue, 399.5f }, { inf, 399.5f },       { -inf, 399.5f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (gdd::delayToY (c.ms), c.y, 1.0e-3f) << c.ms;
}

TEST (EditorGroupDelayReadout, TextFollowsThePeakWithOneDecimalOrTheScaleLimits)
{
    // The limit is tested on the unrounded value: 124.96 is still printed as a number, +125.0,
    // while 125.01 becomes >125. 12.25 is exact in binary, and the tie goes to 12.2. A small
    // negative peak keeps its sign.
    const struct
    {
        float peak;
        const char* text;
    } cases[] {
        { 0.0f, "+0.0 ms" },      { 12.34f, "+12.3 ms" }, { 12.25f, "+12.2 ms" },  { 125.0f, "+125.0 ms" },
        { 124.96f, "+125.0 ms" }, { 125.01f, ">125 ms" }, { -130.0f, "<-125 ms" }, { -0.04f, "-0.0 ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (gdd::readoutText (c.peak), c.text) << c.peak;
}

TEST (EditorGroupDelayReadout, PeakIsTheFirstLargestMagnitudeAndIgnoresNonFiniteValues)
{
    // Peaks keep their sign, and of two equal magnitudes the lower index wins: -5 at index 3 beats
    // +5 at index 7.
    const struct
    {
        std::vector<std::pair<int, float>> entries;
        float peak;
    } cases[] {
        { {}, 0.0f },
        { { { 3, -5.0f }, { 7, 5.0f } }, -5.0f },
        { { { 3, 5.0f }, { 7, -5.0f } }, 5.0f },
        { { { 0, 2.0f }, { 95, -2.5f } }, -2.5f },
        { { { 1, nanValue }, { 2, inf }, { 4, 1.5f }, { 5, -inf } }, 1.5f },
    };

    for (const auto& c : cases)
    {
        std::array<float, 96> delays {};
        for (const auto& [index, ms] : c.entries)
            delays[(size_t) index] = ms;

        const auto peak = gdd::peakDelay (delays);
        EXPECT_EQ (peak, c.peak);
        // Negative zero compares equal to 0.0f and would pass the line above, so the sign bit
        // needs its own check.
        EXPECT_FALSE (std::signbit (peak) && peak == 0.0f);
    }
}

//==============================================================================
TEST_F (EditorGroupDelayDisplayTest, LayersRenderAgainOnlyWhenTheirKeyOrTheScaleChanges)
{
    // The analysis has to run before the delays are replaced, or it would overwrite them. The
    // second paint then renders the readout for 3.1 ms and gives the comparisons below their
    // starting point.
    paint (1.0f, displayClip);
    setDelays ({ { 10, 3.1f } });
    paint (1.0f, displayClip);
    ASSERT_TRUE (panel.layers[0].image.isValid() && panel.layers[1].image.isValid() && panel.layers[2].image.isValid()
                 && panel.layers[3].image.isValid());

    using Changed = std::array<bool, 4>;

    EXPECT_EQ (rerendersAfter ([] {}), (Changed { false, false, false, false }));
    EXPECT_EQ (rerendersAfter ([this] { setDelays ({ { 10, 3.2f } }); }), (Changed { false, false, false, true }));
    // The curve gains two points but 3.2 ms stays its peak, so the readout text, and with it the
    // key of layer 3, is unchanged.
    EXPECT_EQ (rerendersAfter (
                   [this] {
                       setDelays ({ { 10, 3.2f }, { 40, -1.0f }, { 60, 2.0f } });
                   }),
               (Changed { false, false, false, false }));
    EXPECT_EQ (rerendersAfter ([this] { setPlain (processor, "bypass", 1.0f); }),
               (Changed { true, false, false, true }));
    EXPECT_EQ (rerendersAfter ([] {}, 2.0f), (Changed { true, true, true, true }));
}

TEST_F (EditorGroupDelayDisplayTest, LayerKeysComeFromBypassAndTheReadoutText)
{
    // With fan at 0 the curve is flat, which fixes the readout at +0.0 ms and makes the key
    // predictable.
    setPlain (processor, "fan", 0.0f);
    paint (1.0f, displayClip);

    EXPECT_EQ (panel.layers[0].key, 1u);
    // Doubling frees the lowest bit for the state: 1 while active, 0 while bypassed. The cast
    // comes first because the hash is signed and doubling it could overflow, whereas unsigned
    // arithmetic wraps.
    EXPECT_EQ (panel.layers[3].key, (std::uint64_t) juce::String ("+0.0 ms").hashCode64() * 2u + 1u);

    setPlain (processor, "bypass", 1.0f);
    paint (1.0f, displayClip);

    EXPECT_EQ (panel.layers[0].key, 2u);
    EXPECT_EQ (panel.layers[3].key, (std::uint64_t) juce::String ("+0.0 ms").hashCode64() * 2u);
}

TEST_F (EditorGroupDelayDisplayTest, NonFiniteDelaysPaintAsZeroAndLeaveTheReadoutFinite)
{
    setPlain (processor, "fan", 1.0f);
    paint (1.0f, displayClip);
    ASSERT_GT (panel.analysis.bend, 0.0f);   // the neon and filled path runs

    setDelays ({ { 0, nanValue }, { 10, inf }, { 20, -inf }, { 30, 4.0f } });
    paint (2.0f, displayClip);

    // The infinities would win on magnitude if they counted; 4 ms is the largest finite delay.
    EXPECT_EQ (panel.layers[3].key, CachedLayer::textKey ("+4.0 ms", true));
}

//==============================================================================
TEST_F (EditorGroupDelayDisplayTest, FlatCurveWithTheBendOffAndBandColoursWithItOn)
{
    constexpr float s = 4.0f;

    // Pixels in the plot columns whose red or green clearly exceeds their blue:
    // only the band gradient paints those (the screen and its texts are blue-grey).
    const auto warmPixels = [] (const juce::Image& image)
    {
        int count = 0;

        for (int y = (int) (387.0f * s); y < (int) (412.0f * s); ++y)
            for (int x = (int) (38.0f * s); x < (int) (122.0f * s); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                count +=
                    ((int) c.getRed() > (int) c.getBlue() + 40 || (int) c.getGreen() > (int) c.getBlue() + 40) ? 1 : 0;
            }

        return count;
    };

    setPlain (processor, "fan", 0.0f);
    const auto off = paint (s, displayClip);
    EXPECT_EQ (warmPixels (off), 0);

    // The zero line: muted grey over the dark screen, brighter than the rows either side.
    for (float x = 40.0f; x < 121.0f; x += 9.0f)
    {
        // 399.5 * 4 = 1598 is the row of zero delay; 1590 lies two canvas units above it, clear of
        // the line.
        const auto line = off.getPixelAt ((int) (x * s), 1598);
        const auto above = off.getPixelAt ((int) (x * s), 1590);
        EXPECT_GT (brightness (line), brightness (above) + 60) << x;
        EXPECT_LE (std::abs ((int) line.getRed() - (int) line.getBlue()), 30) << x;
    }

    setPlain (processor, "fan", 1.0f);
    setPlain (processor, "spread", 6.0f);
    EXPECT_GT (warmPixels (paint (s, displayClip)), 50);
}

TEST_F (EditorGroupDelayDisplayTest, StrikeLampFlashesWhiteAndFadesToMuted)
{
    constexpr float s = 4.0f;

    const auto paintWithFlash = [this] (float flash)
    {
        panel.strikeFlash = flash;
        return paint (s, displayClip);
    };

    // The four paints differ in the flash value alone, so differences between their pixels come
    // from the lamp.
    const auto dark = paintWithFlash (0.0f);
    const auto faint = paintWithFlash (0.01f);
    const auto fresh = paintWithFlash (1.0f);
    const auto broken = paintWithFlash (nanValue);

    const auto centreDark = pixelAt (dark, 27.5f, 378.5f, s);
    const auto centreFresh = pixelAt (fresh, 27.5f, 378.5f, s);

    // mutedColour at 0.35 over the screen stays well below it.
    EXPECT_LT (centreDark.getRed(), 0x70);
    EXPECT_GT (brightness (centreDark), brightness (pixelAt (dark, 33.0f, 378.5f, s)));

    EXPECT_GE (centreFresh.getRed(), 0xf0);
    EXPECT_GE (centreFresh.getGreen(), 0xf0);
    EXPECT_GE (centreFresh.getBlue(), 0xf0);

    // The halo only above 0.01.
    EXPECT_EQ (pixelAt (faint, 24.0f, 378.5f, s), pixelAt (dark, 24.0f, 378.5f, s));
    EXPECT_GT (brightness (pixelAt (fresh, 24.0f, 378.5f, s)), brightness (pixelAt (dark, 24.0f, 378.5f, s)) + 60);

    EXPECT_EQ (pixelAt (broken, 27.5f, 378.5f, s), centreDark);
}

TEST_F (EditorGroupDelayDisplayTest, RulerHasEngravedTicksAtTheDecadeSteps)
{
    constexpr float s = 4.0f;
    // The default clip is needed here: the ticks are read at y 421 and 423.3, below the 420 where
    // displayClip ends.
    const auto image = paint (s);

    // Three decades share 84 units, 28 each, with minor ticks at 2.5 and 5: 38 + 28 * log10 (2.5)
    // = 49.14 and 38 + 28 * log10 (5) = 57.57.
    const struct
    {
        float x;
        bool major;
    } ticks[] {
        { 38.0f, true },   { 49.14f, false }, { 57.57f, false },  { 66.0f, true },    { 77.14f, false },
        { 85.57f, false }, { 94.0f, true },   { 105.14f, false }, { 113.57f, false }, { 122.0f, true },
    };

    for (const auto& t : ticks)
    {
        // The surface 2.5 units left of the tick is the reference, so contrast is tested and not
        // an absolute colour. Doubling keeps the comparison in integers: the tick has to be less
        // than half as bright.
        const auto between = brightness (pixelAt (image, t.x - 2.5f, 421.0f, s));
        EXPECT_LT (brightness (pixelAt (image, t.x - 0.2f, 421.0f, s)) * 2, between) << t.x;

        // Only the major ticks reach below 422.6.
        const auto low = brightness (pixelAt (image, t.x - 0.2f, 423.3f, s));
        const auto lowBetween = brightness (pixelAt (image, t.x - 2.5f, 423.3f, s));

        // A major tick must still be under half the reference brightness here, a minor one above
        // three quarters of it, which leaves a clear gap between the two outcomes.
        if (t.major)
            EXPECT_LT (low * 2, lowBetween) << t.x;
        else
            EXPECT_GT (low * 4, lowBetween * 3) << t.x;
    }
}
