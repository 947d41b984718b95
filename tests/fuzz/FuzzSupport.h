#pragma once

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// libFuzzer's entry points, which every harness defines.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace kelva_fuzz
{

    /** The message manager the parameter state's timer needs, made once for the run
    and never shut down: the harnesses' own statics outlive any exit-time shutdown. */
    inline void initialiseJuce() { juce::initialiseJuce_GUI(); }

    /** Stops the run with a report: libFuzzer keeps the input that got here. */
    [[noreturn]] inline void fail (const char* what)
    {
        std::fprintf (stderr, "kelva fuzz: %s\n", what);
        std::abort();
    }

    inline void check (bool condition, const char* what)
    {
        if (! condition)
            fail (what);
    }

    /** Every parameter holds a finite normalised value within 0..1. */
    template <typename Processor>
    void checkParameters (Processor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();
            check (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "a parameter left 0..1");
        }
    }

}   // namespace kelva_fuzz
