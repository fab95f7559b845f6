/*
 * Reads state-tree properties leniently and screens a tree for duplicate attributes.
 * getIntProperty accepts numeric variants or plain numeric text and falls back to the default for
 * anything else. hasRepeatedPropertyNames walks every node recursively.
 */
#include "processor/StateProperties.h"

#include <cmath>

namespace
{
bool isPlainNumberText(const juce::String& text)
{
    if (text.isEmpty() || !text.containsOnly("0123456789+-.eE"))
        return false;
    // This refuses text made only of signs, dots or exponent letters, such as "+" or ".".
    return text.containsAnyOf("0123456789");
}
} // namespace

int getIntProperty(const juce::ValueTree& tree, const juce::Identifier& name, int defaultValue)
{
    const auto* property = tree.getPropertyPointer(name);
    if (property == nullptr)
        return defaultValue;

    double x = 0.0;
    if (property->isInt() || property->isInt64() || property->isBool() || property->isDouble())
    {
        // A bool property converts to 1 or 0.
        x = static_cast<double>(*property);
    }
    else if (property->isString())
    {
        const auto text = property->toString().trim();
        if (!isPlainNumberText(text))
            return defaultValue;
        x = text.getDoubleValue();
    }
    else
    {
        return defaultValue;
    }

    if (!std::isfinite(x))
        return defaultValue;
    // lround rounds 2.5 to 3 and -2.5 to -3. A value such as 1.5e9 is first limited to 1,000,000.
    return static_cast<int>(std::lround(juce::jlimit(-1000000.0, 1000000.0, x)));
}

bool hasRepeatedPropertyNames(const juce::ValueTree& tree)
{
    const int numProperties = tree.getNumProperties();
    // Each pair is compared once. A node with zero or one property skips the loop.
    for (int i = 1; i < numProperties; ++i)
        for (int j = 0; j < i; ++j)
            if (tree.getPropertyName(i) == tree.getPropertyName(j))
                return true;

    for (const auto& child : tree)
        if (hasRepeatedPropertyNames(child))
            return true;
    return false;
}
