#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/KelvaProcessor.h"

#include <functional>
#include <iostream>

namespace kelva_preview
{
    /** Writes an image as PNG, replacing the file; prints its path and size. */
    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (stream.failedToOpen() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "kelva-preview: cannot write " << file.getFullPathName() << "\n";
            return false;
        }

        std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
        return true;
    }

    /** Sets a parameter from its plain value, as the host would. */
    inline void setPlain (KelvaProcessor& processor, const char* id, float plain)
    {
        if (auto* parameter = processor.presetState.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Writes dir/name@1x.png and @2x.png: snapshots of crop of component, one
        per look, columns to a row; setLook (i) sets look i before its snapshot.
    */
    inline bool writeCropSheets (const juce::File& dir, const juce::String& name, juce::Component& component,
                                 juce::Rectangle<int> crop, int numLooks, int columns,
                                 const std::function<void (int)>& setLook)
    {
        const auto rows = (numLooks + columns - 1) / columns;

        for (const auto scale : { 1, 2 })
        {
            juce::Image sheet (juce::Image::ARGB, crop.getWidth() * columns * scale, crop.getHeight() * rows * scale,
                               true);
            juce::Graphics sg (sheet);

            for (int i = 0; i < numLooks; ++i)
            {
                setLook (i);
                const auto image = component.createComponentSnapshot (crop, true, (float) scale);
                sg.drawImageAt (image, (i % columns) * crop.getWidth() * scale,
                                (i / columns) * crop.getHeight() * scale);
            }

            if (! writePng (sheet, dir.getChildFile (name + "@" + juce::String (scale) + "x.png")))
                return false;
        }

        return true;
    }
}
