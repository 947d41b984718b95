/*
 * Runs the all-pass sections of a stereo pair together, with the left and right chain in
 * neighbouring lanes of a register. The build decides which kernels exist, canRun adds the CPU
 * check for AVX2, and runPair hands a run of samples to the chosen kernel. A kernel copies the
 * lattices and states of a group of sections into locals, sends the run through them as a
 * wavefront and writes them back before the next group starts. Audio is processed in place, so a
 * later group reads what the earlier one wrote.
 */
#include "dsp/PackedAllpass.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
// Defined as 0 or 1 rather than left undefined, because canRun also compares it in ordinary code.
#define KELVA_SSE2_KERNEL 1
#else
#define KELVA_SSE2_KERNEL 0
#endif

// The wider kernel is built for its own target and chosen at run time.
#if KELVA_SSE2_KERNEL && (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KELVA_AVX2_KERNEL 1
// Enables AVX2 for the marked functions alone, so the rest of the file still runs on CPUs without
// it. This target does not by itself bring in FMA; a fused multiply-add rounds once instead of
// twice and would change the output bits.
#define KELVA_AVX2_TARGET __attribute__ ((target ("avx2")))
#else
#define KELVA_AVX2_KERNEL 0
#endif

// The runners only pay off with every step of the wavefront inlined.
#if defined(__GNUC__) || defined(__clang__)
#define KELVA_ALWAYS_INLINE __attribute__ ((always_inline))
#else
#define KELVA_ALWAYS_INLINE
#endif

namespace
{
    // Resets the glide of the sections whose glide ends with this run, as
    // AllpassSection::process ends it.
    void finishGlide (AllpassSection& section, int count) noexcept
    {
        // count must not exceed glideRemaining: a value that passes below zero misses the test for
        // 0, and the step would stay in place.
        section.glideRemaining -= count;

        if (section.glideRemaining == 0)
            section.step = { 0.0, 0.0, 0.0, 0.0 };
    }
}

//==============================================================================
#if KELVA_SSE2_KERNEL
namespace
{
    constexpr int sse2Group = 3;

    // Calls fn with each index of the sequence, highest first, as a constant, so
    // that arrays indexed by it can stay in registers.
    template <typename Fn, int... index>
    KELVA_ALWAYS_INLINE inline void forEachDescending (Fn&& fn, std::integer_sequence<int, index...>) noexcept
    {
        (fn (std::integral_constant<int, (int) sizeof...(index) - 1 - index>()), ...);
    }

    struct Sse2Lattice
    {
        // Each register holds one coefficient for both chains, left in the low lane and right in
        // the high lane. _mm_set_pd takes the high lane first, which is why r comes before l
        // wherever these are packed.
        __m128d k1, c1, k2, c2;
    };

    inline Sse2Lattice packLattices (const AllpassSection::Lattice& l, const AllpassSection::Lattice& r) noexcept
    {
        return { _mm_set_pd (r.k1, l.k1), _mm_set_pd (r.c1, l.c1), _mm_set_pd (r.k2, l.k2), _mm_set_pd (r.c2, l.c2) };
    }

    inline double lane (__m128d v, std::size_t index) noexcept
    {
        double lanes[2];
        _mm_storeu_pd (lanes, v);
        return lanes[index];
    }

