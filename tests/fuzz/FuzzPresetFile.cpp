#include "fuzz/FuzzSupport.h"

#include "plugin/KelvaProcessor.h"
#include "state/PresetFileReader.h"
#include "state/PresetFiles.h"

#include <cstdint>

// A preset file as anyone may send it: read, migrate and apply as the preset menu
// does, and whatever was accepted must read back once written again.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kelva_fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static KelvaProcessor processor;
    static const juce::TemporaryFile file (presetFileExtension);

    if (! file.getFile().replaceWithData (data, size))
        return 0;

    const auto tree = readPresetFile (file.getFile());
    applyPresetFile (processor.presetState, processor.undoManager, file.getFile());
    kelva_fuzz::checkParameters (processor);

    if (tree.isValid())
    {
        const auto xml = tree.createXml();
        kelva_fuzz::check (xml != nullptr, "an accepted tree does not write");

        const auto text = xml->toString();
        if ((std::size_t) text.getNumBytesAsUTF8() <= maximumXmlBytes)
            kelva_fuzz::check (parseStrictXml (text.toRawUTF8(), text.getNumBytesAsUTF8()) != nullptr,
                               "an accepted tree does not read back once written");
    }

    return 0;
}
