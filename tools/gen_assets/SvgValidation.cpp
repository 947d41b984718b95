/*
 * Checks the generated drawings against the way the panel uses them, by reading them with JUCE and
 * repeating the panel's placement arithmetic. validateSvgAssets first collects all the texts and
 * stops if one is missing; otherwise it runs one check per drawing. Each check goes through
 * readDocument for the common rules and then tests its own counts, bounds and positions, with
 * checkLettering for the outlines of everything but the lever. Problems gather in one shared list,
 * and an empty list means that everything passed. The expected numbers are written into the
 * checks, so a change to the artwork's layout has to be matched here.
 */
#include "SvgValidation.h"

#include "Contours.h"
#include "SvgLettering.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <map>

namespace gen_assets
{

    namespace
    {
        // Allows for the rounding of written coordinates and for float arithmetic; in canvas or
        // drawing units, whichever the comparison uses.
        constexpr float tolerance = 0.01f;

        // Names the drawing in front of each message. Copies of a Checker share the one problems
        // list by reference, so the checks can take it by value, but the list must outlive them
        // all.
        struct Checker
        {
            juce::String name;
            juce::StringArray& problems;

            void fail (const juce::String& message) { problems.add (name + ": " + message); }

            // Records a failure and hands the condition back, so that a caller can stop where
            // later steps depend on it and otherwise carry on to find more problems.
            bool expect (bool condition, const juce::String& message)
            {
                if (! condition)
                    fail (message);
                return condition;
            }
        };

        // Depth first with the parent before its children, so the list is in document order and
        // begins with the root. The pointers belong to the document and are valid only while it
        // lives.
        void collectElements (const juce::XmlElement& e, juce::Array<const juce::XmlElement*>& out)
        {
            out.add (&e);

            for (auto* child : e.getChildIterator())
                collectElements (*child, out);
        }

        juce::Array<const juce::XmlElement*> elementsNamed (const juce::XmlElement& root, const juce::String& tag)
        {
            juce::Array<const juce::XmlElement*> all, matching;
            collectElements (root, all);

            for (auto* e : all)
                if (e->hasTagName (tag))
                    matching.add (e);

            return matching;
        }

        // The limit itself still counts as near.
        bool isNear (float a, float b, float tol = tolerance) { return std::abs (a - b) <= tol; }

        juce::String text (juce::Rectangle<float> r)
        {
            return "(" + fixed3 (r.getX()) + ", " + fixed3 (r.getY()) + ", " + fixed3 (r.getWidth()) + ", "
                   + fixed3 (r.getHeight()) + ")";
        }

        // What every drawing shares: it parses, has the expected view box and no
        // size of its own, is filled only, and writes absolute upper-case path data.
        std::unique_ptr<juce::XmlElement> readDocument (const juce::String& svg, const juce::String& viewBox,
                                                        Checker& c)
        {
            auto xml = juce::parseXML (svg);

            // Only this failure gives null. The problems found further down are recorded and the
            // document is still returned, so that the drawing's own check can run too.
            if (! c.expect (xml != nullptr && xml->hasTagName ("svg"), "does not parse as an SVG document"))
                return {};

            // Compared as text, so the same four numbers written with other spacing or decimals
            // count as different.
            c.expect (xml->getStringAttribute ("viewBox") == viewBox,
                      "view box is \"" + xml->getStringAttribute ("viewBox") + "\", not \"" + viewBox + "\"");
            c.expect (! xml->hasAttribute ("width") && ! xml->hasAttribute ("height"),
                      "the root has a size of its own");

            juce::Array<const juce::XmlElement*> all;
            collectElements (*xml, all);

            for (auto* e : all)
            {
                c.expect (! e->hasAttribute ("stroke") && ! e->hasAttribute ("style"),
                          "<" + e->getTagName() + "> has a stroke or style");

                if (e->hasTagName ("path"))
                {
                    const auto d = e->getStringAttribute ("d");
                    // A test of the characters, not of the grammar. "M0 0l5 0" fails by its
                    // relative l, "M0,0" by its comma and "M1e-5 0" by its exponent.
                    c.expect (d.isNotEmpty() && d.containsOnly ("MLQCZ0123456789.- "),
                              "path data that is not absolute M/L/Q/C/Z");
                }
            }

            // Later checks return quietly when they get no drawable, because the problem has been
            // recorded here.
            c.expect (juce::Drawable::createFromSVG (*xml) != nullptr, "JUCE makes no drawable of it");
            return xml;
        }

