/*
 * Reads and writes the choice parameters behind the ratio and revision button banks. Every
 * function accepts a null parameter, and both setters share one helper that wraps the write in a
 * begin/end gesture.
 */
#include "editor/BankBindings.h"

namespace
{
void setChoiceAsCompleteGesture(juce::AudioParameterChoice* parameter, int index)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    // The index is converted into the normalised 0..1 range before it reaches the host.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(index)));
    parameter->endChangeGesture();
}
} // namespace

int getRatioValue(const juce::AudioParameterChoice* parameter)
{
    return parameter != nullptr ? parameter->getIndex() : 0;
}

int getRevisionValue(const juce::AudioParameterChoice* parameter)
{
    return parameter != nullptr ? parameter->getIndex() : 4;
}

void setRatioValue(juce::AudioParameterChoice* parameter, int index)
{
    setChoiceAsCompleteGesture(parameter, index);
}

void setRevisionValue(juce::AudioParameterChoice* parameter, int index)
{
    setChoiceAsCompleteGesture(parameter, index);
}
