/*
 * Tests saving and restoring processor state through getStateInformation and setStateInformation.
 * A saved blob is a four-byte magic, a little-endian length, single-line UTF-8 XML rooted at
 * PARAMETERS, and a trailing zero byte. The root holds the osMode, osOffline, uiScale and detOs
 * settings as attributes and one child element per stored parameter. The tests cover round trips
 * of random states, blobs that must be refused without any change, how the settings are read and
 * clamped, lengths past the data, non-finite values and missing parameters, using randomiseState,
 * takeSnapshot, stateTextOf and frameStateText from the shared state helpers.
 */
#include "processor/VelloxProcessor.h"
#include "support/StateTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
juce::MemoryBlock saveState(VelloxProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    return blob;
}

void loadState(VelloxProcessor& processor, const juce::MemoryBlock& blob)
{
    // setStateInformation takes an int size, so the size is narrowed; the blobs in these tests are
    // far below that limit.
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}

// The text of a freshly saved state with one root attribute replaced (or removed when value is empty).
juce::String stateTextWithRootAttribute(VelloxProcessor& processor, const juce::String& name,
                                        const juce::String& value)
{
    // Starts from a real saved state, so the named root attribute is the only difference.
    auto xml = juce::parseXML(stateTextOf(saveState(processor)));
    if (value.isEmpty())
        xml->removeAttribute(name);
    else
        xml->setAttribute(name, value);
    // Writes single-line text, the same form the processor itself writes.
    return xml->toString(juce::XmlElement::TextFormat().singleLine());
}
} // namespace

TEST(ProcessorState, BlobFrameAroundSingleLineXml)
{
    VelloxProcessor processor;
    const auto blob = saveState(processor);
    const auto* bytes = static_cast<const unsigned char*>(blob.getData());

    // Nine bytes is the frame alone: four of magic, four of length and the closing zero.
    ASSERT_GE(blob.getSize(), 9u);
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    // The stored length counts only the XML text, so it equals the total size minus the nine frame
    // bytes.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), blob.getSize() - 9);
    EXPECT_EQ(bytes[blob.getSize() - 1], 0);

    const auto text = stateTextOf(blob);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    // No carriage return or line feed may appear anywhere in the text.
    EXPECT_FALSE(text.containsAnyOf("\r\n"));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PARAMETERS");
    EXPECT_EQ(xml->getStringAttribute("osMode"), "1");
    EXPECT_EQ(xml->getStringAttribute("osOffline"), "0");
    EXPECT_EQ(xml->getStringAttribute("uiScale"), "100");
    EXPECT_EQ(xml->getStringAttribute("detOs"), "0");
    // There are 50 children for 51 host parameters, because compGrMeter is not stored.
    EXPECT_EQ(xml->getNumChildElements(), 50);
    EXPECT_EQ(xml->getChildByAttribute("id", "compGrMeter"), nullptr);

    // Saving reads the settings without writing them into the live tree.
    EXPECT_FALSE(processor.apvts.state.hasProperty("osMode"));
}

TEST(ProcessorState, RoundTripRestoresEveryParameterAndSetting)
{
    // A fixed seed makes every round repeatable when one fails.
    juce::Random random(1234);
    for (int round = 0; round < 5; ++round)
    {
        VelloxProcessor source;
        randomiseState(source, random);
        // A tree property that is not a parameter must survive the round trip as well.
        source.apvts.state.setProperty("tavikPresetName", "My Preset", nullptr);

        VelloxProcessor restored;
        loadState(restored, saveState(source));

        EXPECT_TRUE(takeSnapshot(restored) == takeSnapshot(source)) << "round " << round;
        EXPECT_EQ(restored.apvts.state.getProperty("tavikPresetName").toString(), "My Preset");
    }
}

