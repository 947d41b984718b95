/*
 * Lays out samples of the look-and-feel classes and drawing helpers on one fixed-size sheet. The
 * constructor builds the sections one after another; each adds captions, which paint draws, and
 * parts, which are child components. A part is either a real component with a look attached or a
 * swatch whose painter calls the drawing code directly, which allows states such as hover to be
 * shown without a mouse. The looks are shared by many parts, so the destructor detaches them
 * before the members go away.
 */
#include "ContactSheet.h"

#include "PreviewArtwork.h"

#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/PlateDrawing.h"
#include "lookandfeel/SvgOutlines.h"

namespace kelva_preview
{

    namespace palette = vensa::palette;

    namespace
    {
        // The sections use absolute coordinates, so they must fit by hand: the rightmost caption
        // ends at x = 500 + 260 = 760 and the outlines end at y = 535 + 90 = 625.
        constexpr int sheetWidth = 770;
        constexpr int sheetHeight = 640;

        // One line of a sample menu; the flags match the item states that drawPopupMenuItem takes.
        struct MenuRow
        {
            juce::String text, shortcut;
            bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
        };

        // Used both to measure a menu and to paint it, so the two passes see the same rows. The
        // fourth row is a separator and has no text.
        std::vector<MenuRow> menuRows()
        {
            //        text                   shortcut  separator active highlighted ticked subMenu
            return { { "INIT", {}, false, true, false, true, false },
                     { "Bright Sweep", {}, false, true, true, false, false },
                     { "Dark Drift", {}, false, true, false, false, false },
                     { {}, {}, true, true, false, false, false },
                     { "Inactive and ticked", {}, false, false, false, true, false },
                     { "Factory", {}, false, true, false, false, true },
                     { "Save preset...", "Ctrl+S", false, true, false, false, false } };
        }
    }

    ContactSheet::ContactSheet()
    {
        setSize (sheetWidth, sheetHeight);

        // Children are painted in the order they are added, so inside a section whatever belongs
        // in front has to be added later.
        buildBaseLook();
        buildBarCombo();
        buildMenus();
        buildPlates();
        buildDialog();
        buildTooltips();
        buildOutlines();
    }

    // This body runs before any member is destroyed, so no part still refers to a look when that
    // look goes, whatever the order of the members.
    ContactSheet::~ContactSheet()
    {
        for (auto& part : parts)
            part->setLookAndFeel (nullptr);
    }

    // JUCE paints a parent before its children, so the background and captions lie beneath the
    // parts.
    void ContactSheet::paint (juce::Graphics& g)
    {
        g.fillAll (palette::panel);
        g.setFont (vensa::text::defaultFont (11.0f));

        for (const auto& c : captions)
        {
            g.setColour (palette::inkFaint);
            g.drawText (c.text, c.area, juce::Justification::centredLeft, true);
        }
    }

