/*
 * Opens the editor on a new processor for each row of a settings table and takes a snapshot at two
 * sizes. Parameters are applied before the editor is created. The meters are fed and the timer
 * callback is called by hand, since no message loop runs here.
 */
#include "EditorPreview.h"
#include "PreviewOutput.h"

#include "editor/KelvaEditor.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"

#include <memory>

namespace kelva_preview
{
    namespace
    {
        struct Setting
        {
            const char* name;
            float normalised;   // every parameter but bypass; below 0: the defaults
            bool bypassed;
            float meterPeak;   // fed to both meters before the ticks
        };

        const Setting settings[] = {
            { "defaults", -1.0f, false, 0.0f }, { "quarter", 0.25f, false, 0.3f }, { "half", 0.5f, false, 0.6f },
            { "full", 1.0f, false, 1.2f },      { "bypassed", 0.5f, true, 0.0f },
        };

        void apply (KelvaProcessor& processor, const Setting& setting)
        {
            // For "defaults", with -1, only bypass is written and the rest keep their initial
            // values. A parameter without an id counts as an ordinary one.
            for (auto* parameter : processor.getParameters())
            {
                const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
                const auto isBypass = withId != nullptr && withId->paramID == ParameterIds::bypass;

                if (isBypass)
                    parameter->setValueNotifyingHost (setting.bypassed ? 1.0f : 0.0f);
                else if (setting.normalised >= 0.0f)
                    parameter->setValueNotifyingHost (setting.normalised);
            }
        }
    }

    bool writeEditorPreviews (const juce::File& dir)
    {
        for (const auto& setting : settings)
        {
            // A new processor for each row, so no value carries over from the row before.
            KelvaProcessor processor;
            apply (processor, setting);

            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            auto* kelvaEditor = dynamic_cast<KelvaEditor*> (editor.get());

            if (kelvaEditor == nullptr)
                return false;

            // A readout, as after the user touched the cutoff knob.
            kelvaEditor->getPanel().readoutParamId = ParameterIds::cutoff;

            for (const auto scale : { 1, 2 })
            {
                // The editor itself is resized and the snapshot scale stays at 1, so the 2x image
                // shows its real layout at double size.
                editor->setSize (KelvaPanel::designWidth * scale, KelvaPanel::designHeight * scale);

                // The peaks are written again before each tick, so all three ticks start from the
                // same level. "full" feeds 1.2 to the input and 0.96 to the output.
                for (int i = 0; i < 3; ++i)
                {
                    for (size_t ch = 0; ch < 2; ++ch)
                    {
                        processor.inputPeak[ch] = setting.meterPeak;
                        processor.outputPeak[ch] = setting.meterPeak * 0.8f;
                    }

                    kelvaEditor->timerCallback();
                }

                const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
                const auto file = dir.getChildFile (juce::String ("kelva-editor-") + setting.name + "@"
                                                    + juce::String (scale) + "x.png");

                if (! writePng (image, file))
                    return false;
            }

            // The processor keeps a pointer to its active editor and has to drop it before the
            // unique_ptr deletes the editor at the end of this pass.
            processor.editorBeingDeleted (editor.get());
        }

        return true;
    }
}
