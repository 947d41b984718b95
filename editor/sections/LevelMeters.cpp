/*
 * Draws a stereo LED meter in two passes that share one design frame: the housing with its scale,
 * and the segments with peak markers and clip LED. frameTransform maps the frame to the target
 * rectangle, so the coordinates below are frame units. Thresholds and segment positions come from
 * a grid built once, and scaleY places both scale marks and peak markers, so its constants have to
 * stay in step with the grid's.
 */
#include "editor/sections/LevelMeters.h"

#include "lookandfeel/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float frameWidth = 16.8f;
    constexpr float frameHeight = 59.0f;

    constexpr float segmentWidth = 5.35f;
    constexpr float segmentHeight = 2.1422224f;
    // One pitch is 10/3 dB on the scale: 54.4 / 60 * 10/3 = 3.0222. The 18 segments therefore fill
    // the 54.4 units from -60 to 0 dBFS exactly, and changing the step, the pitch or the count
    // alone would pull them away from the marks.
    constexpr float segmentPitch = 3.0222222f;
    constexpr float segmentStepDb = 3.3333333f;
    constexpr std::array<float, 2> columnX { -5.9f, 0.55f };

    constexpr float peakFloor = 0.001f;

    /** Thresholds, top edges and warm flags, made once. The thresholds are
        floats like the levels they are compared with, so that the timer's
        floor of 0.001 still lights the bottom segment. */
    struct SegmentGrid
    {
        SegmentGrid()
        {
            for (int i = 0; i < level_meters::numSegments; ++i)
            {
                const auto dB = -60.0f + (float) i * segmentStepDb;
                threshold[(size_t) i] = (float) std::pow (10.0, (double) dB / 20.0);
                // Segment i sits in a cell that begins at scaleY of its own dB value and rises one
                // pitch. The 0.44 is half the gap between segments (3.0222 - 2.1422 = 0.88), which
                // centres it in the cell: segment 0 has its top at 54.62, segment 17 at 3.24.
                top[(size_t) i] = 57.2f - (float) (i + 1) * segmentPitch + 0.44f;
                // Only segment 17, at -3.33 dB, is warm; segment 16 is at -6.67 dB. The limit lies
                // slightly below -3.33 so that float rounding cannot change the outcome.
                warm[(size_t) i] = dB > -3.34f;
            }
        }

        std::array<float, level_meters::numSegments> threshold {}, top {};
        std::array<bool, level_meters::numSegments> warm {};
    };

    // Built on the first call, and constant afterwards.
    const SegmentGrid& grid()
    {
        static const SegmentGrid g;
        return g;
    }

    // Clamps instead of failing: -1 reads segment 0 and 20 reads segment 17.
    size_t segmentIndex (int i) noexcept { return (size_t) std::clamp (i, 0, level_meters::numSegments - 1); }

    // Scales first, then moves x = 0 to the rectangle's centre line and y = 0 to its top. A
    // rectangle 33.6 by 118 gives a factor of 2 both ways. Parts with negative y, such as the clip
    // LED and "dBFS", end up above the rectangle, and the scale beside it, so the drawing needs
    // room outside.
    juce::AffineTransform frameTransform (juce::Rectangle<float> r) noexcept
    {
        return juce::AffineTransform::scale (r.getWidth() / frameWidth, r.getHeight() / frameHeight)
            .translated (r.getX() + r.getWidth() / 2.0f, r.getY());
    }

    void drawUnlitSegment (juce::Graphics& g, float x, float y, bool warm)
    {
        g.setColour (warm ? vensa::palette::meterWarmUnlit : vensa::palette::meterUnlit);
        g.fillRoundedRectangle (x, y, segmentWidth, segmentHeight, 0.2f);

        // a hairline of light along the segment's top
        g.setColour (juce::Colours::white.withAlpha (0.035f));
        g.fillRect (x, y, segmentWidth, 0.25f);
    }

    void drawLitSegment (juce::Graphics& g, float x, float y, juce::Colour s)
    {
        // The halo reaches 0.38 beyond the segment on every side, less than the 0.88 gap, so it
        // does not touch the neighbour above or below.
        g.setColour (s.withAlpha (0.09f));
        g.fillRoundedRectangle (x - 0.38f, y - 0.38f, 6.11f, 2.9022224f, 0.5f);

        juce::ColourGradient body (s.darker (0.19f), x, y, s.brighter (0.13f), x, y + segmentHeight, false);
        body.addColour (0.4, s.interpolatedWith (juce::Colours::white, 0.35f));
        g.setGradientFill (body);
        g.fillRoundedRectangle (x, y, segmentWidth, segmentHeight, 0.2f);

        g.setColour (s.interpolatedWith (juce::Colours::white, 0.65f).withAlpha (0.65f));
        g.fillRect (x + 0.35f, y + 0.7497779f, 4.65f, 0.27f);
    }

    // Both passes use this one shape, so the lit LED covers the unlit one exactly.
    void drawClipLed (juce::Graphics& g, juce::Colour c)
    {
        g.setColour (c);
        g.fillRoundedRectangle (-3.0f, -3.4f, 6.0f, 1.4f, 0.45f);
    }
}

namespace level_meters
{
    float segmentThreshold (int i) noexcept { return grid().threshold[segmentIndex (i)]; }
    float segmentTop (int i) noexcept { return grid().top[segmentIndex (i)]; }

