/*
 * Draws a knob by blitting a pre-rendered frame and stroking a layered glow arc over it. The frame
 * bank and two shadow images are function-local statics, all built by the first constructor call,
 * and atomic counters record each build. Painting and the public image-area query share one
 * geometry type, so a caller can tell exactly where the frame lands. The accent picks either a
 * fixed amber glow or layers derived from the accent itself.
 */
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/Palette.h"

#include <atomic>

namespace skin
{

    namespace
    {
        struct Counters
        {
            std::atomic<int> frameBank { 0 }, shadowProfile0 { 0 }, shadowProfile2 { 0 };
        };

        // A local static exists from its first use on, whatever the order in which other statics
        // are initialised. Relaxed access is enough because the counters are plain tallies and
        // publish no other data.
        Counters& counters() noexcept
        {
            static Counters c;
            return c;
        }

        juce::Image buildShadowImage (int profile, std::atomic<int>& counter)
        {
            auto image = veltrin::knob::renderShadowImage (profile, 0);
            // Counted only after rendering has returned. If it throws, the static in the caller
            // stays uninitialised and the next call tries again.
            counter.fetch_add (1, std::memory_order_relaxed);
            return image;
        }

        const juce::Image& profileZeroShadow()
        {
            static const juce::Image image = buildShadowImage (0, counters().shadowProfile0);
            return image;
        }

        const juce::Image& profileTwoShadow()
        {
            static const juce::Image image = buildShadowImage (2, counters().shadowProfile2);
            return image;
        }

        // A 3-pixel inset on every side; the knob is centred and sized by the shorter side.
        struct KnobGeometry
        {
            // A 50 x 40 box at the origin gives w = 44, h = 34, centre (25, 20) and r = 17. Boxes
            // under 6 px clamp to radius zero.
            KnobGeometry (int x, int y, int width, int height) noexcept
            {
                const auto w = (float) std::max (width - 6, 0);
                const auto h = (float) std::max (height - 6, 0);
                cx = (float) (x + 3) + w / 2.0f;
                cy = (float) (y + 3) + h / 2.0f;
                r = std::min (w, h) / 2.0f;
            }

            // A frame spans +-1.29 knob radii.
            juce::Rectangle<float> imageArea() const noexcept
            {
                // For r = 17 the side is 2 * 16.2 * 1.29, about 41.8 px. The floor of 1 keeps the
                // square from vanishing in tiny boxes.
                const float side = 2.0f * std::max (r - 0.8f, 1.0f) * 1.29f;
                return { cx - side / 2.0f, cy - side / 2.0f, side, side };
            }

            float cx = 0, cy = 0, r = 0;
        };
    }

    //==============================================================================
    GraphiteKnobLookAndFeel::GraphiteKnobLookAndFeel (juce::Colour accentToUse)
        : accent (accentToUse), frameBank (sharedFrameBank())
    {
        // The returned image is not needed; the call makes both shadows render now instead of at
        // their first use.
        shadowImage (false);
    }

    // Drops only this instance's share. The static in sharedFrameBank holds another, so the frames
    // outlive the last knob and are not rendered again for the next one.
    GraphiteKnobLookAndFeel::~GraphiteKnobLookAndFeel() { frameBank.reset(); }

    veltrin::knob::KnobParams GraphiteKnobLookAndFeel::knobParams() noexcept
    {
        veltrin::knob::KnobParams p;
        p.plainCap = 1;
        p.profile = 0;
        p.tiltDegrees = 0;
        // Has to stay equal to the 1.29 in KnobGeometry::imageArea; otherwise the knob inside the
        // frame no longer matches the radius used for the arc.
        p.extent = 1.29;
        p.castShadow = false;
        p.lobed = false;
        p.knurled = true;
        p.angle = 0;
        p.tintR = 0.87;
        p.tintG = 0.89;
        p.tintB = 0.83;
        p.tintA = 1;
        return p;
    }

    std::shared_ptr<veltrin::knob::FrameBank> GraphiteKnobLookAndFeel::makeFrameBank()
    {
        return std::make_shared<veltrin::knob::FrameBank> (knobParams(), frameSize, 0);
    }

    std::shared_ptr<veltrin::knob::FrameBank> GraphiteKnobLookAndFeel::sharedFrameBank()
    {
        // The lambda runs once per process; later calls only copy the shared pointer.
        static const auto bank = []
        {
            auto built = makeFrameBank();
            counters().frameBank.fetch_add (1, std::memory_order_relaxed);
            return built;
        }();

        return bank;
    }

