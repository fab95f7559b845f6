/*
 * Applies exp, log or tanh over a double array in place. Where glibc 2.35 or later on x86-64
 * provides the vector routines, a vector part handles as many whole groups as it can and returns
 * where it stopped. A scalar loop then finishes from that index. Without them, the part is 0 and
 * the scalar loop does everything.
 */
#include "processor/VectorMath.h"

#include <cmath>

#if defined(__GLIBC__) && defined(__x86_64__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
#include <immintrin.h>
// glibc's vector math: two doubles per call with SSE4 ("b"), four with AVX2 ("d").
extern "C" __m128d _ZGVbN2v_exp(__m128d);
extern "C" __m128d _ZGVbN2v_log(__m128d);
extern "C" __m128d _ZGVbN2v_tanh(__m128d);
extern "C" __m256d _ZGVdN4v_exp(__m256d);
extern "C" __m256d _ZGVdN4v_log(__m256d);
extern "C" __m256d _ZGVdN4v_tanh(__m256d);
// VELLOX_VECTOR_MATH stays undefined elsewhere, which the #if below reads as 0.
#define VELLOX_VECTOR_MATH 1
#endif

namespace
{
#if VELLOX_VECTOR_MATH
// Resolved once at load; the four-wide forms take AVX2 registers.
const bool hasAvx2 = []
{
    // The CPU is queried once at static initialisation, not per call.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// The avx2 target attribute allows the 256-bit intrinsics here without building the whole file for
// AVX2. It is reached only when hasAvx2 is true.
template <typename Vector>
__attribute__((target("avx2"))) int applyFourWide(double* values, int count, Vector vector)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm256_storeu_pd(values + i, vector(_mm256_loadu_pd(values + i)));
    // Returns the first index not handled. For 7 values that is 4, and the scalar loop does 4 to
    // 6.
    return i;
}

template <typename Vector> int applyTwoWide(double* values, int count, Vector vector)
{
    int i = 0;
    for (; i + 2 <= count; i += 2)
        _mm_storeu_pd(values + i, vector(_mm_loadu_pd(values + i)));
    // For 7 values the pairs cover 0 to 5, so this returns 6.
    return i;
}

#define VELLOX_VECTOR_PART(values, count, name)                                                              \
    (hasAvx2 ? applyFourWide(values, count, _ZGVdN4v_##name) : applyTwoWide(values, count, _ZGVbN2v_##name))
#else
#define VELLOX_VECTOR_PART(values, count, name) 0
#endif

template <typename Scalar> void applyScalar(double* values, int from, int count, Scalar scalar)
{
    // A from equal to count, or greater, leaves the loop empty.
    for (int i = from; i < count; ++i)
        values[i] = scalar(values[i]);
}
} // namespace

void expInPlace(double* values, int count)
{
    applyScalar(values, VELLOX_VECTOR_PART(values, count, exp), count, [](double x) { return std::exp(x); });
}

void logInPlace(double* values, int count)
{
    applyScalar(values, VELLOX_VECTOR_PART(values, count, log), count, [](double x) { return std::log(x); });
}

void tanhInPlace(double* values, int count)
{
    applyScalar(values, VELLOX_VECTOR_PART(values, count, tanh), count,
                [](double x) { return std::tanh(x); });
}
