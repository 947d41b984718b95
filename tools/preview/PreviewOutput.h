#pragma once

#include <juce_graphics/juce_graphics.h>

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
}
