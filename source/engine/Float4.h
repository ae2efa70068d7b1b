/*
 * Gives four single-precision lanes one set of value-type operations, chosen at compile time: SSE2
 * intrinsics when that target is seen and OXIL_FLOAT4_PLAIN is not defined, otherwise a four-float
 * array worked element by element. Arithmetic, min, max and comparisons act lane by lane.
 * Comparisons give all-ones or all-zero bit patterns, and the bitwise operators combine these with
 * values; select, abs, signOf and withSign are built from them and are shared by both forms.
 * powerOfTwo and split read and write the IEEE single layout (8 exponent bits biased by 127, 23
 * mantissa bits) directly, so they hold only in the ranges their comments give.
 */
#pragma once

#include <cstdint>
#include <cstring>

#if ! defined(OXIL_FLOAT4_PLAIN) && (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64))
 // The macro is always defined, to 1 or 0, so code can test its value with #if.
 #define OXIL_FLOAT4_SSE2 1
 #include <emmintrin.h>
#else
 #define OXIL_FLOAT4_SSE2 0
#endif

// Four floats worked on together: SSE2 registers on x86-64 (which every such
// machine has), four plain floats elsewhere. Only IEEE operations that round
// the same way in both forms are offered, so a lane gives the same result
// whichever lane or build path it runs in: the engine relies on that for the
// left and right channels and for block-split invariance.
//
// Comparisons give lane masks (all bits set where true) for select().
struct Float4
{
#if OXIL_FLOAT4_SSE2
    __m128 v;

    static Float4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    static Float4 of (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    static Float4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }

    // The smaller (larger) of a and b; b when either is NaN.
    friend Float4 min (Float4 a, Float4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
    friend Float4 max (Float4 a, Float4 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }

    friend Float4 operator< (Float4 a, Float4 b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }
    friend Float4 operator> (Float4 a, Float4 b) noexcept { return { _mm_cmpgt_ps (a.v, b.v) }; }
    friend Float4 operator& (Float4 a, Float4 b) noexcept { return { _mm_and_ps (a.v, b.v) }; }
    friend Float4 operator| (Float4 a, Float4 b) noexcept { return { _mm_or_ps (a.v, b.v) }; }
    friend Float4 andNot (Float4 mask, Float4 a) noexcept { return { _mm_andnot_ps (mask.v, a.v) }; }

    // Lanes 2, 3, 0, 1: the two halves exchanged.
    Float4 swapHalves() const noexcept { return { _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 0, 3, 2)) }; }
    // Lane `index` in every lane.
    template <int index>
    Float4 spread() const noexcept { return { _mm_shuffle_ps (v, v, _MM_SHUFFLE (index, index, index, index)) }; }
    // Lane 0 read straight from the register.
    float first() const noexcept { return _mm_cvtss_f32 (v); }
    // Lane 1 is first shuffled into lane 0, then read.
    float second() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    // 2^n for whole numbers n in -126..127 held as floats.
    static Float4 powerOfTwo (Float4 n) noexcept
    {
        // Truncation is exact because n is already whole; the biased exponent shifted into bits
        // 23..30 over a zero mantissa is 2^n. For n = 3: 130 << 23 gives 8.0f. Outside -126..127
        // the field wraps, which is why exp2 clamps its input.
        const __m128i exponent = _mm_add_epi32 (_mm_cvttps_epi32 (n.v), _mm_set1_epi32 (127));
        return { _mm_castsi128_ps (_mm_slli_epi32 (exponent, 23)) };
    }

    // The exponent e and mantissa m in [1, 2) of positive normal x = m 2^e.
    static void split (Float4 x, Float4& exponent, Float4& mantissa) noexcept
    {
        const __m128i bits = _mm_castps_si128 (x.v);
        // The shift is logical, so a set sign bit would land in bit 8 of the exponent; x must be
        // positive. For x = 12 (1.5 x 2^3): biased 130 gives e = 3, and the kept fraction bits
        // ORed with the bits of 1.0f give m = 1.5.
        exponent = { _mm_cvtepi32_ps (_mm_sub_epi32 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (127))) };
        mantissa = { _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007FFFFF)),
                                                     _mm_set1_epi32 (0x3F800000))) };
    }
