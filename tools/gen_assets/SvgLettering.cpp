/*
 * Turns lines of text into SVG drawings made of filled glyph outlines, so that showing them needs
 * no font. Each make function reads its record through MasterFields, takes its faces from the
 * shared FaceLibrary, checks the characters, lays the line out with setLine and moves the glyphs
 * into place, solving for the tracking where a width or proportion is prescribed. finishGlyphs
 * then winds the contours and refuses overlaps before SvgText writes the document. The subtitle
 * has to be made before the logo, whose wordmark stands on the canvas baseline that the subtitle
 * returns.
 */
#include "SvgLettering.h"

#include "SvgDrawings.h"
#include "SvgText.h"

#include <algorithm>

namespace gen_assets
{

    FaceLibrary::FaceLibrary (juce::File fontsFolder) : folder (std::move (fontsFolder)) {}

    // The returned pointer belongs to the library and stays valid as long as the library does,
    // since a loaded face is never replaced or removed. A problem already recorded in master by an
    // earlier read also gives null here, even when the face itself could be loaded.
    const GlyphFace* FaceLibrary::get (MasterFields& master, const char* key)
    {
        const auto name = master.text (key);

        if (! master.ok())
            return nullptr;

        if (auto found = faces.find (name); found != faces.end())
            return found->second.get();

        juce::String error;
        auto face = GlyphFace::load (folder.getChildFile (name), error);

        // A failed load is not stored, so the next request tries the file again and records the
        // problem in that caller's fields too.
        if (face == nullptr)
        {
            master.fail (error);
            return nullptr;
        }

        return (faces[name] = std::move (face)).get();
    }

    namespace
    {
        juce::Rectangle<double> inkOf (const std::vector<Shape>& glyphs) { return boundsOf (glyphs); }

        // Winds every glyph for non-zero filling and refuses lettering whose
        // contours cross or touch, within a glyph or between neighbours.
        bool finishGlyphs (std::vector<Shape>& glyphs, MasterFields& m, const juce::String& what)
        {
            // The overlap test needs all glyphs in one shape: with tight tracking a letter that is
            // sound by itself can still cross its neighbour.
            Shape all;

            for (auto& g : glyphs)
            {
                if (g.empty())
                {
                    m.fail (what + ": a character has no outline in this face");
                    return false;
                }

                // Changes the caller's glyphs in place, so the outlines written later are the
                // wound ones.
                orientByNesting (g);
                all.insert (all.end(), g.begin(), g.end());
            }

            if (juce::String where; hasOverlaps (all, where))
            {
                m.fail (what + ": outlines overlap (" + where + "); give the letters more room");
                return false;
            }

            return true;
        }

        // Stops at the first character the face lacks and names it. An empty text gives false as
        // well, so callers go on only when there is at least one character to measure.
        bool checkCharacters (const GlyphFace& face, const juce::String& text, MasterFields& m)
        {
            for (auto c : text)
            {
                if (! face.hasGlyph (c))
                {
                    m.fail ("the face " + face.getName() + " has no glyph for '" + juce::String::charToString (c)
                            + "'");
                    return false;
                }
            }

            return text.isNotEmpty();
        }

        // The tracking that makes the line's ink exactly width wide; ink width
        // grows linearly with tracking.
        double trackingForWidth (const GlyphFace& face, const juce::String& text, LineSetting setting, double width)
        {
            // setting is a copy, so these two trial values never reach the caller's own setting.
            setting.tracking = 0;
            const auto w0 = inkOf (setLine (face, text, setting)).getWidth();
            setting.tracking = 1;
            const auto w1 = inkOf (setLine (face, text, setting)).getWidth();
            // Two trial widths fix the straight line. With 80 at tracking 0 and 84 at tracking 1,
            // a wanted width of 90 gives (90 - 80) / (84 - 80) = 2.5. A negative result means that
            // the text is too wide even without tracking, which the callers refuse. If tracking
            // does not widen the line, as with a single glyph, the result is 0.
            return w1 > w0 ? (width - w0) / (w1 - w0) : 0.0;
        }
    }

