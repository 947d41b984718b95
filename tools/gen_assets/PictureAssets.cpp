#include "PictureAssets.h"
#include "PictureRenderers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    using namespace kelva_pictures;

    /** Reads typed values out of the parsed masters; the first missing or
        mistyped key is remembered and reported. */
    class MasterReader
    {
    public:
        explicit MasterReader (juce::String& errorIn) : error (errorIn) {}

        juce::var child (const juce::var& v, const char* key)
        {
            const auto c = v[key];
            if (c.isVoid())
                fail (juce::String ("missing \"") + key + "\"");
            return c;
        }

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
            if (! (d >= 0 && d <= 1.0e6) || d != std::floor (d))
            {
                fail (juce::String ("\"") + key + "\" is not a whole number in range");
                return 0;
            }
            return (int) d;
        }

        std::uint64_t seed (const juce::var& v)
        {
            return (std::uint64_t) integer (v, "seed");
        }

        juce::String text (const juce::var& v, const char* key)
        {
            const auto c = child (v, key);
            if (! c.isString())
                fail (juce::String ("\"") + key + "\" is not a string");
            return c.toString();
        }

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
            if (error.isEmpty())
                error = "pictures.json: " + message;
        }

        bool ok() const { return error.isEmpty(); }

    private:
        juce::String& error;
    };

    struct Masters
    {
        juce::String charcoalFile, gemFile, lensFile, logoFile, accentClass;
        CharcoalSettings charcoal;
        GemstoneSettings gems;
        LensSettings lens;
    };

    bool readMasters (const juce::File& file, Masters& m, juce::String& error)
    {
        if (! file.existsAsFile())
        {
            error = "cannot find " + file.getFullPathName();
            return false;
        }

        const auto root = juce::JSON::parse (file.loadFileAsString());
        if (! root.isObject())
        {
            error = file.getFullPathName() + " is not a JSON object";
            return false;
        }

        MasterReader r (error);

        const auto c = r.child (root, "charcoal");
        m.charcoalFile = r.text (c, "file");
        m.charcoal.width = r.integer (c, "width");
        m.charcoal.height = r.integer (c, "height");
        m.charcoal.seed = r.seed (c);
        m.charcoal.base = r.triple (c, "base");
        m.charcoal.contrast = r.number (c, "contrast");
        m.charcoal.tint = r.number (c, "tint");
        if (const auto* octaves = r.child (c, "octaves").getArray())
            for (const auto& o : *octaves)
                m.charcoal.octaves.push_back ({ r.number (o, "sigma"), r.number (o, "weight") });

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
                gem.cut = cut == "step" ? GemSettings::Cut::step : GemSettings::Cut::brilliant;
                const auto aspect = r.child (s, "aspect");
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
        m.lens.facetSpacing = r.number (l, "facetSpacing");
        m.lens.rimInset = r.number (l, "rimInset");
        m.lens.paneMargin = r.number (l, "paneMargin");
        m.lens.normalJitter = r.number (l, "normalJitter");

        if (! r.ok())
            return false;

        if (m.charcoal.width <= 0 || m.charcoal.height <= 0 || m.charcoal.octaves.empty())
            r.fail ("the charcoal texture needs a size and at least one octave");
        if (m.gems.tile <= 2 * m.gems.margin || m.gems.gems.size() != 3 || m.gems.supersampling < 1)
            r.fail ("the gemstones need a tile larger than twice the margin, three stones and supersampling >= 1");
        if (m.lens.size <= 0 || m.lens.outline.size() < 3 || m.lens.square <= 0 || m.lens.supersampling < 1
            || ! (m.lens.facetSpacing >= 20))
            r.fail ("the lens needs a size, an outline, a checkerboard square, supersampling >= 1 and a facet spacing >= 20");

        return r.ok();
    }

    /** Width / height of the bounds of the logo's accent glyph. */
    bool readAccentAspect (const juce::File& logo, const juce::String& className, double& aspect, juce::String& error)
    {
        const auto xml = juce::parseXML (logo);
        if (xml == nullptr)
        {
            error = "cannot read " + logo.getFullPathName() + " (write the SVG assets first)";
            return false;
        }

        juce::Rectangle<float> bounds;
        int found = 0;

        std::function<void (const juce::XmlElement&)> walk = [&] (const juce::XmlElement& e)
        {
            if (e.hasTagName ("path")
                && juce::StringArray::fromTokens (e.getStringAttribute ("class"), " ", "").contains (className))
            {
                bounds = juce::Drawable::parseSVGPath (e.getStringAttribute ("d")).getBounds();
                ++found;
            }
            for (auto* c : e.getChildIterator())
                walk (*c);
        };
        walk (*xml);

        if (found != 1 || bounds.isEmpty())
        {
            error = logo.getFileName() + " needs exactly one non-empty path of class \"" + className + "\"";
            return false;
        }

        aspect = (double) bounds.getWidth() / (double) bounds.getHeight();
        return true;
    }

    bool writePng (const juce::Image& image, const juce::File& file, juce::String& error)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;

        if (out.failedToOpen() || ! png.writeImageToStream (image, out))
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }
        return true;
    }

    /** Decodes the written file as the product does and checks its size and type. */
    juce::Image reload (const juce::File& file, int width, int height, juce::String& error)
    {
        auto image = juce::ImageFileFormat::loadFrom (file);

        if (! image.isValid())
            error = file.getFileName() + " does not decode";
        else if (image.getWidth() != width || image.getHeight() != height)
            error = file.getFileName() + " is " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight())
                    + ", not " + juce::String (width) + " x " + juce::String (height);
        else if (image.getFormat() != juce::Image::RGB)
            error = file.getFileName() + " does not decode as RGB without alpha";
        else
            return image;

        return {};
    }

    int maxChannel (const juce::Image::BitmapData& d, int x, int y)
    {
        const auto c = d.getPixelColour (x, y);
        return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
    }

    /** The stone the panel uses: exactly black ground, a keyed crop with the
        accent glyph's proportions. */
    bool checkGemstones (const juce::Image& image, const Masters& m, double accentAspect, juce::String& error)
    {
        const auto tile = m.gems.tile;
        const auto x0 = image.getWidth() / 3 * 2;
        const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);

        // The crop box the panel computes: pixels with max channel above 15.
        int minX = tile, minY = tile, maxX = -1, maxY = -1;
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                if (maxChannel (d, x0 + x, y) > 15)
                {
                    minX = std::min (minX, x); maxX = std::max (maxX, x);
                    minY = std::min (minY, y); maxY = std::max (maxY, y);
                }

        if (maxX <= minX || maxY <= minY)
        {
            error = "the third gemstone is missing";
            return false;
        }

        // Outside the stone's box (grown by one pixel for its soft edge) the ground is at most 8.
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                if ((x < minX - 1 || x > maxX + 1 || y < minY - 1 || y > maxY + 1) && maxChannel (d, x0 + x, y) > 8)
                {
                    error = "the ground of the third gemstone is not black at (" + juce::String (x0 + x) + ", " + juce::String (y) + ")";
                    return false;
                }

        // No holes: the keyed stone is opaque (max >= 22) wherever it is not near its rim.
        const auto cx = (minX + maxX) * 0.5, cy = (minY + maxY) * 0.5;
        const auto hx = (maxX - minX) * 0.5 - 4.0, hy = (maxY - minY) * 0.5 - 4.0;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x)
            {
                const auto u = (x - cx) / hx, v = (y - cy) / hy;
                if (u * u + v * v < 0.8 && maxChannel (d, x0 + x, y) < 22)
                {
                    error = "the third gemstone is not opaque at (" + juce::String (x0 + x) + ", " + juce::String (y) + ")";
                    return false;
                }
            }

        const auto cropAspect = (double) (maxX - minX + 1) / (double) (maxY - minY + 1);
        if (std::abs (cropAspect / accentAspect - 1.0) > 0.01)
        {
            error = "the third gemstone's crop is " + juce::String (cropAspect, 4) + " wide per unit of height, the accent glyph "
                    + juce::String (accentAspect, 4);
            return false;
        }

        return true;
    }

    /** The crystal covers its outline: no pixel inside it shows the checkerboard. */
    bool checkLens (const juce::Image& image, const Masters& m, juce::String& error)
    {
        const auto& s = m.lens;
        const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);

        // The crop the panel takes.
        for (int y = 90; y < 1170 && y < image.getHeight(); ++y)
            for (int x = 94; x < 1174 && x < image.getWidth(); ++x)
            {
                const auto cx = x + 0.5, cy = y + 0.5;
                if (! insidePolygon (s.outline, cx, cy) || polygonEdgeDistance (s.outline, cx, cy) < 1.0)
                    continue;

                const auto c = d.getPixelColour (x, y);
                const auto r = (int) c.getRed(), g = (int) c.getGreen(), b = (int) c.getBlue();
                // The board is neutral and light (even in the ball's shadow); the crystal is tinted.
                if (r == g && g == b && r >= (int) (0.7 * std::min (s.dark.x, s.light.x)))
                {
                    error = "crystal_lens shows the checkerboard inside its outline at (" + juce::String (x) + ", " + juce::String (y) + ")";
                    return false;
                }
            }

        return true;
    }
}

