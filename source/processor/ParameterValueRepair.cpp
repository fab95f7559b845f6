/*
 * Cleans a state tree before it replaces the parameters. The first pass walks PARAM children. For
 * each child whose id names a known parameter, it records the id and rewrites the value as a
 * float, or as the default when the value is missing or non-finite. The second pass appends a
 * PARAM child holding the default for every ranged processor parameter the first pass did not
 * record. The second pass therefore depends on the ids collected by the first.
 */
#include "processor/ParameterValueRepair.h"

#include <cmath>

namespace
{
const juce::Identifier paramType("PARAM"), idProperty("id"), valueProperty("value");

float defaultValueOf(const juce::RangedAudioParameter& parameter)
{
    // getDefaultValue is normalised to 0..1, so it is converted back into the parameter's own
    // range, which is what the tree stores.
    return parameter.convertFrom0to1(parameter.getDefaultValue());
}
} // namespace

void repairParameterValues(juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    juce::StringArray mentioned;
    for (auto child : state)
    {
        if (!child.hasType(paramType))
            continue;
        const auto id = child.getProperty(idProperty).toString();
        auto* parameter = parameters.getParameter(id);
        // Children whose id names no parameter are left as they are.
        if (parameter == nullptr)
            continue;

        mentioned.add(id);
        // Stored as the number the parameter reads, so that text such as " 0.5" or "0.5junk" saves and
        // restores the same way every time.
        const auto& stored = child.getProperty(valueProperty);
        const auto value = static_cast<float>(stored);
        child.setProperty(valueProperty,
                          stored.isVoid() || !std::isfinite(value) ? defaultValueOf(*parameter) : value,
                          nullptr);
    }

    for (auto* processorParameter : parameters.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(processorParameter);
        // Skips parameters that are not ranged, are already in the tree, or whose ID resolves to a
        // different object in the value tree state.
        if (parameter == nullptr || mentioned.contains(parameter->paramID) ||
            parameters.getParameter(parameter->paramID) != parameter)
            continue;

        juce::ValueTree child(paramType);
        child.setProperty(idProperty, parameter->paramID, nullptr);
        child.setProperty(valueProperty, defaultValueOf(*parameter), nullptr);
        state.appendChild(child, nullptr);
    }
}
