#pragma once

// Butterworth high-pass of the detector. Off at 20.5 Hz and below, where it passes the signal and keeps
// its last coefficients and state; turning it on clears the state.
struct SidechainHpf
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    bool enabled = false;

    void designSidechainHpf(double sampleRate, double cutoffHz);
    void resetState() { x1 = x2 = y1 = y2 = 0.0; }

    double processSample(double x)
    {
        if (!enabled)
            return x;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // processSample over a block, in place, with the history in registers.
    void processBlock(double* samples, int count)
    {
        if (!enabled)
            return;
        SidechainHpf local = *this;
        for (int i = 0; i < count; ++i)
            samples[i] = local.processSample(samples[i]);
        x1 = local.x1;
        x2 = local.x2;
        y1 = local.y1;
        y2 = local.y2;
    }
};