    /*  Three sections of both chains, the left chain in the low lane and the right
        one in the high lane. Wavefront: at time t section g works on sample
        begin + t - g; between sections the sample stays in a register, and the
        highest section goes first so that it takes its input before the one
        below replaces it.
    */
    template <bool gliding>
    void runSse2Group (AllpassSection* leftSections, AllpassSection* rightSections, double* left, double* right,
                       int begin, int end) noexcept
    {
        // With three sections the sequence is 0, 1, 2 and the calls run with 2, 1, 0.
        constexpr auto sectionIndices = std::make_integer_sequence<int, sse2Group>();
        Sse2Lattice lattice[sse2Group], step[sse2Group];
        __m128d s0[sse2Group], s1[sse2Group], carry[sse2Group];

        forEachDescending (
            [&] (auto g)
            {
                const auto& l = leftSections[g];
                const auto& r = rightSections[g];
                lattice[g] = packLattices (l.lattice, r.lattice);
                step[g] = packLattices (l.step, r.step);
                s0[g] = _mm_set_pd (r.s0, l.s0);
                s1[g] = _mm_set_pd (r.s1, l.s1);
            },
            sectionIndices);

        const int count = end - begin;

        // Performs time step t for the sections lowest to highest. The bounds are run-time values,
        // while g is a constant, so the choices between first, middle and last section are made at
        // compile time.
        auto advance = [&] (int t, int lowest, int highest) KELVA_ALWAYS_INLINE
        {
            forEachDescending (
                [&] (auto section) KELVA_ALWAYS_INLINE
                {
                    constexpr int g = decltype (section)::value;

                    if (g < lowest || g > highest)
                        return;

                    const int i = begin + t - g;
                    __m128d x;

                    // The first section alone reads the buffers. It is two samples ahead of the
                    // last section's writes, so working in place never overwrites input that is
                    // still needed.
                    if constexpr (g == 0)
                        x = _mm_loadh_pd (_mm_load_sd (left + i), right + i);
                    else
                        x = carry[g - 1];

                    auto& l = lattice[g];

                    // The glide moves before the coefficients are used, so the first sample of a
                    // run already has one step added.
                    if constexpr (gliding)
                    {
                        l.k1 = _mm_add_pd (l.k1, step[g].k1);
                        l.c1 = _mm_add_pd (l.c1, step[g].c1);
                        l.k2 = _mm_add_pd (l.k2, step[g].k2);
                        l.c2 = _mm_add_pd (l.c2, step[g].c2);
                    }

                    // Two lattice stages, the outer with k2 and c2, the inner with k1 and c1. All
                    // four results come from the old s0 and s1, so the states may be stored only
                    // afterwards. With k1 = k2 = 0 and c1 = c2 = 1 the section is a delay of two
                    // samples: an input of 1 goes into s0, moves to s1 on the next sample and
                    // comes out as o on the one after.
                    const __m128d f1 = _mm_sub_pd (_mm_mul_pd (l.c2, x), _mm_mul_pd (l.k2, s1[g]));
                    const __m128d f0 = _mm_sub_pd (_mm_mul_pd (l.c1, f1), _mm_mul_pd (l.k1, s0[g]));
                    const __m128d g1 = _mm_add_pd (_mm_mul_pd (l.k1, f1), _mm_mul_pd (l.c1, s0[g]));
                    const __m128d o = _mm_add_pd (_mm_mul_pd (l.k2, x), _mm_mul_pd (l.c2, s1[g]));
                    s0[g] = f0;
                    s1[g] = g1;

                    if constexpr (g == sse2Group - 1)
                    {
                        _mm_storel_pd (left + i, o);
                        _mm_storeh_pd (right + i, o);
                    }
                    else
                    {
                        carry[g] = o;
                    }
                },
                sectionIndices);
        };

        // The wavefront fills, runs steady, then drains. For count = 5, t = 0 and 1 fill, t = 2 to
        // 4 run all three sections, t = 5 runs sections 1 and 2, and t = 6 runs section 2 alone. A
        // run shorter than the group has no steady part: count = 1 takes sample 0 through section
        // 0, 1 and 2 at t = 0, 1 and 2. With count = 0 no section runs at all.
        const int steadyFrom = std::min (sse2Group - 1, count);

        for (int t = 0; t < steadyFrom; ++t)
            advance (t, 0, t);

        for (int t = steadyFrom; t < count; ++t)
            advance (t, 0, sse2Group - 1);

        for (int t = std::max (count, steadyFrom); t < count + sse2Group - 1; ++t)
            advance (t, t - count + 1, std::min (sse2Group - 1, t));

        forEachDescending (
            [&] (auto g)
            {
                // The lattice goes back along with the states, since a glide has moved it. The
                // step was only read, so it needs no copy; finishGlide clears it if the glide is
                // over.
                AllpassSection* const chains[] { leftSections + (int) g, rightSections + (int) g };

                for (std::size_t c = 0; c < 2; ++c)
                {
                    auto& section = *chains[c];
                    section.lattice = { lane (lattice[g].k1, c), lane (lattice[g].c1, c), lane (lattice[g].k2, c),
                                        lane (lattice[g].c2, c) };
                    section.s0 = lane (s0[g], c);
                    section.s1 = lane (s1[g], c);

                    if constexpr (gliding)
                        finishGlide (section, count);
                }
            },
            sectionIndices);
    }

