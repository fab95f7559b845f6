#pragma once

// One-pole DC blocker: y = x - x1 + R y1.
struct DcBlocker
{
    double coefficient = 0.999;
    double x1 = 0.0, y1 = 0.0;

    double process(double x)
    {
        const double y = x - x1 + coefficient * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    // wet[i] = process(input[i]) rounded to float, with the history in registers.
    void processBlock(const float* input, float* wet, int count)
    {
        DcBlocker local = *this;
        for (int i = 0; i < count; ++i)
            wet[i] = static_cast<float>(local.process(input[i]));
        x1 = local.x1;
        y1 = local.y1;
    }
};

// Two blockers over their blocks in one loop, so that their recursions overlap.
inline void processDcBlockerPair(DcBlocker& first, const float* firstInput, float* firstWet,
                                 DcBlocker& second, const float* secondInput, float* secondWet, int count)
{
    DcBlocker a = first, b = second;
    for (int i = 0; i < count; ++i)
    {
        firstWet[i] = static_cast<float>(a.process(firstInput[i]));
        secondWet[i] = static_cast<float>(b.process(secondInput[i]));
    }
    first.x1 = a.x1;
    first.y1 = a.y1;
    second.x1 = b.x1;
    second.y1 = b.y1;
}