    const juce::Image& GraphiteKnobLookAndFeel::shadowImage (bool profileTwo)
    {
        // Both are touched in this order, whichever is asked for.
        const auto& zero = profileZeroShadow();
        const auto& two = profileTwoShadow();
        return profileTwo ? two : zero;
    }

    GraphiteKnobLookAndFeel::BuildCounts GraphiteKnobLookAndFeel::buildCounts() noexcept
    {
        auto& c = counters();
        return { c.frameBank.load (std::memory_order_relaxed), c.shadowProfile0.load (std::memory_order_relaxed),
                 c.shadowProfile2.load (std::memory_order_relaxed) };
    }

    juce::Rectangle<float> GraphiteKnobLookAndFeel::knobImageArea (int x, int y, int width, int height) noexcept
    {
        return KnobGeometry (x, y, width, height).imageArea();
    }

    //==============================================================================
    void GraphiteKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                    juce::Slider&)
    {
        const KnobGeometry geometry (x, y, width, height);
        // The frame is chosen by this angle and not by the slider position, so knobs with
        // different rotary ranges can share one bank.
        const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

        {
            const juce::Graphics::ScopedSaveState state (g);
            // drawImage takes its opacity from the current colour, so a translucent colour left
            // over from earlier painting would fade the knob.
            g.setOpacity (1.0f);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

            const auto& frame = frameBank->frames[(size_t) veltrin::knob::frameIndexForAngle ((double) angle)];
            g.drawImage (frame, geometry.imageArea(), juce::RectanglePlacement::stretchToFit, false);
        }

        // Leaves the arc out at the minimum, where the rounded stroke ends would otherwise show as
        // a dot.
        if (! (sliderPos > 0.0001f))
            return;

        // With r = 17 the arc runs at 15.8 and its widest layer, 5.2 px, reaches out to 18.4,
        // which is still inside the 3 px margin around the knob.
        const float arcRadius = geometry.r - 1.2f;
        juce::Path arc;
        arc.addCentredArc (geometry.cx, geometry.cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);

        const juce::Graphics::ScopedSaveState state (g);

        const auto stroke = [] (float strokeWidth)
        { return juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };

        // The comparison includes alpha, so an amber of another opacity takes the derived layers
        // below.
        if (accent == vensa::palette::amber)
        {
            float alphaFactor = 1.0f, widthFactor = 1.0f;

            const auto strokeArcLayer =
                [&g, &arc, &alphaFactor, &widthFactor, &stroke] (float layerWidth, juce::Colour colour)
            {
                g.setColour (colour.withMultipliedAlpha (alphaFactor));
                g.strokePath (arc, stroke (layerWidth * widthFactor), juce::AffineTransform());
            };

            // Layers go from wide and faint to narrow and bright; in reverse order the wide
            // strokes would tint the bright core.
            strokeArcLayer (5.2f, kelva_ui::glowAmber.withAlpha (0.045f));
            strokeArcLayer (3.5f, kelva_ui::glowAmber.withAlpha (0.095f));
            strokeArcLayer (2.1f, kelva_ui::glowOrange.withAlpha (0.24f));
            strokeArcLayer (1.05f, kelva_ui::glowBright.withAlpha (0.95f));
            strokeArcLayer (0.65f, kelva_ui::glowCore);
            strokeArcLayer (0.28f, juce::Colours::white);
            return;
        }

        // Widths and alphas repeat those of the amber branch, so a change to the glow's shape
        // belongs in both places. The core layer moves 80% of the way to white: a channel of 100
        // becomes about 224.
        const std::pair<float, juce::Colour> layers[] = {
            { 5.2f, accent.withAlpha (0.045f) },
            { 3.5f, accent.withAlpha (0.095f) },
            { 2.1f, accent.interpolatedWith (juce::Colours::white, 0.18f).withAlpha (0.24f) },
            { 1.05f, accent.withAlpha (0.95f) },
            { 0.65f, accent.interpolatedWith (juce::Colours::white, 0.8f) },
            { 0.28f, juce::Colours::white },
        };

        for (const auto& [layerWidth, colour] : layers)
        {
            g.setColour (colour);
            g.strokePath (arc, stroke (layerWidth), juce::AffineTransform());
        }
    }

}   // namespace skin