TEST(ProcessorState, RefusedBlobsChangeNothing)
{
    VelloxProcessor processor;
    juce::Random random(99);
    randomiseState(processor, random);
    // A randomised state that every refused blob below must leave exactly as it is.
    const auto before = takeSnapshot(processor);

    // A valid state of a default instance: whatever is wrong with each case below is the only fault.
    VelloxProcessor defaults;
    const auto valid = saveState(defaults);
    const auto validText = stateTextOf(valid);

    // Copies the length's in-memory bytes over bytes 4 to 7 of a copy of the valid blob and leaves
    // the text as it is.
    const auto withLength = [&](juce::uint32 length)
    {
        auto blob = valid;
        std::memcpy(blob.begin() + 4, &length, 4);
        return blob;
    };
    // Frames a byte string as given: the magic, its size as the length, the bytes, and a closing
    // zero.
    const auto frameBytes = [](const std::string& text)
    {
        juce::MemoryBlock blob("VC2!", 4);
        const auto length = static_cast<juce::uint32>(text.size());
        blob.append(&length, 4);
        blob.append(text.data(), text.size());
        blob.append("", 1);
        return blob;
    };
    auto wrongMagic = valid;
    // Only the last magic byte changes.
    wrongMagic[3] = '?';
    auto oversized = frameStateText(validText);
    // One byte over 1,048,576, with the added space filled with zeros.
    oversized.setSize(1048577, true);
    auto eightBytes = valid;
    // Cut to the magic and the length, with no text and no closing zero.
    eightBytes.setSize(8);

    struct Case
    {
        juce::MemoryBlock blob;
        const char* what;
    };
    // Each case breaks one thing. A length of 0 and a length with the top bit set are refused even
    // though valid text follows; 0x80000010 is negative when read as a signed 32-bit value. The
    // root tag must match PARAMETERS exactly, case included. The text must be well-formed UTF-8,
    // and no element may repeat an attribute.
    const Case cases[] = {
        {eightBytes, "8 bytes"},
        {oversized, "1,048,577 bytes"},
        {wrongMagic, "wrong magic"},
        {withLength(0), "length 0"},
        {withLength(0x80000010u), "length with its top bit set"},
        {frameStateText("<!DOCTYPE PARAMETERS><PARAMETERS osMode=\"3\"/>"), "unsafe XML"},
        {frameStateText("not xml at all"), "no element"},
        {frameStateText(validText.replace("<PARAMETERS", "<PARAMS").replace("</PARAMETERS>", "</PARAMS>")),
         "root tag PARAMS"},
        {frameStateText(
             validText.replace("<PARAMETERS", "<parameters").replace("</PARAMETERS>", "</parameters>")),
         "root tag in other case"},
        {frameStateText(validText.replace("<PARAM id=\"attack\"", "<PARAM id=\"attack\" id=\"mix\"")),
         "an attribute repeated in one element"},
        {frameBytes("<PARAMETERS osMode=\"3\">\xE2\x82"), "a truncated UTF-8 sequence at the end"},
        {frameBytes("<PARAMETERS osMode=\"3\">\xFF</PARAMETERS>"), "a byte that UTF-8 never uses"},
    };

    for (const auto& c : cases)
    {
        loadState(processor, c.blob);
        EXPECT_TRUE(takeSnapshot(processor) == before) << c.what;
    }

    // A null pointer with a positive size, and valid data with a negative size, must both be
    // ignored.
    processor.setStateInformation(nullptr, 100);
    processor.setStateInformation(valid.getData(), -5);
    EXPECT_TRUE(takeSnapshot(processor) == before) << "null data or negative size";

    // The same valid blob is accepted, so the refusals above were not for some other reason.
    loadState(processor, valid);
    EXPECT_TRUE(takeSnapshot(processor) == takeSnapshot(defaults));
}

TEST(ProcessorState, SettingsAreReadAsIntegersAndClamped)
{
    struct Case
    {
        const char* attribute;
        const char* text; // empty: attribute missing
        int expected;
    };
    // Each attribute is read as a number, turned into an integer and clamped: osMode to 0..3,
    // where 2.5 gives 3; osOffline to 0..4; uiScale to 100..200, where 1.5e2 gives 150 and spaces
    // around 125 are accepted; detOs to 0..1. Text that does not read as a number, such as x,
    // true, 125% or nan, counts as 0 before clamping, so uiScale ends at 100. A missing attribute
    // gives the default instead, 1 for osMode and 100 for uiScale.
    const Case cases[] = {
        {"osMode", "7", 3},        {"osMode", "-2", 0},      {"osMode", "2.5", 3},
        {"osMode", "", 1},         {"osOffline", "4", 4},    {"osOffline", "9", 4},
        {"osOffline", "x", 0},     {"uiScale", "50", 100},   {"uiScale", "1.5e2", 150},
        {"uiScale", " 125 ", 125}, {"uiScale", "125%", 100}, {"uiScale", "900", 200},
        {"uiScale", "", 100},      {"detOs", "true", 0},     {"detOs", "1", 1},
        {"detOs", "5", 1},         {"detOs", "nan", 0},
    };

    for (const auto& c : cases)
    {
        VelloxProcessor processor;
        // Start from non-default settings, so that a missing or unreadable value visibly falls back.
        processor.osMode = 2;
        processor.osOffline = 3;
        processor.uiScale = 175;
        processor.detOs = 1;
        // The non-default settings are saved into the text too, so a missing attribute shows the
        // loader going back to the default rather than keeping the current value.
        const auto text = stateTextWithRootAttribute(processor, c.attribute, c.text);
        loadState(processor, frameStateText(text));

        // Picks the atomic that matches the attribute under test.
        const int actual = juce::String(c.attribute) == "osMode"      ? processor.osMode.load()
                           : juce::String(c.attribute) == "osOffline" ? processor.osOffline.load()
                           : juce::String(c.attribute) == "uiScale"   ? processor.uiScale.load()
                                                                      : processor.detOs.load();
        EXPECT_EQ(actual, c.expected) << c.attribute << "=\"" << c.text << "\"";
    }
}

