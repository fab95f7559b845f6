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
