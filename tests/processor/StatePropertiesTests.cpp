/*
 * Checks getIntProperty against a table of property values, each stored in a fresh ValueTree, with
 * the integer it should read back. The cases cover trimmed and signed text, halves rounding away
 * from zero, exponents, clamping to plus or minus 1,000,000, refused text, non-finite doubles and
 * non-text vars, followed by a missing property and an invalid tree.
 */
#include "processor/StateProperties.h"

#include <gtest/gtest.h>

#include <limits>

TEST(StateProperties, ReadsIntegersFromTextAndNumbers)
{
    struct Case
    {
        juce::var value;
        int expected;
        const char* what;
    };
    // Every case expecting -1 is one getIntProperty must refuse, since -1 is the fallback passed
    // at the check below.
    const Case cases[] = {
        {"7", 7, "plain text"},
        {" 125 ", 125, "white space at both ends"},
        {"\t-2\n", -2, "negative with tab and newline"},
        {"2.5", 3, "half rounds away from zero"},
        {"-2.5", -3, "negative half rounds away from zero"},
        {"1.5e2", 150, "exponent"},
        {"+4", 4, "explicit plus"},
        {"125%", -1, "trailing garbage"},
        {"true", -1, "word"},
        {"", -1, "empty text"},
        {"   ", -1, "only white space"},
        {"e.", -1, "number characters without a digit"},
        {"0x10", -1, "hexadecimal"},
        {"1e400", -1, "text that overflows to infinity"},
        {"5000000", 1000000, "large text clamped"},
        {"-5000000", -1000000, "large negative text clamped"},
        {juce::var(42), 42, "int"},
        {juce::var(static_cast<juce::int64>(1) << 40), 1000000, "int64 clamped"},
        {juce::var(true), 1, "bool"},
        {juce::var(1.49), 1, "double"},
        {juce::var(std::numeric_limits<double>::quiet_NaN()), -1, "NaN"},
        {juce::var(std::numeric_limits<double>::infinity()), -1, "infinity"},
        {juce::var(juce::Array<juce::var>{1}), -1, "array"},
    };

    const juce::Identifier name("setting");
    for (const auto& c : cases)
    {
        juce::ValueTree tree("PARAMETERS");
        tree.setProperty(name, c.value, nullptr);
        EXPECT_EQ(getIntProperty(tree, name, -1), c.expected) << c.what;
    }

    // A fallback of 9 instead of -1 shows the result comes from the argument, not from a fixed
    // default.
    EXPECT_EQ(getIntProperty(juce::ValueTree("PARAMETERS"), name, 9), 9) << "missing property";
    EXPECT_EQ(getIntProperty(juce::ValueTree(), name, 9), 9) << "invalid tree";
}