#else
    float v[4];

    static Float4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    static Float4 of (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    static Float4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    void store (float* p) const noexcept { for (int i = 0; i < 4; ++i) p[i] = v[i]; }

    template <typename Op>
    static Float4 each (Float4 a, Float4 b, Op op) noexcept
    {
        // Lane i of the result is op applied to lane i of a and b.
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
    }

    // memcpy reinterprets the bits without breaking aliasing rules; both types are four bytes.
    static std::uint32_t bitsOf (float x) noexcept { std::uint32_t u; std::memcpy (&u, &x, 4); return u; }
    static float fromBits (std::uint32_t u) noexcept { float x; std::memcpy (&x, &u, 4); return x; }
    // All-ones bits read as a NaN float; the value only has meaning as bits to &, | and andNot.
    static float mask (bool condition) noexcept { return fromBits (condition ? 0xFFFFFFFFu : 0u); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x + y; }); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x - y; }); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x * y; }); }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x / y; }); }
    // Like _mm_min_ps and _mm_max_ps, the false comparison yields y when either input is NaN, so
    // both builds agree.
    friend Float4 min (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x < y ? x : y; }); }
    friend Float4 max (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x > y ? x : y; }); }
    friend Float4 operator< (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return mask (x < y); }); }
    friend Float4 operator> (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return mask (x > y); }); }
    friend Float4 operator& (Float4 a, Float4 b) noexcept
    {
        return each (a, b, [] (float x, float y) { return fromBits (bitsOf (x) & bitsOf (y)); });
    }
    friend Float4 operator| (Float4 a, Float4 b) noexcept
    {
        return each (a, b, [] (float x, float y) { return fromBits (bitsOf (x) | bitsOf (y)); });
    }
    friend Float4 andNot (Float4 m, Float4 a) noexcept
    {
        return each (m, a, [] (float x, float y) { return fromBits (~bitsOf (x) & bitsOf (y)); });
    }

    Float4 swapHalves() const noexcept { return { { v[2], v[3], v[0], v[1] } }; }
    template <int index>
    Float4 spread() const noexcept { return broadcast (v[index]); }
    float first() const noexcept { return v[0]; }
    float second() const noexcept { return v[1]; }

    static Float4 powerOfTwo (Float4 n) noexcept
    {
        Float4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = fromBits ((std::uint32_t) ((int) n.v[i] + 127) << 23);
        return r;
    }

    static void split (Float4 x, Float4& exponent, Float4& mantissa) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            const std::uint32_t u = bitsOf (x.v[i]);
            // The unsigned shift keeps the sign bit as bit 8, so as in the SSE2 form x must be
            // positive.
            exponent.v[i] = (float) ((int) (u >> 23) - 127);
            mantissa.v[i] = fromBits ((u & 0x007FFFFFu) | 0x3F800000u);
        }
    }
#endif

    // Going through store lets one body serve both forms; index must be 0..3.
    float lane (int index) const noexcept
    {
        float values[4];
        store (values);
        return values[index];
    }

    friend Float4 select (Float4 mask, Float4 whereTrue, Float4 whereFalse) noexcept
    {
        // Masks must be whole-lane all-ones or zero; mixed bits would splice the two values.
        return (mask & whereTrue) | andNot (mask, whereFalse);
    }

    // -0.0f is the sign bit alone, so andNot clears it: abs(-0.0) is +0.0.
    friend Float4 abs (Float4 a) noexcept { return andNot (broadcast (-0.0f), a); }
    friend Float4 signOf (Float4 a) noexcept { return broadcast (-0.0f) & a; } // only the sign bits
    // The sign is ORed in, so magnitude must have its sign bit clear or the result stays negative.
    friend Float4 withSign (Float4 magnitude, Float4 sign) noexcept { return magnitude | signOf (sign); }
};
