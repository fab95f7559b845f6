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
};
