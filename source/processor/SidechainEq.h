#pragma once

#include "processor/Biquad.h"
#include "processor/SidechainEqDesign.h"

#include <array>
#include <cstddef>

// Four-band sidechain EQ of the detector. A band is skipped while its gain is within 0.05 dB of 0; a
// band that turns on starts from a cleared state, one that turns off keeps its state until then.
struct SidechainEq
{
    double sampleRate = 48000.0;
    std::array<BiquadCoefficients, numSidechainEqBands> sections{};
    std::array<bool, numSidechainEqBands> enabled{};
    std::array<BiquadState, numSidechainEqBands> state{};

    // Redesigns the enabled bands at this EQ's sampleRate; qs may be null (every band at its default Q).
    void updateSidechainEq(const double freqs[numSidechainEqBands], const double gains[numSidechainEqBands],
                           const double* qs);
    void resetSidechainEq();

    double processSample(double x)
    {
        for (std::size_t band = 0; band < sections.size(); ++band)
            if (enabled[band])
                x = processBiquad(sections[band], state[band], x);
        return x;
    }

    // processSample over a block, in place: the cascade runs band by band, each band over the whole block.
    void processBlock(double* samples, int count)
    {
        for (std::size_t band = 0; band < sections.size(); ++band)
            if (enabled[band])
                processBiquadBlock(sections[band], state[band], samples, count);
    }
};

void initSidechainEq(SidechainEq& eq);
