#include "processor/Saturator.h"

void setSaturation(Saturator& saturator, double amount, double biasAmount)
{
    // 0.05 x 140^amount
    saturator.drive = std::exp(std::clamp(amount, 0.0, 1.0) * 4.9416424 - 2.9957323);
    saturator.bias = 0.9 * std::clamp(biasAmount, 0.0, 1.0);
    saturator.tanhBias = std::tanh(saturator.bias);
    // The slope of tanh at the bias point is sech^2(bias); the makeup restores unity slope.
    const double sech = 1.0 / std::cosh(saturator.bias);
    saturator.makeup = 1.0 / (sech * sech * saturator.drive);
}
