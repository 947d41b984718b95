/*
 * Loads the settings of three pictures from a JSON file and measures the width-to-height ratio of
 * one path in an SVG logo. The section readers run one after another through a shared reader that
 * carries on after a bad key and keeps the first message in the caller's error string. That string
 * is also the success flag, so it must be empty when reading starts. Range checks on the finished
 * settings come last, and only when the reads succeeded.
 */
#include "PictureMasters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace gen_assets
{

    using namespace kelva_pictures;

    namespace
    {
        /** Reads typed values out of the parsed masters; the first missing or
        mistyped key is remembered and reported. */
        class MasterReader
        {
        public:
            // Keeps a reference to the caller's string, which must outlive the reader. Text
            // already in it would make ok() false from the start.
            explicit MasterReader (juce::String& errorIn) : error (errorIn) {}

            // Indexing a void value gives another void value, so reading on below a missing
            // section is harmless and just fails again.
            juce::var child (const juce::var& v, const char* key)
            {
                const auto c = v[key];
                if (c.isVoid())
                    fail (juce::String ("missing \"") + key + "\"");
                return c;
            }

            // Accepts numeric types alone: a quoted "1.5" or a boolean is refused instead of
            // converted. A missing key has already been reported by child(), so the second message
            // is dropped.
            double number (const juce::var& v, const char* key)
            {
                const auto c = child (v, key);
                if (! (c.isDouble() || c.isInt() || c.isInt64()))
                {
                    fail (juce::String ("\"") + key + "\" is not a number");
                    return 0;
                }
                return (double) c;
            }

            int integer (const juce::var& v, const char* key)
            {
                const auto d = number (v, key);
                // Written as a negated range so that NaN is refused too. 3.0 passes as 3, while
                // 2.5, -1 and 2000000 fail. The upper bound also keeps the cast to int well
                // defined.
                if (! (d >= 0 && d <= 1.0e6) || d != std::floor (d))
                {
                    fail (juce::String ("\"") + key + "\" is not a whole number in range");
                    return 0;
                }
                return (int) d;
            }

            // Goes through integer(), so seeds are whole numbers from 0 to 1000000.
            std::uint64_t seed (const juce::var& v) { return (std::uint64_t) integer (v, "seed"); }

            juce::String text (const juce::var& v, const char* key)
            {
                const auto c = child (v, key);
                if (! c.isString())
                    fail (juce::String ("\"") + key + "\" is not a string");
                return c.toString();
            }

            // The length must be exactly three; otherwise the result is a default Vec3 and the
            // error is set.
            Vec3 triple (const juce::var& v, const char* key)
            {
                const auto c = child (v, key);
                if (! c.isArray() || c.size() != 3)
                {
                    fail (juce::String ("\"") + key + "\" is not a list of three numbers");
                    return {};
                }
                return { (double) c[0], (double) c[1], (double) c[2] };
            }

            // Takes the list itself instead of a key, because panes are unnamed entries of an
            // outer list. One malformed entry discards the points gathered so far. An empty list
            // is no error here, so callers check the count.
            std::vector<juce::Point<double>> points (const juce::var& list, const char* what)
            {
                std::vector<juce::Point<double>> out;
                if (! list.isArray())
                {
                    fail (juce::String (what) + " is not a list");
                    return out;
                }
                for (const auto& p : *list.getArray())
                {
                    if (! p.isArray() || p.size() != 2)
                    {
                        fail (juce::String (what) + " holds an entry that is not [x, y]");
                        return {};
                    }
                    out.push_back ({ (double) p[0], (double) p[1] });
                }
                return out;
            }

            void fail (const juce::String& message)
            {
                // The first message wins because later ones are often its consequences: without
                // "lens", each key inside it fails too, but the report still says that "lens" is
                // missing.
                if (error.isEmpty())
                    error = "pictures.json: " + message;
            }

            bool ok() const { return error.isEmpty(); }

        private:
            juce::String& error;
        };
    }

    namespace
    {
        // Octaves are appended, here as are stones and panes in the other readers, so the masters
        // should arrive with empty lists.
        void readCharcoal (MasterReader& r, const juce::var& root, PictureMasters& m)
        {
            const auto c = r.child (root, "charcoal");
            m.charcoalFile = r.text (c, "file");
            m.charcoal.width = r.integer (c, "width");
            m.charcoal.height = r.integer (c, "height");
            m.charcoal.seed = r.seed (c);
            m.charcoal.base = r.triple (c, "base");
            m.charcoal.contrast = r.number (c, "contrast");
            m.charcoal.tint = r.number (c, "tint");
            // getArray() gives null for anything but a list. The octaves then stay empty, which
            // readPictureMasters refuses.
            if (const auto* octaves = r.child (c, "octaves").getArray())
                for (const auto& o : *octaves)
                    m.charcoal.octaves.push_back ({ r.number (o, "sigma"), r.number (o, "weight") });
        }

        void readGemstones (MasterReader& r, const juce::var& root, PictureMasters& m)
        {
            const auto g = r.child (root, "gemstones");
            m.gemFile = r.text (g, "file");
            m.logoFile = r.text (g, "logo");
            m.accentClass = r.text (g, "accentClass");
            m.gems.tile = r.integer (g, "tile");
            m.gems.margin = r.integer (g, "margin");
            m.gems.supersampling = r.integer (g, "supersampling");
            if (const auto* stones = r.child (g, "stones").getArray())
                for (const auto& s : *stones)
                {
                    GemSettings gem;
                    const auto cut = r.text (s, "cut");
                    if (cut != "brilliant" && cut != "step")
                        r.fail ("unknown cut \"" + cut + "\"");
                    // An unknown cut falls through to brilliant, but the error is already set, so
                    // the load as a whole still fails.
                    gem.cut = cut == "step" ? GemSettings::Cut::step : GemSettings::Cut::brilliant;
                    const auto aspect = r.child (s, "aspect");
                    // The word "accent" is stored as 0, marking a stone with no ratio of its own
                    // in the file. A number such as 1.2 is kept, and any other string is reported
                    // as not a number.
                    gem.aspect = aspect.isString() && aspect.toString() == "accent" ? 0.0 : r.number (s, "aspect");
                    gem.absorption = r.triple (s, "absorption");
                    gem.bodyFloor = r.triple (s, "bodyFloor");
                    gem.ior = r.number (s, "ior");
                    gem.depth = r.number (s, "depth");
                    gem.tableSize = r.number (s, "tableSize");
                    gem.twist = r.number (s, "twist");
                    gem.seed = r.seed (s);
                    m.gems.gems.push_back (gem);
                }
        }

        void readLens (MasterReader& r, const juce::var& root, PictureMasters& m)
        {
            const auto l = r.child (root, "lens");
            m.lensFile = r.text (l, "file");
            m.lens.size = r.integer (l, "size");
            m.lens.seed = r.seed (l);
            m.lens.supersampling = r.integer (l, "supersampling");
            m.lens.square = r.integer (l, "checkerSquare");
            m.lens.light = r.triple (l, "checkerLight");
            m.lens.dark = r.triple (l, "checkerDark");
            m.lens.outline = r.points (r.child (l, "outline"), "outline");
            if (const auto* panes = r.child (l, "panes").getArray())
                for (const auto& pane : *panes)
                {
                    // Pane corners are in the panes' own units, and the frame values read below
                    // place them in the picture. The outline is used directly as picture pixels.
                    const auto corners = r.points (pane, "pane");
                    if (corners.size() != 3)
                    {
                        r.fail ("a pane is not a triangle");
                        break;
                    }
                    m.lens.panes.push_back ({ corners[0], corners[1], corners[2] });
                }
            const auto frame = r.child (l, "frame");
            m.lens.frameX = r.number (frame, "x");
            m.lens.frameY = r.number (frame, "y");
            m.lens.frameScale = r.number (frame, "scale");
            m.lens.ior = r.number (l, "ior");
            m.lens.dispersion = r.number (l, "dispersion");
            m.lens.tint = r.triple (l, "tint");
            // This spacing and the next two values are distances in picture pixels, so they don't
            // scale along when size changes.
            m.lens.facetSpacing = r.number (l, "facetSpacing");
            m.lens.rimInset = r.number (l, "rimInset");
            m.lens.paneMargin = r.number (l, "paneMargin");
            m.lens.normalJitter = r.number (l, "normalJitter");
        }
    }

    // Fills m as it goes, so after a false return it may be partly written and shouldn't be used.
    bool readPictureMasters (const juce::File& file, PictureMasters& m, juce::String& error)
    {
        if (! file.existsAsFile())
        {
            error = "cannot find " + file.getFullPathName();
            return false;
        }

        // A syntax error gives a void value, so broken JSON and a top level that isn't an object
        // share one message.
        const auto root = juce::JSON::parse (file.loadFileAsString());
        if (! root.isObject())
        {
            error = file.getFullPathName() + " is not a JSON object";
            return false;
        }

        MasterReader r (error);

        readCharcoal (r, root, m);
        readGemstones (r, root, m);
        readLens (r, root, m);

        // Stops before the range checks, because failed reads left zeros behind and checking those
        // would say nothing useful.
        if (! r.ok())
            return false;

        if (m.charcoal.width <= 0 || m.charcoal.height <= 0 || m.charcoal.octaves.empty())
            r.fail ("the charcoal texture needs a size and at least one octave");
        // The margin is taken from both sides: a tile of 100 with a margin of 50 leaves no room
        // and is refused, while 101 passes.
        if (m.gems.tile <= 2 * m.gems.margin || m.gems.gems.size() != 3 || m.gems.supersampling < 1)
            r.fail ("the gemstones need a tile larger than twice the margin, three stones and supersampling >= 1");
        // The square size is a divisor in the renderer, so zero must not get through. The spacing
        // floor limits how many corners fit in the picture, and linking compares each pair of
        // corners with the edges and the other corners. Its negated form refuses NaN as well.
        if (m.lens.size <= 0 || m.lens.outline.size() < 3 || m.lens.square <= 0 || m.lens.supersampling < 1
            || ! (m.lens.facetSpacing >= 20))
            r.fail (
                "the lens needs a size, an outline, a checkerboard square, supersampling >= 1 and a facet spacing >= 20");

        return r.ok();
    }

    // Sets aspect on success alone; on failure it stays as the caller left it.
    bool readAccentAspect (const juce::XmlElement& logo, const juce::String& logoName, const juce::String& className,
                           double& aspect, juce::String& error)
    {
        juce::Rectangle<float> bounds;
        int found = 0;

        // The lambda calls itself, which needs a declared type; with auto it could not name itself
        // in its own initialiser.
        std::function<void (const juce::XmlElement&)> walk = [&] (const juce::XmlElement& e)
        {
            // The class attribute is split at spaces and compared as whole words: "gem accent"
            // matches "accent", but "accent-dark" does not.
            if (e.hasTagName ("path")
                && juce::StringArray::fromTokens (e.getStringAttribute ("class"), " ", "").contains (className))
            {
                // Measures the path data in its own coordinates; transform attributes on the path
                // or its parents are not applied. A second match overwrites the bounds, but the
                // count then causes a refusal.
                bounds = juce::Drawable::parseSVGPath (e.getStringAttribute ("d")).getBounds();
                ++found;
            }
            for (auto* c : e.getChildIterator())
                walk (*c);
        };
        walk (logo);

        // An empty rectangle has no width or no height, so this also protects the division below
        // from a zero height.
        if (found != 1 || bounds.isEmpty())
        {
            error = logoName + " needs exactly one non-empty path of class \"" + className + "\"";
            return false;
        }

        // A path 30 wide and 20 high gives 1.5.
        aspect = (double) bounds.getWidth() / (double) bounds.getHeight();
        return true;
    }

}   // namespace gen_assets
