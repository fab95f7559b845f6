/*
 * Keeps the sidechain EQ's four biquad sections in step with the band settings. updateSidechainEq
 * redesigns each active band through designEqBand at the struct's own sampleRate. resetSidechainEq
 * zeroes only the filter history, while initSidechainEq also clears the coefficients and flags and
 * sets the rate back to 48 kHz.
 */
#include "processor/SidechainEq.h"

#include <algorithm>
#include <cmath>

void SidechainEq::updateSidechainEq(const double freqs[numSidechainEqBands],
                                    const double gains[numSidechainEqBands], const double* qs)
{
    for (size_t band = 0; band < static_cast<size_t>(numSidechainEqBands); ++band)
    {
        const bool wasEnabled = enabled[band];
        // A band at 0.03 dB turns off and keeps its last coefficients and history untouched.
        enabled[band] = std::abs(gains[band]) > 0.05;
        if (!enabled[band])
            continue;

        const auto& spec = sidechainEqBands[band];
        const double gain = std::clamp(gains[band], -sidechainEqMaxGainDb, sidechainEqMaxGainDb);
        const double freq = std::clamp(freqs[band], spec.minHz, spec.maxHz);
        // A null qs passes 0.0, which selectSidechainEqQ replaces with the band's default Q.
        const double q = qs != nullptr ? qs[band] : 0.0;
        sections[band] = designEqBand(static_cast<int>(band), sampleRate, freq, gain, q);
        // History is cleared only on the off-to-on step, so a band that stays on keeps its history
        // across a redesign.
        if (!wasEnabled)
            state[band] = {};
    }
}

void SidechainEq::resetSidechainEq()
{
    state.fill({});
}

void initSidechainEq(SidechainEq& eq)
{
    eq.sampleRate = 48000.0;
    eq.sections.fill({});
    eq.enabled.fill(false);
    eq.state.fill({});
}
