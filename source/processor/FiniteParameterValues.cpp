/*
 * Walks the PARAM children of a saved state and repairs any value that is not a finite float,
 * either with the parameter's default or, for an unknown id, by removing the value.
 */
#include "processor/FiniteParameterValues.h"

#include <cmath>

void replaceNonFiniteParameterValues(juce::ValueTree& state,
                                     const juce::AudioProcessorValueTreeState& parameters)
{
    static const juce::Identifier paramType("PARAM"), idProperty("id"), valueProperty("value");

    for (auto child : state)
    {
        if (!child.hasType(paramType) || !child.hasProperty(valueProperty))
            continue;
        if (std::isfinite(static_cast<float>(child.getProperty(valueProperty))))
            continue;

        // getDefaultValue is normalised, so it is converted back to the parameter's own range
        // before it is stored.
        if (auto* parameter = parameters.getParameter(child.getProperty(idProperty).toString()))
            child.setProperty(valueProperty, parameter->convertFrom0to1(parameter->getDefaultValue()),
                              nullptr);
        else
            child.removeProperty(valueProperty, nullptr);
    }
}
