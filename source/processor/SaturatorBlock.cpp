/*
 * Block forms of the saturator. Each sample's tanh argument, x * gain * drive + bias, is built
 * into a double work array, and tanh runs over the whole array in one call. tanhBias is then
 * subtracted, makeup applied and the result clamped to ±4. saturateBlock walks any length in
 * chunks of saturatorChunk. saturateChunkWithGains handles a single chunk, because its work array
 * holds only that many values.
 */
#include "processor/SaturatorBlock.h"

#include "processor/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
void shapeChunk(const Saturator& saturator, float* samples, double* work, int count)
{
    // tanh runs over the whole chunk at once, and the final offset, scale and clamp follow per
    // sample.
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