    juce::String makeHeadingsSvg (MasterFields m, FaceLibrary& faces)
    {
        const auto* face = faces.get (m);
        const auto viewBox = m.text ("viewBox");
        LineSetting setting;
        setting.capHeight = m.number ("capHeight");
        setting.tracking = m.number ("tracking");
        setting.xScale = m.number ("xScale");
        const auto left = m.number ("left");
        const auto rows = m.list ("rows");

        // A face that could not be loaded has recorded its problem in m, so this one test also
        // guards every use of face below.
        if (! m.ok())
            return {};

        const auto area = viewBoxArea (viewBox);
        SvgText svg (viewBox);

        for (const auto& rowVar : rows)
        {
            // Each row is read through fields of its own, so a problem found there has to be
            // copied into m before returning.
            MasterFields row (rowVar, "row");
            const auto text = row.text ("text");
            const auto top = row.number ("top");

            if (! row.ok() || ! checkCharacters (*face, text, row))
            {
                m.fail (row.getProblem());
                return {};
            }

            auto glyphs = setLine (*face, text, setting);
            // Places the row by its ink and not by its origin, so that the rows line up at left
            // whatever side bearing their first letter has.
            glyphs = moved (glyphs, left - inkOf (glyphs).getX(), 0);

            // Round letters overshoot the capitals; each glyph is fitted to the
            // row's band so that every row is exactly the capitals' height.
            for (auto& g : glyphs)
            {
                const auto b = boundsOf (g);
                // With capHeight 10 and top 2, a glyph spanning y -12 to 0.5 is 12.5 high, so sy
                // is 0.8 and the shift is 2 + 9.6 = 11.6: its top lands on 2 and its bottom on 12.
                // The x scale stays 1, which leaves the spacing untouched.
                const auto sy = setting.capHeight / b.getHeight();
                g = scaledAndMoved (g, 1, sy, 0, top - b.getY() * sy);
            }

            if (! finishGlyphs (glyphs, m, text))
                return {};

            // Only the right edge is tested, since the row's ink was placed to start at left.
            if (inkOf (glyphs).getRight() > area.getRight())
            {
                m.fail (text + " is " + fixed3 (inkOf (glyphs).getWidth()) + " wide and leaves the view box");
                return {};
            }

            for (const auto& g : glyphs)
                svg.addPath (g, "#ffffff");
        }

        return svg.toString();
    }

    juce::String makeFooterSvg (MasterFields m, FaceLibrary& faces)
    {
        // The panel draws everything right of a fixed fraction of the wordmark's
        // width bolder; the first word's tracking is chosen so that the gap
        // between the words is centred on that fraction. The second word is set
        // a little narrower, since at equal tracking it would take more than the
        // tail's share.
        const auto* face = faces.get (m);
        const auto viewBox = m.text ("viewBox");
        const auto head = m.text ("head");
        const auto tail = m.text ("tail");
        const auto capHeight = m.number ("capHeight");
        const auto tailTracking = m.number ("tailTracking");
        const auto tailXScale = m.number ("tailXScale");
        const auto wordGap = m.number ("wordGap");
        const auto gapCentre = m.number ("gapCentre");

        if (! m.ok() || ! checkCharacters (*face, head, m) || ! checkCharacters (*face, tail, m))
            return {};

        // Sets both words for one trial tracking of the first. The second word's ink begins
        // wordGap after the first word's ink ends, whatever the side bearings are.
        const auto lineWith = [&] (double headTracking, double* fraction)
        {
            auto first = setLine (*face, head, { capHeight, headTracking, 0, 1 });
            auto second = setLine (*face, tail, { capHeight, tailTracking, 0, tailXScale });
            const auto a = inkOf (first);
            second = moved (second, a.getRight() + wordGap - inkOf (second).getX(), 0);
            const auto b = inkOf (second);

            // The gap's centre as a share of the whole ink width. With the first word from 0 to 60
            // and the second from 64 to 100, the centre is 62 and the fraction 0.62.
            if (fraction != nullptr)
                *fraction = ((a.getRight() + b.getX()) / 2 - a.getX()) / (b.getRight() - a.getX());

            first.insert (first.end(), second.begin(), second.end());
            return first;
        };

        // The search range for the first word's tracking, in proportion to the cap height. The
        // fraction grows with this tracking, because the first word widens while the gap and the
        // second word keep their widths. If even the tightest setting lies past gapCentre, no
        // tracking in the range can reach it.
        double low = -0.2 * capHeight, high = 2 * capHeight, fraction = 0;
        lineWith (low, &fraction);

        if (fraction > gapCentre)
        {
            m.fail ("the first word is already wider than the bold tail allows");
            return {};
        }

        // Each step halves the range and keeps the half that holds gapCentre. Eighty halvings go
        // beyond the precision of a double, so a fixed count serves and no tolerance is needed.
        for (int i = 0; i < 80; ++i)
        {
            const auto mid = (low + high) / 2;
            lineWith (mid, &fraction);
            (fraction < gapCentre ? low : high) = mid;
        }

        auto glyphs = lineWith ((low + high) / 2, nullptr);
        const auto area = viewBoxArea (viewBox);
        const auto ink = inkOf (glyphs);
        // Centring moves both words together and so leaves the gap's fraction as solved.
        glyphs = moved (glyphs, area.getCentreX() - ink.getCentreX(), area.getCentreY() - ink.getCentreY());

        if (! finishGlyphs (glyphs, m, head + " " + tail))
            return {};

        if (! area.contains (inkOf (glyphs)))
        {
            m.fail ("the wordmark leaves its view box");
            return {};
        }

        SvgText svg (viewBox);

        for (const auto& g : glyphs)
            svg.addPath (g, "#ffffff");

        return svg.toString();
    }