        // The outline of the whole drawing as JUCE renders it, with group transforms applied. It
        // is empty when no drawable can be made, so callers test for that.
        juce::Path outlineOf (const juce::XmlElement& xml)
        {
            if (auto d = juce::Drawable::createFromSVG (xml))
                return d->getOutlineAsPath();
            return {};
        }

        // Glyph outlines as the panel will fill them: no crossing contours, and
        // counters wound against their outer contour.
        void checkLettering (const std::vector<juce::Path>& glyphs, Checker& c)
        {
            // Winding is judged glyph by glyph, but overlaps across the whole set, so that letters
            // running into each other are found as well.
            Shape all;

            for (const auto& g : glyphs)
            {
                auto shape = shapeFromPath (g);
                c.expect (! shape.empty(), "a glyph path is empty");
                c.expect (windingAlternates (shape), "a glyph's counters are not wound against its outer contour");
                all.insert (all.end(), shape.begin(), shape.end());
            }

            if (juce::String where; hasOverlaps (all, where))
                c.fail ("outlines overlap: " + where);
        }

        // Reads the raw path data in the order of the elements and applies no transform from the
        // path or its parents. The icons are measured through outlineOf instead, since one of them
        // sits in a translated group.
        std::vector<juce::Path> pathData (const juce::Array<const juce::XmlElement*>& paths)
        {
            std::vector<juce::Path> result;

            for (auto* p : paths)
                result.push_back (juce::Drawable::parseSVGPath (p->getStringAttribute ("d")));

            return result;
        }

        void checkLever (const juce::String& svg, Checker c)
        {
            const auto xml = readDocument (svg, "19 0.8 46.8 15", c);

            if (xml == nullptr)
                return;

            const auto paths = elementsNamed (*xml, "path");
            c.expect (paths.size() == 3, juce::String (paths.size()) + " paths, not 3");

            for (auto* p : paths)
            {
                // Takes the id out of the reference: "url(#cap)" gives "cap". The two loops below
                // then look for a linear or radial gradient of that id.
                const auto id = p->getStringAttribute ("fill")
                                    .fromFirstOccurrenceOf ("url(#", false, false)
                                    .upToFirstOccurrenceOf (")", false, false);
                const juce::XmlElement* gradient = nullptr;

                for (auto* g : elementsNamed (*xml, "linearGradient"))
                    if (g->getStringAttribute ("id") == id)
                        gradient = g;
                for (auto* g : elementsNamed (*xml, "radialGradient"))
                    if (g->getStringAttribute ("id") == id)
                        gradient = g;

                // A gradient needs at least two child elements, its stops, to have a colour change
                // at all.
                c.expect (gradient != nullptr && gradient->getNumChildElements() >= 2,
                          "a path is not filled with a gradient of its own");
            }

            const auto drawable = juce::Drawable::createFromSVG (*xml);

            if (drawable == nullptr)
                return;

            const juce::Rectangle<float> view (19.0f, 0.8f, 46.8f, 15.0f);
            const auto bounds = drawable->getDrawableBounds();
            c.expect (isNear (bounds.getX(), view.getX()) && isNear (bounds.getY(), view.getY())
                          && isNear (bounds.getWidth(), view.getWidth())
                          && isNear (bounds.getHeight(), view.getHeight()),
                      "the drawing's bounds " + text (bounds) + " are not its view box, so it would not fill the slot");

            // The lever slides left by 0.472222 of the slot: only content in the
            // right half stays inside the slot.
            const auto cap = juce::Rectangle<float> (view.getX() + 24.3f, view.getY() + 1.8f, 20.2f, 11.4f);
            juce::Rectangle<float> content;

            for (const auto& p : pathData (paths))
                content = content.isEmpty() ? p.getBounds() : content.getUnion (p.getBounds());

            // The slide is 0.472222 x 46.8 = 22.1 units. Content that begins at the centre line,
            // 42.4, therefore ends up at 20.3, still right of the slot's edge at 19.
            c.expect (content.getX() >= view.getCentreX() && view.contains (content),
                      "the lever's content " + text (content) + " is not in the right half of its view box");
            c.expect (content.contains (cap), "the lever does not reach under its cap " + text (cap));
        }

