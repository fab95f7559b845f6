#pragma once

// Biquad coefficients with a0 normalised to 1, and the direct form I history of one section.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

struct BiquadState
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

inline double processBiquad(const BiquadCoefficients& c, BiquadState& s, double x)
{
    const double y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// processBiquad over a block, in place, with the history in registers.
inline void processBiquadBlock(const BiquadCoefficients& c, BiquadState& s, double* samples, int count)
{
    const BiquadCoefficients k = c;
    BiquadState h = s;
    for (int i = 0; i < count; ++i)
        samples[i] = processBiquad(k, h, samples[i]);
    s = h;
}