    template <bool gliding>
    void runSse2 (const std::array<AllpassSection*, 2>& sections, double* left, double* right, int begin,
                  int end) noexcept
    {
        // A remainder would make the last group reach past the sections of this pass.
        static_assert (PackedAllpass::passWidth % sse2Group == 0);

        // Group after group over the whole run is the same as one wavefront through all.
        for (int first = 0; first < PackedAllpass::passWidth; first += sse2Group)
            runSse2Group<gliding> (sections[0] + first, sections[1] + first, left, right, begin, end);
    }
}
#endif

//==============================================================================
#if KELVA_AVX2_KERNEL
namespace
{
    constexpr int avx2Group = 6;
    /*  Two neighbouring sections of both chains per register: lanes 0 and 1 hold
        section 2r of the left and right chain, lanes 2 and 3 section 2r + 1. At
        time t the low half works on sample t - 2r and the high half on sample
        t - 2r - 1, so each half takes its input from the step before: the low
        half from the high half of the register below, the high half from its own
        register's low half.

        Only the states stay in registers. The lattice values wait in memory: their
        glide is no part of the recurrence, so the loads cost no latency.
    */
    struct Avx2Pass
    {
        static constexpr int registers = avx2Group / 2;
        // The order has to match the values array in runAvx2Group, which fills the lattice table
        // by position. The four d entries are the glide steps of the four above them.
        enum Value
        {
            k1,
            c1,
            k2,
            c2,
            dk1,
            dc1,
            dk2,
            dc2,
            numValues
        };

        // The aligned loads and stores in get and set fault on an address that is not a multiple
        // of 32.
        alignas (32) double lattice[registers][numValues][4];
        __m256d s0[registers], s1[registers], out[registers];

        KELVA_AVX2_TARGET __m256d get (int r, Value v) const noexcept { return _mm256_load_pd (lattice[r][v]); }
        KELVA_AVX2_TARGET void set (int r, Value v, __m256d x) noexcept { _mm256_store_pd (lattice[r][v], x); }
    };

    KELVA_AVX2_TARGET inline __m256d laneMask (bool lowHalf, bool highHalf) noexcept
    {
        // -1 sets all 64 bits of a lane, including the sign bit that _mm256_blendv_pd looks at to
        // take its second operand.
        const long long low = lowHalf ? -1 : 0, high = highHalf ? -1 : 0;
        return _mm256_castsi256_pd (_mm256_set_epi64x (high, high, low, low));
    }