        void checkFooter (const juce::String& svg, Checker c)
        {
            const auto xml = readDocument (svg, "0 0 200 60", c);

            if (xml == nullptr)
                return;

            const auto paths = elementsNamed (*xml, "path");

            // Stops on a wrong count, because the loop below tells the two words apart by index: 0
            // to 6 are the first word and 7 to 11 the second.
            if (! c.expect (paths.size() == 12, juce::String (paths.size()) + " glyph paths, not 12"))
                return;

            for (auto* p : paths)
                c.expect (p->getStringAttribute ("fill") == "#ffffff" && ! p->hasAttribute ("class"),
                          "a glyph is not plain white");

            const auto outline = outlineOf (*xml);

            if (! c.expect (! outline.isEmpty(), "no outline"))
                return;

            // The panel's placement of the wordmark, then its bold tail.
            const auto place = outline.getTransformToScaleToFit (197.5f, 439.0f, 100.0f, 12.0f, true);
            const auto centre = outline.getBounds().transformedBy (place).getCentre();
            // Shifts the scaled wordmark so that its centre falls on (247.5, 445), the centre of
            // the 100 x 12 box it was fitted into.
            const auto t = place.translated (247.5f - centre.x, 445.0f - centre.y);

            auto glyphs = pathData (paths);
            juce::Rectangle<float> b;

            for (auto& g : glyphs)
            {
                g.applyTransform (t);
                b = b.isEmpty() ? g.getBounds() : b.getUnion (g.getBounds());
            }

            // The bold tail begins at 0.62 of the placed width and is clipped from the next whole
            // unit on. For ink from 198 that is 99 wide, tailStart is 259.38 and boldClip 260.
            const auto tailStart = b.getX() + 0.62f * b.getWidth();
            const auto boldClip = std::ceil (tailStart);
            constexpr float halfStroke = 0.14f;

            for (size_t i = 0; i < glyphs.size(); ++i)
            {
                const auto g = glyphs[i].getBounds();

                // Both words must keep half a stroke's distance. With tailStart 259.38 and
                // boldClip 260, the first word has to end by 259.24 and the second may begin at
                // 260.14. Between the two limits only the word gap may lie, which is what
                // makeFooterSvg centres its gap for.
                if (i < 7)
                    c.expect (g.getRight() + halfStroke <= tailStart,
                              "glyph " + juce::String ((int) i) + " of the first word reaches into the bold tail");
                else
                    c.expect (g.getX() - halfStroke >= boldClip,
                              "glyph " + juce::String ((int) i) + " of the second word is not wholly in the bold tail");
            }

            // Parsed afresh, since the glyphs above have been moved to the canvas.
            checkLettering (pathData (paths), c);
        }

        void checkIcon (const juce::String& svg, bool translatedGroup, Checker c)
        {
            const auto xml = readDocument (svg, "0 0 16 11", c);

            if (xml == nullptr)
                return;

            const auto paths = elementsNamed (*xml, "path");
            // An icon drawn in a translated group may have any number of paths; the other kind
            // must be a single path.
            c.expect (translatedGroup || paths.size() == 1, juce::String (paths.size()) + " paths, not 1");

            if (translatedGroup)
            {
                const auto groups = elementsNamed (*xml, "g");
                // The size is tested first, so groups[0] is read only when there is exactly one
                // group.
                c.expect (groups.size() == 1 && groups[0]->getStringAttribute ("transform").startsWith ("translate("),
                          "not drawn in one translated group");
            }

            const auto outline = outlineOf (*xml);
            const auto b = outline.getBounds();
            c.expect (! outline.isEmpty() && juce::Rectangle<float> (0, 0, 16, 11).contains (b),
                      "the outline " + text (b) + " is not inside 16 x 11");
            // The whole icon counts as one glyph here, so the winding has to alternate across all
            // its contours together.
            checkLettering ({ outline }, c);
        }

