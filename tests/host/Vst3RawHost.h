#pragma once

// A minimal VST3 host on the SDK headers that JUCE bundles, for what JUCE's hosting
// layer does not reach: the module's exports, the factory and the raw interfaces.

#include <juce_audio_processors/juce_audio_processors.h>

// The SDK's own host application class, before JUCE's SDK header undefines the macros it uses.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter",
                                     "-Wzero-as-null-pointer-constant", "-Wextra-semi", "-Wsign-conversion",
                                     "-Wconversion", "-Wextra")
#include <public.sdk/source/vst/hosting/hostclasses.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>

#include "host/HostedKelva.h"

namespace kelva_test
{

    using namespace Steinberg;

    inline juce::String toString (const Vst::String128 text)
    {
        return juce::String (
            juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    //==============================================================================
    /** The bundle's shared object, opened and entered as a Linux VST3 host does, and closed again. */
    class Vst3Module
    {
    public:
        Vst3Module()
        {
            const auto library = testBundle().getChildFile ("Contents/x86_64-linux/Kelva.so");
            handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

            if (auto* entry = reinterpret_cast<bool (*) (void*)> (symbol ("ModuleEntry")))
                entered = entry (handle);
        }

        ~Vst3Module()
        {
            if (entered)
                if (auto* exit = reinterpret_cast<bool (*)()> (symbol ("ModuleExit")))
                    exit();

            if (handle != nullptr)
                dlclose (handle);
        }

        bool isOpen() const noexcept { return handle != nullptr && entered; }

        void* symbol (const char* name) const { return handle != nullptr ? dlsym (handle, name) : nullptr; }

        IPtr<IPluginFactory> factory() const
        {
            using GetFactory = IPluginFactory*(PLUGIN_API*) ();

            if (auto* get = reinterpret_cast<GetFactory> (symbol ("GetPluginFactory")))
                return owned (get());

            return {};
        }

    private:
        void* handle = nullptr;
        bool entered = false;

        JUCE_DECLARE_NON_COPYABLE (Vst3Module)
    };

    //==============================================================================
    /** A component and its controller, created, initialised and connected as a host does. */
    class ConnectedPlugin
    {
        // The SDK's host object ignores reference counting, so it is held by value
        // and outlives the component and controller that were given it.
        Vst::HostApplication hostApplication;

    public:
        ConnectedPlugin (IPluginFactory& factory, FIDString componentClass)
        {
            void* object = nullptr;

            if (factory.createInstance (componentClass, Vst::IComponent::iid, &object) != kResultOk)
                return;

            component = owned (static_cast<Vst::IComponent*> (object));

            if (component->initialize (&hostApplication) != kResultOk)
                return;

            componentInitialised = true;
            TUID controllerId {};

            if (component->getControllerClassId (controllerId) != kResultOk)
                return;

            object = nullptr;

            if (factory.createInstance (controllerId, Vst::IEditController::iid, &object) != kResultOk)
                return;

            controller = owned (static_cast<Vst::IEditController*> (object));

            if (controller->initialize (&hostApplication) != kResultOk)
                return;

            controllerInitialised = true;
            componentPoint = FUnknownPtr<Vst::IConnectionPoint> (component);
            controllerPoint = FUnknownPtr<Vst::IConnectionPoint> (controller);

            if (componentPoint && controllerPoint)
            {
                componentPoint->connect (controllerPoint);
                controllerPoint->connect (componentPoint);
            }
        }

        ~ConnectedPlugin()
        {
            if (componentPoint && controllerPoint)
            {
                componentPoint->disconnect (controllerPoint);
                controllerPoint->disconnect (componentPoint);
            }

            if (controllerInitialised)
                controller->terminate();

            if (componentInitialised)
                component->terminate();
        }

        bool isReady() const noexcept
        {
            return componentInitialised && controllerInitialised && componentPoint && controllerPoint;
        }

        IPtr<Vst::IComponent> component;
        IPtr<Vst::IEditController> controller;

    private:
        IPtr<Vst::IConnectionPoint> componentPoint, controllerPoint;
        bool componentInitialised = false, controllerInitialised = false;

        JUCE_DECLARE_NON_COPYABLE (ConnectedPlugin)
    };

}   // namespace kelva_test
