/*
 * Turns a channel's filtered detector signal into smoothed gain reduction in dB, then into linear
 * gains. The curve and GR Limit stage are resolved once per block, and each sample's level passes
 * through both and then the envelope. The dB results are converted to gains in place.
 */
#include "processor/DetectorChain.h"

#include "processor/VectorMath.h"

namespace
{
constexpr int levelChunk = 256;
} // namespace

GainComputer makeGainComputer(const ChannelParameters& parameters)
{
    return {gainCurve(parameters.ratio, parameters.revision), grLimitStage(parameters.grLimit)};
}

void runGainComputer(GainEnvelope& envelope, const GainComputer& computer, const double* filtered,
                     double* reductionDb, int count, double& maxLimit, double& maxEnv)
{
    // 20 log10(x) as a natural logarithm, which costs less per sample.
    constexpr double decibelsPerNeper = 8.685889638065035; // 20 / ln 10
    double levels[levelChunk];
    // The envelope runs on a local copy, and only its three state fields are written back at the
    // end.
    GainEnvelope local = envelope;
    double limitPeak = maxLimit, envelopePeak = maxEnv;

    for (int start = 0; start < count; start += levelChunk)
    {
        const int chunk = std::min(levelChunk, count - start);
        for (int i = 0; i < chunk; ++i)
            levels[i] = std::abs(filtered[start + i]) + 1e-9;
        logInPlace(levels, chunk);

        for (int i = 0; i < chunk; ++i)
        {
            const double reduction = gainReductionOnCurve(computer.curve, decibelsPerNeper * levels[i]);
            const double limited = applyGrLimit(reduction, computer.limit);
            // This peak is what the limit stage cut away before smoothing, not after.
            limitPeak = std::max(limitPeak, reduction - limited);
            const double smoothed = local.process(limited);
            envelopePeak = std::max(envelopePeak, smoothed);
            reductionDb[start + i] = smoothed;
        }
    }

    envelope.envelopeDb = local.envelopeDb;
    envelope.stage1 = local.stage1;
    envelope.stage2 = local.stage2;
    maxLimit = limitPeak;
    maxEnv = envelopePeak;
}

void reductionsToGains(double* values, int count)
{
    constexpr double nepersPerDecibel = 0.11512925464970229; // ln 10 / 20
    for (int i = 0; i < count; ++i)
        values[i] = -values[i] * nepersPerDecibel;
    expInPlace(values, count);
}
