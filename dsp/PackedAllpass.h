#pragma once

#include "dsp/RefractionChain.h"

#include <array>

//==============================================================================
/** Runners that take a stereo pair's two all-pass chains through a pass of
    consecutive sections side by side in vector registers.

    Every kernel does, lane by lane, the operations of AllpassSection::process in
    the same order, so all of them give bit-identical results; the widest one the
    processor runs is the default.
*/
struct PackedAllpass
{
    enum class Kernel
    {
        portable,   // no packed runner: the caller runs sections one by one
        sse2,       // 2 lanes: one section of both chains
        avx2        // 4 lanes: two neighbouring sections of both chains
    };

    /** The widest kernel this build and this processor can run. */
    static Kernel widest() noexcept;

    static bool canRun (Kernel) noexcept;

    /** Sections per pass of runPair. */
    static constexpr int passWidth = 12;

    /** Samples [begin, end) of left and right through passWidth consecutive
        sections of each chain, sections[0] the left chain's and sections[1] the
        right one's. Every sample passes both chains; every section either glides
        through the whole run (gliding) or does not glide at all.

        The kernel must be one that canRun accepts, other than portable.
    */
    static void runPair (Kernel, bool gliding, const std::array<AllpassSection*, 2>& sections, double* left,
                         double* right, int begin, int end) noexcept;
};