    // One time step of the wavefront. A partial step, while the wavefront fills or
    // drains, keeps the state of every lane whose sample lies outside the run.
    template <bool gliding, bool partial>
    KELVA_AVX2_TARGET KELVA_ALWAYS_INLINE inline void avx2Step (Avx2Pass& p, double* left, double* right, int t,
                                                                int count) noexcept
    {
        constexpr int registers = Avx2Pass::registers;

        // Highest register first: register r needs out[r - 1] from the previous time step, before
        // this step replaces it.
        for (int r = registers - 1; r >= 0; --r)
        {
            __m256d x;

            if (r == 0)
            {
                // While the wavefront drains, t is past the end of the run, so nothing may be read
                // there. The zero only enters lanes whose results are masked out.
                const __m128d in =
                    (! partial || t < count) ? _mm_loadh_pd (_mm_load_sd (left + t), right + t) : _mm_setzero_pd();
                // Selector 0x20 joins the low halves of both operands: the new sample goes to
                // section 0, and section 0's previous output to section 1.
                x = _mm256_permute2f128_pd (_mm256_castpd128_pd256 (in), p.out[0], 0x20);
            }
            else
            {
                // Selector 0x21 joins the high half of the first operand with the low half of the
                // second, so sections 2r and 2r + 1 receive the previous outputs of sections 2r -
                // 1 and 2r.
                x = _mm256_permute2f128_pd (p.out[r - 1], p.out[r], 0x21);
            }

            __m256d k1 = p.get (r, Avx2Pass::k1), c1 = p.get (r, Avx2Pass::c1);
            __m256d k2 = p.get (r, Avx2Pass::k2), c2 = p.get (r, Avx2Pass::c2);
            __m256d valid = _mm256_setzero_pd();

            if constexpr (partial)
            {
                // For count = 8 and t = 3, register 0 works on samples 3 and 2, register 1 on
                // samples 1 and 0, and register 2 on -1 and -2, so register 2 keeps its state.
                const int low = t - 2 * r, high = low - 1;
                valid = laneMask (low >= 0 && low < count, high >= 0 && high < count);
            }

            if constexpr (gliding)
            {
                const __m256d moved[] { _mm256_add_pd (k1, p.get (r, Avx2Pass::dk1)),
                                        _mm256_add_pd (c1, p.get (r, Avx2Pass::dc1)),
                                        _mm256_add_pd (k2, p.get (r, Avx2Pass::dk2)),
                                        _mm256_add_pd (c2, p.get (r, Avx2Pass::dc2)) };
                k1 = moved[0];
                c1 = moved[1];
                k2 = moved[2];
                c2 = moved[3];

                if constexpr (partial)
                {
                    // Lanes outside the run keep their old coefficients, so every section glides
                    // exactly count times however long the fill and drain take.
                    p.set (r, Avx2Pass::k1, _mm256_blendv_pd (p.get (r, Avx2Pass::k1), k1, valid));
                    p.set (r, Avx2Pass::c1, _mm256_blendv_pd (p.get (r, Avx2Pass::c1), c1, valid));
                    p.set (r, Avx2Pass::k2, _mm256_blendv_pd (p.get (r, Avx2Pass::k2), k2, valid));
                    p.set (r, Avx2Pass::c2, _mm256_blendv_pd (p.get (r, Avx2Pass::c2), c2, valid));
                }
                else
                {
                    p.set (r, Avx2Pass::k1, k1);
                    p.set (r, Avx2Pass::c1, c1);
                    p.set (r, Avx2Pass::k2, k2);
                    p.set (r, Avx2Pass::c2, c2);
                }
            }

            const __m256d f1 = _mm256_sub_pd (_mm256_mul_pd (c2, x), _mm256_mul_pd (k2, p.s1[r]));
            const __m256d f0 = _mm256_sub_pd (_mm256_mul_pd (c1, f1), _mm256_mul_pd (k1, p.s0[r]));
            const __m256d g1 = _mm256_add_pd (_mm256_mul_pd (k1, f1), _mm256_mul_pd (c1, p.s0[r]));
            const __m256d o = _mm256_add_pd (_mm256_mul_pd (k2, x), _mm256_mul_pd (c2, p.s1[r]));

            if constexpr (partial)
            {
                p.s0[r] = _mm256_blendv_pd (p.s0[r], f0, valid);
                p.s1[r] = _mm256_blendv_pd (p.s1[r], g1, valid);
            }
            else
            {
                p.s0[r] = f0;
                p.s1[r] = g1;
            }

            // No mask is needed here. An output for a sample outside the run is taken up one step
            // later by a half working on that same sample, which is masked as well.
            p.out[r] = o;

            if (r == registers - 1)
            {
                // The last section is the high half of the top register, five samples behind the
                // first. In steady steps t lies between 5 and count - 1, so i is within the run
                // without a test.
                const int i = t - (2 * registers - 1);

                if (! partial || (i >= 0 && i < count))
                {
                    const __m128d last = _mm256_extractf128_pd (o, 1);
                    _mm_storel_pd (left + i, last);
                    _mm_storeh_pd (right + i, last);
                }
            }
        }
    }