        void checkHeadings (const juce::String& svg, Checker c)
        {
            const auto xml = readDocument (svg, "0 0 49.9 50", c);

            if (xml == nullptr)
                return;

            juce::Array<const juce::XmlElement*> all;
            collectElements (*xml, all);

            // The titles are measured from raw path data, where a transform would go unnoticed and
            // make the positions below wrong. A colon in the tag marks a namespace prefix.
            for (auto* e : all)
                c.expect (! e->hasAttribute ("transform") && ! e->getTagName().containsChar (':'),
                          "a transform or a prefixed tag");

            const auto paths = elementsNamed (*xml, "path");
            c.expect (paths.size() == 17, juce::String (paths.size()) + " glyph paths, not 17");

            // The panel's split into the three titles, by each glyph's centre.
            std::vector<juce::Path> titles[3];

            for (const auto& p : pathData (paths))
            {
                const auto cy = p.getBounds().getCentreY();
                // With tops at 2.4, 19.2 and 36 and a height of 10.7, the glyph centres lie near
                // 7.75, 24.55 and 41.35, well away from the dividing lines at 17 and 34. A centre
                // of exactly 17 would count to the second title.
                titles[cy < 17.0f ? 0 : (cy < 34.0f ? 1 : 2)].push_back (p);
            }

            // These add up to the 17 paths expected above.
            const size_t counts[] = { 6, 7, 4 };
            const float tops[] = { 2.4f, 19.2f, 36.0f };

            for (int i = 0; i < 3; ++i)
            {
                juce::Rectangle<float> b;

                for (const auto& g : titles[i])
                    b = b.isEmpty() ? g.getBounds() : b.getUnion (g.getBounds());

                c.expect (titles[i].size() == counts[i],
                          "title " + juce::String (i) + " has " + juce::String ((int) titles[i].size()) + " glyphs");
                // makeHeadingsSvg stretches each glyph to the full band, so round letters must not
                // stand out above or below it.
                c.expect (isNear (b.getY(), tops[i]) && isNear (b.getHeight(), 10.7f),
                          "title " + juce::String (i) + " spans " + text (b) + ", not 10.7 high from "
                              + fixed3 (tops[i]));
                c.expect (b.getX() >= 0 && b.getRight() <= 49.9f, "title " + juce::String (i) + " is wider than 49.9");
                checkLettering (titles[i], c);
            }
        }

        void checkLogo (const juce::String& svg, Checker c)
        {
            const auto xml = readDocument (svg, "0 0 203.9 40", c);

            if (xml == nullptr)
                return;

            juce::Array<const juce::XmlElement*> unclassed, accent, small;

            for (auto* p : elementsNamed (*xml, "path"))
            {
                const auto cls = p->getStringAttribute ("class");
                (! p->hasAttribute ("class") ? unclassed : cls == "st2" ? accent : small).add (p);
                c.expect (! p->hasAttribute ("class") || cls == "st1" || cls == "st2",
                          "a path of class \"" + cls + "\"");
            }

            c.expect (unclassed.size() == 4 && accent.size() == 1 && small.size() == 19,
                      "class counts " + juce::String (unclassed.size()) + "/" + juce::String (accent.size()) + "/"
                          + juce::String (small.size()) + ", not 4/1/19");

            const auto drawable = juce::Drawable::createFromSVG (*xml);

            // Nothing is recorded here: a missing drawable was reported by readDocument and an
            // empty group by the class counts.
            if (drawable == nullptr || accent.isEmpty() || unclassed.isEmpty())
                return;

            const auto bounds = drawable->getDrawableBounds();
            c.expect (isNear (bounds.getX(), 0) && isNear (bounds.getY(), 0) && isNear (bounds.getWidth(), 203.9f)
                          && isNear (bounds.getHeight(), 40),
                      "the drawing's bounds " + text (bounds) + " are not its view box");

            // The logo layer's placement, with the lift it gives the wordmark.
            const auto t = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid)
                               .getTransformToFit (bounds, { 12.0f, 5.0f, 205.0f, 35.0f });
            // In drawing units, so it has to come before t in the chain; on the canvas it is 0.38
            // x 0.875 = 0.3325 upwards. It takes back what makeLogoSvg added.
            const auto lift = juce::AffineTransform::translation (0, (float) -logoReaderLift);
            std::vector<juce::Path> word;
            juce::Rectangle<float> w;

            for (auto* p : unclassed)
            {
                word.push_back (juce::Drawable::parseSVGPath (p->getStringAttribute ("d")));
                const auto canvas = word.back().getBounds().transformedBy (lift.followedBy (t));
                // Both conditions must hold for a failure: a glyph that starts left of canvas x 30
                // is accepted as long as its top is at y 32 or higher up.
                c.expect (! (canvas.getX() < 30.0f && canvas.getY() > 32.0f),
                          "a wordmark glyph would be left out of the relief");
            }

            // The accent letter joins last, out of reading order, which matters neither to the
            // union of bounds nor to the overlap test.
            word.push_back (juce::Drawable::parseSVGPath (accent[0]->getStringAttribute ("d")));

            for (const auto& g : word)
                w = w.isEmpty() ? g.getBounds() : w.getUnion (g.getBounds());

