#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Reads an integer root property of a state tree. A missing or unreadable value gives defaultValue;
// numeric text may carry white space at its ends, a sign, a fraction and an exponent ("1.5e2").
// The result is clamped to -1,000,000..1,000,000 and rounded half away from zero.
int getIntProperty(const juce::ValueTree& tree, const juce::Identifier& name, int defaultValue);

// True when the tree or any tree below it holds one property name twice, as a parsed element does
// when its text repeats an attribute. Such text is not well-formed XML and is refused.
bool hasRepeatedPropertyNames(const juce::ValueTree& tree);