    template <bool gliding>
    KELVA_AVX2_TARGET void runAvx2Group (const std::array<AllpassSection*, 2>& sections, double* left, double* right,
                                         int begin, int end) noexcept
    {
        constexpr int registers = Avx2Pass::registers;
        constexpr int depth = avx2Group;
        Avx2Pass p;

        // Lane j holds section 2r + j / 2 of chain j % 2.
        auto sectionOf = [&] (int r, int laneIndex) -> AllpassSection&
        { return sections[(size_t) (laneIndex & 1)][2 * r + (laneIndex >> 1)]; };

        for (int r = 0; r < registers; ++r)
        {
            for (int j = 0; j < 4; ++j)
            {
                const auto& section = sectionOf (r, j);
                const double values[] { section.lattice.k1, section.lattice.c1, section.lattice.k2, section.lattice.c2,
                                        section.step.k1,    section.step.c1,    section.step.k2,    section.step.c2 };

                for (int v = 0; v < Avx2Pass::numValues; ++v)
                    p.lattice[r][v][j] = values[v];
            }

            const auto& l0 = sectionOf (r, 0);
            const auto& r0 = sectionOf (r, 1);
            const auto& l1 = sectionOf (r, 2);
            const auto& r1 = sectionOf (r, 3);
            p.s0[r] = _mm256_set_pd (r1.s0, l1.s0, r0.s0, l0.s0);
            p.s1[r] = _mm256_set_pd (r1.s1, l1.s1, r0.s1, l0.s1);
            p.out[r] = _mm256_setzero_pd();
        }

        const int count = end - begin;
        double* const l = left + begin;
        double* const rt = right + begin;
        // Five steps fill the six sections. For count = 8, t = 0 to 4 fill, 5 to 7 are steady and
        // 8 to 12 drain; for count = 3 there is no steady step, and the samples leave at t = 5, 6
        // and 7. With count = 0 the drain still steps, but every lane is masked and nothing is
        // read from or written to the buffers.
        const int steadyFrom = std::min (depth - 1, count);

        for (int t = 0; t < steadyFrom; ++t)
            avx2Step<gliding, true> (p, l, rt, t, count);

        for (int t = steadyFrom; t < count; ++t)
            avx2Step<gliding, false> (p, l, rt, t, count);

        for (int t = std::max (count, steadyFrom); t < count + depth - 1; ++t)
            avx2Step<gliding, true> (p, l, rt, t, count);

        for (int r = 0; r < registers; ++r)
        {
            double s0[4], s1[4];
            _mm256_storeu_pd (s0, p.s0[r]);
            _mm256_storeu_pd (s1, p.s1[r]);

            for (int j = 0; j < 4; ++j)
            {
                auto& section = sectionOf (r, j);
                // In a gliding run the table holds the coefficients after their last step, so the
                // next run continues from there.
                const auto& values = p.lattice[r];
                section.lattice = { values[Avx2Pass::k1][j], values[Avx2Pass::c1][j], values[Avx2Pass::k2][j],
                                    values[Avx2Pass::c2][j] };
                section.s0 = s0[j];
                section.s1 = s1[j];

                if constexpr (gliding)
                    finishGlide (section, count);
            }
        }
    }

    template <bool gliding>
    KELVA_AVX2_TARGET void runAvx2 (const std::array<AllpassSection*, 2>& sections, double* left, double* right,
                                    int begin, int end) noexcept
    {
        static_assert (PackedAllpass::passWidth % avx2Group == 0);

        for (int first = 0; first < PackedAllpass::passWidth; first += avx2Group)
            runAvx2Group<gliding> ({ sections[0] + first, sections[1] + first }, left, right, begin, end);
    }
}
#endif

//==============================================================================
bool PackedAllpass::canRun (Kernel kernel) noexcept
{
    switch (kernel)
    {
        case Kernel::portable:
            return true;
        case Kernel::sse2:
            // Settled by the build alone: where this kernel is compiled in, the target already has
            // SSE2. AVX2 is only known at run time, so it asks the CPU.
            return KELVA_SSE2_KERNEL != 0;
        case Kernel::avx2:
#if KELVA_AVX2_KERNEL
            return __builtin_cpu_supports ("avx2") != 0;
#else
            return false;
#endif
    }

    return false;
}

PackedAllpass::Kernel PackedAllpass::widest() noexcept
{
    return canRun (Kernel::avx2) ? Kernel::avx2 : (canRun (Kernel::sse2) ? Kernel::sse2 : Kernel::portable);
}

void PackedAllpass::runPair ([[maybe_unused]] Kernel kernel, [[maybe_unused]] bool gliding,
                             [[maybe_unused]] const std::array<AllpassSection*, 2>& sections,
                             [[maybe_unused]] double* left, [[maybe_unused]] double* right, [[maybe_unused]] int begin,
                             [[maybe_unused]] int end) noexcept
{
#if KELVA_AVX2_KERNEL
    // The caller must pass a kernel that canRun accepts, as the CPU is not checked again here and
    // AVX2 code on a CPU without it stops with an illegal instruction. gliding becomes a template
    // argument, which keeps the test out of the sample loops. A kernel with no branch here,
    // portable included, leaves audio and sections untouched.
    if (kernel == Kernel::avx2)
        return gliding ? runAvx2<true> (sections, left, right, begin, end)
                       : runAvx2<false> (sections, left, right, begin, end);
#endif

#if KELVA_SSE2_KERNEL
    if (kernel == Kernel::sse2)
        return gliding ? runSse2<true> (sections, left, right, begin, end)
                       : runSse2<false> (sections, left, right, begin, end);
#endif
}