    SubtitleSetting makeSubtitleSvg (MasterFields m, FaceLibrary& faces)
    {
        // Set at a cap height of 10 in the file; the panel fits the outline into
        // fitBox with its proportions kept, so the tracking is chosen to make the
        // fitted capitals capHeight high with the width filling the box.
        const auto* face = faces.get (m);
        const auto text = m.text ("text");
        const auto fitBox = m.box ("fitBox");
        const auto capHeight = m.number ("capHeight");
        const auto wordGap = m.number ("wordGap");

        if (! m.ok() || ! checkCharacters (*face, text, m) || capHeight <= 0)
            return {};

        constexpr double fileCap = 10.0, margin = 1.0;
        LineSetting setting { fileCap, 0, wordGap, 1 };
        // Canvas units per file unit. For capitals 8 high on the canvas it is 0.8, so a box 89
        // wide needs ink 89 / 0.8 = 111.25 wide in the file.
        const auto scale = capHeight / fileCap;
        setting.tracking = trackingForWidth (*face, text, setting, fitBox.getWidth() / scale);

        if (setting.tracking < 0)
        {
            m.fail (text + " is too wide for its box at that cap height");
            return {};
        }

        auto glyphs = setLine (*face, text, setting);
        const auto ink = inkOf (glyphs);

        // A fit that keeps proportions uses the smaller of the two scales. If the height were the
        // limit, the capitals would come out smaller than capHeight and the width would not fill
        // the box.
        if (ink.getHeight() * scale > fitBox.getHeight())
        {
            m.fail (text + " would be fitted by its height, not its width");
            return {};
        }

        // ink keeps the bounds from before this move. The baseline computed below relies on that,
        // since there y 0 is still the baseline.
        glyphs = moved (glyphs, margin - ink.getX(), margin - ink.getY());

        if (! finishGlyphs (glyphs, m, text))
            return {};

        SubtitleSetting result;
        // The fitted outline is centred vertically in the box. With a box from y 15 and 15 high,
        // ink from -10 and 12.5 high, and scale 0.8, the fitted height is 10, the top 17.5 and the
        // baseline 17.5 + 8 = 25.5.
        const auto fittedTop = fitBox.getY() + (fitBox.getHeight() - ink.getHeight() * scale) / 2;
        result.canvasBaseline = fittedTop + (0 - ink.getY()) * scale;

        SvgText svg ("0 0 " + fixed3 (ink.getWidth() + 2 * margin) + " " + fixed3 (ink.getHeight() + 2 * margin));

        for (const auto& g : glyphs)
            svg.addPath (g, "#ffffff");

        result.svg = svg.toString();
        return result;
    }

