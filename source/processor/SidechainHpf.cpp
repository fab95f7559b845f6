/*
 * Designs the detector's high-pass biquad with Q fixed at 1/sqrt(2), normalising every coefficient
 * by a0.
 */
#include "processor/SidechainHpf.h"

#include <cmath>

void SidechainHpf::designSidechainHpf(double sampleRate, double cutoffHz)
{
    const bool wasEnabled = enabled;
    enabled = cutoffHz > 20.5;
    if (!enabled)
        return;

    const double w0 = 6.283185307179586 * cutoffHz / sampleRate;
    const double cosW0 = std::cos(w0);
    const double alpha = std::sin(w0) / 1.41421356; // Butterworth: Q = 1/sqrt(2)
    const double a0 = 1.0 + alpha;
    b0 = (1.0 + cosW0) / 2.0 / a0;
    b1 = -(1.0 + cosW0) / a0;
    b2 = b0;
    a1 = -2.0 * cosW0 / a0;
    a2 = (1.0 - alpha) / a0;

    // History is cleared only when the filter turns on, so moving the cutoff while it is on keeps
    // continuity.
    if (!wasEnabled)
        resetState();
}