            const auto canvas = w.transformedBy (lift.followedBy (t));
            // The subtitle's place follows the wordmark's right edge, so that edge has to stay
            // within 0.05 of the expected x. An end at 108.42 is off by about 0.033 and passes;
            // 108.45 is off by about 0.063 and fails.
            const auto subtitleOffset = canvas.getRight() - 108.38667f;
            c.expect (std::abs (subtitleOffset) < 0.05f, "the wordmark ends at canvas x " + fixed3 (canvas.getRight())
                                                             + ", moving the subtitle by " + fixed3 (subtitleOffset));
            c.expect (juce::Rectangle<float> (12.0f, 5.0f, 205.0f, 35.0f).contains (canvas),
                      "the wordmark leaves the logo area");
            checkLettering (word, c);
            checkLettering (pathData (small), c);
        }

        void checkSubtitle (const juce::String& svg, int glyphCount, juce::Rectangle<float> fitBox, Checker c)
        {
            auto xml = juce::parseXML (svg);

            if (! c.expect (xml != nullptr, "does not parse"))
                return;

            // A subtitle's view box depends on the width and height of its lettering, so there is
            // no fixed text to expect. The document's own value is passed in and readDocument
            // contributes its other rules.
            xml = readDocument (svg, xml->getStringAttribute ("viewBox"), c);

            if (xml == nullptr)
                return;

            const auto paths = elementsNamed (*xml, "path");
            c.expect (paths.size() == glyphCount,
                      juce::String (paths.size()) + " glyph paths, not " + juce::String (glyphCount));

            for (auto* p : paths)
                c.expect (p->getStringAttribute ("fill") == "#ffffff" && ! p->hasAttribute ("class"),
                          "a glyph is not plain white");

            auto outline = outlineOf (*xml);
            // Scales up or down until one side of the box is reached. An outline of 100 x 20 in a
            // box of 89 x 15 gets the scale 0.75 and is 75 wide, so it would start at x 135
            // instead of 128 and fail the test below.
            const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                 .getTransformToFit (outline.getBounds(), fitBox);
            const auto placed = outline.getBounds().transformedBy (fit);
            c.expect (! outline.isEmpty() && isNear (placed.getX(), fitBox.getX())
                          && isNear (placed.getRight(), fitBox.getRight()),
                      "fitted into " + text (fitBox) + " it spans " + text (placed) + ": it should fill the width");
            checkLettering (pathData (paths), c);
        }
    }

    // read is called once for each drawing with its name and gives the text; an empty text means
    // missing.
    juce::StringArray validateSvgAssets (const SvgSource& read)
    {
        juce::StringArray problems;
        const auto check = [&] (const char* name) { return Checker { name, problems }; };
        std::map<juce::String, juce::String> texts;

        for (const auto* name :
             { svg_names::lever, svg_names::footer, svg_names::undoIcon, svg_names::saveIcon, svg_names::headings,
               svg_names::logo, svg_names::subtitleLead, svg_names::subtitleMaker })
            if ((texts[name] = read (name)).isEmpty())
                problems.add (juce::String (name) + ": missing");

        // All missing drawings are listed together, but no check runs on an incomplete set.
        if (! problems.isEmpty())
            return problems;

        const auto file = [&] (const char* name) { return texts[name]; };

        checkLever (file (svg_names::lever), check (svg_names::lever));
        checkFooter (file (svg_names::footer), check (svg_names::footer));
        checkIcon (file (svg_names::undoIcon), false, check (svg_names::undoIcon));
        checkIcon (file (svg_names::saveIcon), true, check (svg_names::saveIcon));
        checkHeadings (file (svg_names::headings), check (svg_names::headings));
        checkLogo (file (svg_names::logo), check (svg_names::logo));
        // The glyph count and the panel box are given here by hand, independently of the fitBox in
        // the record that makeSubtitleSvg reads, so the two have to be kept in step.
        checkSubtitle (file (svg_names::subtitleLead), 2, { 114.0f, 18.0f, 10.0f, 9.0f },
                       check (svg_names::subtitleLead));
        checkSubtitle (file (svg_names::subtitleMaker), 12, { 128.0f, 15.0f, 89.0f, 15.0f },
                       check (svg_names::subtitleMaker));
        return problems;
    }

    // Reads the drawings from a folder. An absent file gives an empty text and is then reported as
    // missing, just like a file with nothing in it.
    juce::StringArray validateSvgAssets (const juce::File& folder)
    {
        return validateSvgAssets (
            [&folder] (const char* name)
            {
                const auto file = folder.getChildFile (name);
                return file.existsAsFile() ? file.loadFileAsString() : juce::String();
            });
    }

}   // namespace gen_assets