    // Attaches a component to the sheet and hands its ownership to parts; the child list of a JUCE
    // component does not own its entries. A null look lets the component inherit one from its
    // parent.
    template <typename ComponentType>
    ComponentType& ContactSheet::add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds,
                                      juce::LookAndFeel* look)
    {
        // Taken before the move. Moving the unique_ptr leaves the component at the same address,
        // so the reference stays valid for as long as parts holds it.
        auto& ref = *component;
        ref.setLookAndFeel (look);
        addAndMakeVisible (ref);
        ref.setBounds (bounds);
        parts.push_back (std::move (component));
        return ref;
    }

    // The painter needs a Graphics and so runs after the build method has returned. It must
    // capture locals by value; capturing this is fine, since the sheet owns the swatch.
    ContactSheet::Swatch& ContactSheet::addSwatch (juce::Rectangle<int> bounds,
                                                   std::function<void (juce::Graphics&, Swatch&)> painter)
    {
        return add (std::make_unique<Swatch> (std::move (painter)), bounds, nullptr);
    }

    void ContactSheet::caption (const juce::String& text, int x, int y, int width)
    {
        captions.push_back ({ text, { x, y, width, 14 } });
    }

    //==============================================================================
    void ContactSheet::buildBaseLook()
    {
        caption ("Base look: rotary sliders, toggles, pill combo, label, input trim", 20, 10, 500);

        // Each knob starts 10 pixels after the previous one ends: 20 + 56 + 10 = 86, then 86 + 72
        // + 10 = 168.
        const struct
        {
            int x, size;
            double value;
        } knobs[] = { { 20, 56, 0.2 }, { 86, 72, 0.5 }, { 168, 96, 0.85 } };
        for (const auto& k : knobs)
        {
            auto& slider = add (
                std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
                { k.x, 30, k.size, k.size }, &baseLook);
            slider.setRange (0.0, 1.0, 0.01);
            slider.setValue (k.value, juce::dontSendNotification);
            // A colour set on the component overrides the one from the look for this slider alone.
            slider.setColour (juce::Slider::rotarySliderFillColourId, palette::amber);
        }

        auto& off = add (std::make_unique<juce::ToggleButton> ("SYNC"), { 290, 34, 70, 20 }, &baseLook);
        off.setToggleState (false, juce::dontSendNotification);

        auto& on = add (std::make_unique<juce::ToggleButton> ("24 DB"), { 370, 34, 70, 20 }, &baseLook);
        on.setColour (juce::TextButton::buttonOnColourId, palette::amber);
        on.setToggleState (true, juce::dontSendNotification);

        // A real button is highlighted only under the mouse, so a temporary one is drawn here with
        // the highlighted flag forced to true.
        addSwatch ({ 450, 34, 70, 20 },
                   [this] (juce::Graphics& g, Swatch& s)
                   {
                       juce::ToggleButton hovered ("HOVER");
                       hovered.setBounds (s.getLocalBounds());
                       baseLook.drawToggleButton (g, hovered, true, false);
                   });
        caption ("off / on / highlighted", 290, 56, 230);

        auto& combo = add (std::make_unique<juce::ComboBox>(), { 290, 80, 150, 22 }, &baseLook);
        combo.addItemList ({ "Low-pass", "Band-pass", "High-pass" }, 1);
        // Item IDs start at 1, as passed above, so this selects "Band-pass". ID 0 would mean no
        // selection.
        combo.setSelectedId (2, juce::dontSendNotification);

        auto& label = add (std::make_unique<juce::Label> ("label", "Label text in the mono face"),
                           { 290, 108, 230, 18 }, &baseLook);
        label.setFont (juce::Font (12.0f));

        auto& trim = add (std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow),
                          { 560, 30, 23, 70 }, &trimAppearance);
        trim.setRange (-24.0, 24.0);
        trim.setValue (6.0, juce::dontSendNotification);
        caption ("input trim", 545, 104, 80);
    }

    void ContactSheet::buildBarCombo()
    {
        caption ("Bar combo: closed, flat left segment (panel), nothing selected, open", 20, 140, 500);

        flatBarLook.roundLeftSegment = false;

        // The selected field is an item ID; 0 leaves the box empty so that its placeholder text
        // shows.
        const struct
        {
            int x;
            vensa::BarComboLookAndFeel* look;
            int selected;
        } boxes[] = {
            { 20, &barLook, 1 },
            { 208, &flatBarLook, 2 },
            { 396, &menuStyle, 0 },
            { 584, &menuStyle, 3 },
        };

        // The box to be opened is found afterwards as the last entry in parts, so the open sample
        // must stay last in the table and nothing may be added between the loop and that lookup.
        for (const auto& b : boxes)
        {
            auto& box = add (std::make_unique<juce::ComboBox>(), { b.x, 160, 158, 27 }, b.look);
            box.addItemList ({ "INIT", "Bright Sweep", "Dark Drift" }, 1);
            box.setTextWhenNothingSelected ("Choose a preset");

            if (b.selected > 0)
                box.setSelectedId (b.selected, juce::dontSendNotification);
        }

        // Return marks the last box open at once; its menu would only appear from
        // the message loop, which this tool never runs.
        if (auto* open = dynamic_cast<juce::ComboBox*> (parts.back().get()))
            open->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    void ContactSheet::buildMenus()
    {
        caption ("Pop-up menus: bar look (amber) and editor menu style (blue)", 20, 200, 460);

        // Adds up the row heights the look asks for, so each swatch is exactly as tall as its
        // menu. The initial 8 is a margin of 4 pixels above and below the rows.
        const auto menuHeight = [] (vensa::BarComboLookAndFeel& look)
        {
            int total = 8;
            for (const auto& row : menuRows())
            {
                int w = 0, h = 0;
                look.getIdealPopupMenuItemSize (row.text, row.separator, 20, w, h);
                total += h;
            }
            return total;
        };

        const std::pair<int, vensa::BarComboLookAndFeel*> menus[] = { { 20, &barLook }, { 250, &menuStyle } };
        for (const auto& [x, look] : menus)
        {
            // The init-capture copies the pointer: a structured binding cannot be captured by name
            // in C++17, and the loop variable is gone by the time the menu is painted.
            addSwatch ({ x, 220, 210, menuHeight (*look) },
                       [look = look] (juce::Graphics& g, Swatch& s)
                       {
                           look->drawPopupMenuBackground (g, s.getWidth(), s.getHeight());
                           // The upper half of the 8 pixels that menuHeight reserves.
                           int y = 4;

                           for (const auto& row : menuRows())
                           {
                               int w = 0, h = 0;
                               // Must use the same arguments as menuHeight, including the standard
                               // height of 20, or the rows would no longer fill the swatch. The
                               // width is ignored, since rows span the whole swatch.
                               look->getIdealPopupMenuItemSize (row.text, row.separator, 20, w, h);
                               // The two null pointers stand for no icon and no text colour of its
                               // own.
                               look->drawPopupMenuItem (g, { 0, y, s.getWidth(), h }, row.separator, row.active,
                                                        row.highlighted, row.ticked, row.subMenu, row.text,
                                                        row.shortcut, nullptr, nullptr);
                               y += h;
                           }
                       });
        }
    }

    void ContactSheet::buildPlates()
    {
        caption ("Plates: recessed plate, with slat overlay; bar segments (inactive, active, flat)", 20, 400, 470);

        addSwatch ({ 20, 420, 220, 80 },
                   [] (juce::Graphics& g, Swatch& s)
                   {
                       // Two plates of 105 pixels with a gap of 10 fill the 220-pixel swatch: the
                       // second runs from 115 to 220.
                       const auto left = s.getLocalBounds().toFloat().withWidth (105.0f);
                       vensa::drawPanelBackground (g, left, 5.0f);
                       const auto right = left.withX (115.0f);
                       vensa::drawPanelBackground (g, right, 5.0f);
                       // Drawn over the same rectangle after the background, which would otherwise
                       // cover the slats.
                       vensa::drawSlatPlate (g, right, 5.0f);
                   });

        addSwatch ({ 250, 420, 230, 80 },
                   [] (juce::Graphics& g, Swatch&)
                   {
                       // The first three segments meet at x = 60 and x = 120 and read as one bar;
                       // the two below stand apart with a gap of 10 pixels.
                       vensa::drawBarSegment (g, { 0.0f, 0.0f, 60.0f, 27.0f }, 4.8f, true, false, false);
                       vensa::drawBarSegment (g, { 60.0f, 0.0f, 60.0f, 27.0f }, 4.8f, false, false, true);
                       vensa::drawBarSegment (g, { 120.0f, 0.0f, 60.0f, 27.0f }, 4.8f, false, true, false);
                       vensa::drawBarSegment (g, { 0.0f, 40.0f, 80.0f, 27.0f }, 4.8f, true, true, false);
                       vensa::drawBarSegment (g, { 90.0f, 40.0f, 80.0f, 27.0f }, 4.8f, true, true, true);
                   });
    }

    void ContactSheet::buildDialog()
    {
        caption ("Preset dialog: alert box, text field, button states", 500, 200, 260);

        // A real juce::AlertWindow is a desktop window: JUCE 7 measures it against
        // a screen in its constructor. The sheet lays the same parts out on a box
        // in the alert colours instead, so that it paints with or without a screen.
        addSwatch ({ 500, 220, 250, 160 },
                   [this] (juce::Graphics& g, Swatch& s)
                   {
                       g.fillAll (dialogLook.findColour (juce::AlertWindow::backgroundColourId));
                       g.setColour (dialogLook.findColour (juce::AlertWindow::outlineColourId));
                       g.drawRect (s.getLocalBounds(), 1);
                       g.setColour (dialogLook.findColour (juce::AlertWindow::textColourId));
                       g.setFont (dialogLook.getAlertWindowTitleFont());
                       g.drawText ("Save preset", 12, 10, s.getWidth() - 24, 22, juce::Justification::centredLeft);
                       g.setFont (dialogLook.getAlertWindowMessageFont());
                       g.drawText ("Name the preset to save.", 12, 34, s.getWidth() - 24, 20,
                                   juce::Justification::centredLeft);
                   });

        // Added after the box swatch so that it appears in front. The box spans 500 to 750 by 220
        // to 380, and the editor and both buttons are placed inside it in sheet coordinates.
        auto& name = add (std::make_unique<juce::TextEditor>(), { 525, 280, 200, 24 }, &dialogLook);
        name.setText ("My preset", false);

        auto& save = add (std::make_unique<juce::TextButton> ("Save"), { 545, 330, 75, 26 }, &dialogLook);
        // Marks the main action: only this button gets the accent text, while Cancel keeps the
        // colour from the look.
        save.setColour (juce::TextButton::textColourOffId, dialogLook.colours.accentText);
        add (std::make_unique<juce::TextButton> ("Cancel"), { 630, 330, 75, 26 }, &dialogLook);

        auto& field = add (std::make_unique<juce::TextEditor>(), { 500, 420, 250, 24 }, &dialogLook);
        field.setText ("Standalone text field", false);

        const struct
        {
            int x;
            const char* text;
            bool highlighted, down;
        } buttons[] = {
            { 500, "Normal", false, false },
            { 585, "Hover", true, false },
            { 670, "Down", false, true },
        };
        for (const auto& b : buttons)
        {
            // The row is captured by value because the swatch paints long after the loop has
            // ended.
            addSwatch ({ b.x, 452, 80, 24 },
                       [this, b] (juce::Graphics& g, Swatch& s)
                       {
                           juce::TextButton button (b.text);
                           button.setBounds (s.getLocalBounds());
                           // The temporary button has no parent, so without this it would look up
                           // its colours in the default look and feel. The look is detached again
                           // before the button is destroyed.
                           button.setLookAndFeel (&dialogLook);
                           dialogLook.drawButtonBackground (g, button, {}, b.highlighted, b.down);
                           dialogLook.drawButtonText (g, button, b.highlighted, b.down);
                           button.setLookAndFeel (nullptr);
                       });
        }
    }

    void ContactSheet::buildTooltips()
    {
        caption ("Tooltips: one line, balanced two lines", 500, 490, 260);

        const juce::String tips[] = { "Cutoff frequency",
                                      "Spreads the arrival times of the frequencies in a band around the cutoff" };
        int y = 510;
        for (const auto& tip : tips)
        {
            // The huge area keeps the style from fitting the tooltip to a screen edge. Only the
            // resulting size is used; the position comes from y.
            const auto bounds = tooltipStyle.getTooltipBounds (tip, { 0, 0 }, { 0, 0, 10000, 10000 });
            addSwatch ({ 500, y, bounds.getWidth(), bounds.getHeight() }, [this, tip] (juce::Graphics& g, Swatch& s)
                       { tooltipStyle.drawTooltip (g, tip, s.getWidth(), s.getHeight()); });
            // The height depends on how the text wraps, so the next tooltip starts 8 pixels below
            // the actual end of this one.
            y += bounds.getHeight() + 8;
        }
    }

    void ContactSheet::buildOutlines()
    {
        caption ("SVG outlines: whole drawing fitted, class st1 with unclassed, class st2, paths one by one", 20, 515,
                 470);

        const auto svg = makeMarkSvg();
        const auto xml = juce::parseXML (svg);

        // Filled by the outline calls below. The painter reads both arrays with the same index, so
        // entry i of each must describe the same path.
        juce::Array<juce::Path> perPath;
        juce::Array<bool> unclassed;
        juce::Path st1, st2;

        // parseXML returns null for malformed text. The paths then stay empty, and the last three
        // cells show only their plates.
        if (xml != nullptr)
        {
            st1 = vensa::svgClassOutline (*xml, "st1", -0.38f, perPath, unclassed);
            st2 = vensa::svgClassOutline (*xml, "st2", -0.38f, perPath, unclassed);
        }

        // Everything local is captured by value, since the painter outlives this method.
        addSwatch ({ 20, 535, 460, 90 },
                   [svg, st1, st2, perPath, unclassed] (juce::Graphics& g, Swatch&)
                   {
                       // Cells are 100 wide at a pitch of 115, so the fourth runs from 345 to 445
                       // and fits the 460-pixel swatch.
                       const auto cellAt = [] (int i)
                       { return juce::Rectangle<float> (115.0f * (float) i, 0.0f, 100.0f, 90.0f); };

                       // The class outlines keep the drawing's own 64-unit frame.
                       const auto frame = [] (juce::Rectangle<float> cell) {
                           // A scale of 1.25 turns 64 units into 80 pixels; the offsets of 10 and
                           // 5 then centre the drawing in the 100 by 90 cell.
                           return juce::AffineTransform::scale (80.0f / 64.0f)
                               .translated (cell.getX() + 10.0f, cell.getY() + 5.0f);
                       };

                       for (int i = 0; i < 4; ++i)
                           vensa::drawPanelBackground (g, cellAt (i), 5.0f);

                       g.setColour (palette::ink);
                       // This outline is fitted to the rectangle it is given, so it needs no frame
                       // transform, unlike the three cells after it.
                       g.fillPath (vensa::svgToFittedOutline (svg, cellAt (0).reduced (10.0f)));

                       g.setColour (palette::amber);
                       g.fillPath (st1, frame (cellAt (1)));

                       g.setColour (vensa::palette::accent);
                       g.fillPath (st2, frame (cellAt (2)));

                       for (int i = 0; i < perPath.size(); ++i)
                       {
                           // Green marks the paths flagged as unclassed, amber the others, so the
                           // grouping can be checked by eye.
                           g.setColour (unclassed[i] ? palette::ledGreen : palette::amber);
                           g.strokePath (perPath.getReference (i), juce::PathStrokeType (1.0f), frame (cellAt (3)));
                       }
                   });
    }

}   // namespace kelva_preview