    juce::String makeLogoSvg (MasterFields m, FaceLibrary& faces, double canvasBaseline)
    {
        // The wordmark is designed in panel canvas units and written in drawing
        // units through the inverse of the placement the logo layer uses: the
        // view box fitted into logoArea, proportions kept, left-aligned and
        // vertically centred.
        const auto viewBox = m.text ("viewBox");
        const auto logoArea = m.box ("logoArea");
        auto word = m.child ("wordmark");
        const auto* wordFace = faces.get (word);
        const auto wordText = word.text ("text");
        const auto accentIndex = (int) word.number ("accentIndex");
        const auto wordCap = word.number ("capHeight");
        const auto wordLeft = word.number ("left");
        const auto wordRight = word.number ("right");
        auto small = m.child ("lettering");
        const auto* smallFace = faces.get (small);
        const auto smallText = small.text ("text");
        const auto smallCap = small.number ("capHeight");
        const auto smallLeft = small.number ("left");
        const auto smallRight = small.number ("right");
        const auto smallBaseline = small.number ("baseline");

        if (! m.ok() || ! checkCharacters (*wordFace, wordText, m) || ! checkCharacters (*smallFace, smallText, m))
            return {};

        // The colouring loop uses accentIndex as a glyph index. A space would put character and
        // glyph positions out of step.
        if (wordText.containsChar (' ') || accentIndex < 0 || accentIndex >= wordText.length())
        {
            m.fail ("the wordmark is one word and accentIndex picks one of its letters");
            return {};
        }

        const auto area = viewBoxArea (viewBox);
        const auto placement =
            juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid)
                .getTransformToFit (area.toFloat(), logoArea.toFloat());
        const auto scale = (double) placement.mat00;
        // Undoes the placement, which scales first and then shifts. With scale 0.875 and a shift
        // of 12, canvas x 82 becomes (82 - 12) / 0.875 = 80 in drawing units.
        const auto toX = [&] (double canvasX) { return (canvasX - (double) placement.mat02) / scale; };
        const auto toY = [&] (double canvasY) { return (canvasY - (double) placement.mat12) / scale; };

        LineSetting setting { wordCap / scale, 0, 0, 1 };
        setting.tracking = trackingForWidth (*wordFace, wordText, setting, (wordRight - wordLeft) / scale);
        auto word_ = setLine (*wordFace, wordText, setting);
        // The lift is added after the conversion because it is in drawing units. When the logo
        // layer takes it off again, the word stands on canvasBaseline.
        word_ = moved (word_, toX (wordLeft) - inkOf (word_).getX(), toY (canvasBaseline) + logoReaderLift);

        if (setting.tracking < 0 || ! finishGlyphs (word_, m, wordText))
        {
            m.fail ("the wordmark does not fit between left and right");
            return {};
        }

        // Unlike the wordmark, the small lettering's measures are in drawing units already, so
        // nothing is divided by scale. It is written with class "st1", which the reader does not
        // lift, so its baseline gets no allowance either.
        LineSetting smallSetting { smallCap, 0, 0, 1 };
        smallSetting.tracking = trackingForWidth (*smallFace, smallText, smallSetting, smallRight - smallLeft);
        auto lettering = setLine (*smallFace, smallText, smallSetting);
        lettering = moved (lettering, smallLeft - inkOf (lettering).getX(), smallBaseline);

        if (smallSetting.tracking < 0 || ! finishGlyphs (lettering, m, smallText))
        {
            m.fail ("the small lettering does not fit between left and right");
            return {};
        }

        if (! area.contains (inkOf (word_)) || ! area.contains (inkOf (lettering)))
        {
            m.fail ("the logo's lettering leaves its view box");
            return {};
        }

        SvgText svg (viewBox);

        // Without fill it draws nothing; it makes the drawing's bounds its view box.
        svg.addRaw ("<rect x=\"" + fixed3 (area.getX()) + "\" y=\"" + fixed3 (area.getY()) + "\" width=\""
                    + fixed3 (area.getWidth()) + "\" height=\"" + fixed3 (area.getHeight()) + "\" fill=\"none\"/>");

        // The classes are part of the contract with the logo layer: "st2" for the accent letter,
        // none for the word's other letters and "st1" for the small lettering.
        for (size_t i = 0; i < word_.size(); ++i)
        {
            if ((int) i == accentIndex)
                svg.addPath (word_[i], "#7cc4f0", "st2");
            else
                svg.addPath (word_[i], "#ffffff");
        }

        for (const auto& g : lettering)
            svg.addPath (g, "#9aa3a7", "st1");

        return svg.toString();
    }

}   // namespace gen_assets