bool writePictureAssets (const juce::File& mastersDir, const juce::File& outDir, juce::String& error)
{
    error.clear();
    Masters m;

    if (! readMasters (mastersDir.getChildFile ("pictures.json"), m, error))
        return false;

    double accentAspect = 1;
    if (! readAccentAspect (outDir.getChildFile (m.logoFile), m.accentClass, accentAspect, error))
        return false;

    if (! outDir.isDirectory() && ! outDir.createDirectory())
    {
        error = "cannot create " + outDir.getFullPathName();
        return false;
    }

    const auto charcoalFile = outDir.getChildFile (m.charcoalFile);
    if (! writePng (renderCharcoalTexture (m.charcoal), charcoalFile, error)
        || ! reload (charcoalFile, m.charcoal.width, m.charcoal.height, error).isValid())
        return false;

    const auto gemFile = outDir.getChildFile (m.gemFile);
    const auto gemWidth = m.gems.tile * (int) m.gems.gems.size();
    if (! writePng (renderCarvedGemstones (m.gems, accentAspect), gemFile, error))
        return false;
    const auto gems = reload (gemFile, gemWidth, m.gems.tile, error);
    if (! gems.isValid() || ! checkGemstones (gems, m, accentAspect, error))
        return false;

    const auto lensFile = outDir.getChildFile (m.lensFile);
    if (! writePng (renderCrystalLens (m.lens), lensFile, error))
        return false;
    const auto lens = reload (lensFile, m.lens.size, m.lens.size, error);
    return lens.isValid() && checkLens (lens, m, error);
}