TEST(ProcessorState, LengthBeyondTheDataIsCutToTheData)
{
    VelloxProcessor source;
    source.apvts.getParameter("attack")->setValueNotifyingHost(0.25f);
    auto blob = saveState(source);
    // 0x7fffffff is the largest length without the top bit, far past the real text; loading must
    // still read the text up to the end of the data.
    const juce::uint32 tooLong = 0x7fffffff;
    std::memcpy(blob.begin() + 4, &tooLong, 4);

    VelloxProcessor restored;
    loadState(restored, blob);
    // attack coming back at 0.25 shows that the XML was read despite the length.
    EXPECT_FLOAT_EQ(restored.apvts.getParameter("attack")->getValue(), 0.25f);
}

TEST(ProcessorState, NonFiniteStoredValuesRestoreDefaults)
{
    VelloxProcessor source;
    for (const char* id : {"input", "scEqFreq2B", "saturation"})
        source.apvts.getParameter(id)->setValueNotifyingHost(0.8f);
    auto xml = juce::parseXML(stateTextOf(saveState(source)));
    // nan, inf and 1e39 are all non-finite as floats, since 1e39 is beyond the float range; each
    // of these parameters must come back at its default instead of the 0.8 it was saved with.
    xml->getChildByAttribute("id", "input")->setAttribute("value", "nan");
    xml->getChildByAttribute("id", "scEqFreq2B")->setAttribute("value", "inf");
    xml->getChildByAttribute("id", "saturation")->setAttribute("value", "1e39");

    VelloxProcessor restored;
    loadState(restored, frameStateText(xml->toString(juce::XmlElement::TextFormat().singleLine())));

    for (const char* id : {"input", "scEqFreq2B", "saturation"})
    {
        auto* parameter = restored.apvts.getParameter(id);
        EXPECT_TRUE(std::isfinite(restored.apvts.getRawParameterValue(id)->load())) << id;
        EXPECT_FLOAT_EQ(parameter->getValue(), parameter->getDefaultValue()) << id;
    }
}

TEST(ProcessorState, ParametersMissingFromTheStateRestoreDefaultsAndSaveAgain)
{
    VelloxProcessor source;
    auto xml = juce::parseXML(stateTextOf(saveState(source)));
    // Two parameters lose their whole element, and mix loses only its value attribute.
    xml->removeChildElement(xml->getChildByAttribute("id", "attack"), true);
    xml->removeChildElement(xml->getChildByAttribute("id", "ratioB"), true);
    xml->getChildByAttribute("id", "mix")->removeAttribute("value");

    VelloxProcessor restored;
    // All three are moved to 0.9 before loading, so ending at the default shows a reset rather
    // than the old value being kept.
    for (const char* id : {"attack", "ratioB", "mix"})
        restored.apvts.getParameter(id)->setValueNotifyingHost(0.9f);
    loadState(restored, frameStateText(xml->toString(juce::XmlElement::TextFormat().singleLine())));

    for (const char* id : {"attack", "ratioB", "mix"})
    {
        auto* parameter = restored.apvts.getParameter(id);
        EXPECT_FLOAT_EQ(parameter->getValue(), parameter->getDefaultValue()) << id;
    }

    // The session saved now restores to exactly the same values.
    VelloxProcessor again;
    loadState(again, saveState(restored));
    EXPECT_TRUE(takeSnapshot(again) == takeSnapshot(restored));
}
