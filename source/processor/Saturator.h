#pragma once

#include <algorithm>
#include <cmath>

// tanh shaper with unity slope at the origin for every drive and bias; the bias makes it asymmetric.
struct Saturator
{
    double drive = 0.0, makeup = 0.0, bias = 0.0, tanhBias = 0.0;

    // gain is the gain reduction applied inside the shaper (1 where none is).
    float process(float x, double gain) const
    {
        const double y = (std::tanh(static_cast<double>(x) * gain * drive + bias) - tanhBias) * makeup;
        return static_cast<float>(std::clamp(y, -4.0, 4.0));
    }
};

// amount 0..1 maps to a drive of about 0.05 (near linear) to about 7; biasAmount 0..1 to a bias of 0..0.9.
void setSaturation(Saturator& saturator, double amount, double biasAmount);