    // Linear in dB: -12 dB gives (1 - 0.8) * 54.4 + 2.8 = 13.68. Levels above 0 or below -60 dB
    // stay at the ends of the scale.
    float scaleY (float dB) noexcept { return (1.0f - juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f)) * 54.4f + 2.8f; }
}

//==============================================================================
void kelva_ui::drawMeterHousingAndScale (juce::Graphics& g, juce::Rectangle<float> r, bool scaleOnRight,
                                         const juce::Font& font)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (frameTransform (r));

    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRoundedRectangle (-8.85f, -0.05f, 18.1f, 60.3f, 1.6f);

    g.setGradientFill (juce::ColourGradient (vensa::palette::meterHousingTop, -8.4f, 0.0f,
                                             vensa::palette::meterHousingBottom, 8.4f, 59.0f, false));
    g.fillRoundedRectangle (-8.4f, 0.0f, 16.8f, 59.0f, 1.3f);

    g.setColour (vensa::palette::meterWell);
    g.fillRoundedRectangle (-7.8f, 0.6f, 15.6f, 57.8f, 1.0f);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRoundedRectangle (-7.8f, 0.6f, 15.6f, 1.9f, 0.7f);

    drawClipLed (g, vensa::palette::meterClipUnlit);

    const auto sx = scaleOnRight ? 10.0f : -10.0f;
    const auto labelFont = font.withHeight (5.9f);

    for (const int dB : { 0, -6, -12, -24, -36, -48, -60 })
    {
        const auto y = level_meters::scaleY ((float) dB);
        // Both tick lines run 2.2 units to the right from xs, so on the left side xs starts
        // further out and the tick ends at -10, mirroring the right side.
        const auto xs = scaleOnRight ? sx : sx - 2.2f;

        // a groove with a lit lower edge
        g.setColour (juce::Colours::black.withAlpha (0.65f));
        g.drawLine (xs, y - 0.15f, xs + 2.2f, y - 0.15f, 0.5f);
        g.setColour (vensa::palette::meterTick);
        g.drawLine (xs, y + 0.25f, xs + 2.2f, y + 0.25f, 0.3f);

        g.setFont (labelFont);
        g.setColour (dB == 0 ? vensa::palette::meterScaleZero : vensa::palette::meterScaleText);

        if (scaleOnRight)
            g.drawText (juce::String (dB), juce::Rectangle<float> (sx + 3.4f, y - 3.6f, 17.0f, 7.2f),
                        juce::Justification::centredLeft, true);
        else
            g.drawText (juce::String (dB), juce::Rectangle<float> (sx - 20.4f, y - 3.6f, 17.0f, 7.2f),
                        juce::Justification::centredRight, true);
    }

    g.setFont (font.withHeight (5.3f));
    g.setColour (vensa::palette::meterUnitText);
    g.drawText ("dBFS", juce::Rectangle<float> (scaleOnRight ? sx + 2.5f : sx - 21.5f, -7.2f, 20.0f, 7.0f),
                juce::Justification::centred, true);
}

void kelva_ui::drawMeterLeds (juce::Graphics& g, juce::Rectangle<float> r, const std::array<MeterState, 2>& m,
                              juce::Colour c, int mode)
{
    // Modes 0 and 1 split the picture without overlap, so drawing 0 and then 1 gives the parts of
    // the combined mode. Lit segments go over the unlit ones, and the order must stay that way.
    const auto& segments = grid();

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (frameTransform (r));

    for (size_t k = 0; k < 2; ++k)
    {
        const auto x = columnX[k];
        const auto level = m[k].level;
        const auto peak = m[k].peak;

        for (size_t i = 0; i < (size_t) level_meters::numSegments; ++i)
        {
            const auto y = segments.top[i];

            if (mode != 1)
                drawUnlitSegment (g, x, y, segments.warm[i]);

            // a NaN level fails every comparison and lights nothing
            if (mode != 0 && level >= segments.threshold[i])
                drawLitSegment (g, x, y, segments.warm[i] ? vensa::palette::meterWarmLit : c);
        }

        // Also keeps zero, negative and NaN peaks away from the logarithm; such a channel shows no
        // marker.
        if (mode != 0 && peak >= peakFloor)
        {
            // an infinite peak clamps to the top of the scale
            const auto peakDb = std::max (20.0f * std::log10 (peak), -60.0f);
            const auto py = level_meters::scaleY (peakDb);

            g.setColour (c.withAlpha (0.15f));
            g.fillRoundedRectangle (x - 0.4f, py - 0.6f, 6.15f, 1.2f, 0.3f);

            // Full scale itself counts as over: a peak of 1.0 is 0 dB and takes the over colour.
            g.setColour (peakDb >= 0.0f ? vensa::palette::meterOverPeak : vensa::palette::meterPeak);
            g.fillRect (x, py - 0.19f, segmentWidth, 0.38f);
        }
    }

    // One channel with hold time left is enough to light the shared LED.
    if (mode != 0 && (m[0].clipHold > 0.0f || m[1].clipHold > 0.0f))
    {
        g.setColour (vensa::palette::meterClipGlow.withAlpha (0.18f));
        g.fillRoundedRectangle (-3.65f, -4.05f, 7.3f, 2.7f, 0.7f);
        drawClipLed (g, vensa::palette::meterClipLit);
    }
}
