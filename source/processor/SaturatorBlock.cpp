#include "processor/SaturatorBlock.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__) && defined(__SSE2__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
#include <emmintrin.h>
// glibc's vector tanh (libmvec), two doubles per call; the same function as std::tanh within 4 ulp.
extern "C" __m128d _ZGVbN2v_tanh(__m128d);
#define VELLOX_VECTOR_TANH 1
#endif

namespace
{
void tanhInPlace(double* values, int count)
{
    int i = 0;
#if VELLOX_VECTOR_TANH
    for (; i + 2 <= count; i += 2)
        _mm_storeu_pd(values + i, _ZGVbN2v_tanh(_mm_loadu_pd(values + i)));
#endif
    for (; i < count; ++i)
        values[i] = std::tanh(values[i]);
}

void shapeChunk(const Saturator& saturator, float* samples, double* work, int count)
{
    tanhInPlace(work, count);
    for (int i = 0; i < count; ++i)
        samples[i] =
            static_cast<float>(std::clamp((work[i] - saturator.tanhBias) * saturator.makeup, -4.0, 4.0));
}
} // namespace

void saturateBlock(const Saturator& saturator, float* samples, int numSamples)
{
    double work[saturatorChunk];
    for (int start = 0; start < numSamples; start += saturatorChunk)
    {
        const int count = std::min(saturatorChunk, numSamples - start);
        float* chunk = samples + start;
        for (int i = 0; i < count; ++i)
            work[i] = static_cast<double>(chunk[i]) * saturator.drive + saturator.bias;
        shapeChunk(saturator, chunk, work, count);
    }
}

void saturateChunkWithGains(const Saturator& saturator, float* samples, const double* gains, int numSamples)
{
    double work[saturatorChunk];
    for (int i = 0; i < numSamples; ++i)
        work[i] = static_cast<double>(samples[i]) * gains[i] * saturator.drive + saturator.bias;
    shapeChunk(saturator, samples, work, numSamples);
}
