/*
 * Tests isSafeXml, which screens raw bytes before any XML parser sees them, and parseSafeXml,
 * which parses only screened text. A table of small documents sets out which constructs are
 * refused: markup characters inside processing instructions, '<!' declarations other than comments
 * and CDATA, malformed tags and attributes, and text ending inside any construct. It also sets
 * where the limits fall: 64 nesting levels, 256 attributes, 65,536-byte values, 65,536 start tags
 * and 1,048,576 bytes overall. Further tests check that screening stops at the given count, and
 * that parsing also demands well-formed UTF-8 and valid references, stopping at the first zero
 * byte.
 */
#include "processor/XmlScreening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Opens depth tags and then closes them all, so the deepest point is exactly depth levels:
// nested(3) gives <a><a><a></a></a></a>.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// One self-closing tag carrying count distinct attributes, k0 up to k(count-1), each with the
// value v.
std::string withAttributes(int count)
{
    std::string text = "<a";
    for (int i = 0; i < count; ++i)
        text += " k" + std::to_string(i) + "=\"v\"";
    return text + "/>";
}

// A single attribute whose value is exactly bytes characters long.
std::string withValueOf(size_t bytes)
{
    return "<a v=\"" + std::string(bytes, 'x') + "\"/>";
}

std::string siblings(int count)
{
    // The root is itself a start tag, so the loop adds count - 1 children and siblings(n) holds
    // exactly n start tags.
    std::string text = "<r>";
    for (int i = 1; i < count; ++i)
        text += "<b/>";
    return text + "</r>";
}

bool screen(const std::string& text)
{
    // Passes the exact size, so the string's terminating zero is never part of the screened text.
    return isSafeXml(text.data(), text.size());
}
} // namespace

TEST(XmlScreening, AcceptsAndRefusesAtTheLimits)
{
    struct Case
    {
        std::string text;
        bool safe;
        const char* what;
    };
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The expectations show that screening checks lexical shape, not nesting: unmatched end tags
    // and unclosed elements pass, while text that stops in the middle of a construct fails.
    const std::vector<Case> cases = {
        {"", true, "empty text"},
        {"plain text & > outside markup", true, "text without markup"},
        {declaration + "<PARAMETERS a=\"1\"/>", true, "declaration before the root"},
        {"<PARAMETERS>" + declaration + "</PARAMETERS>", false, "declaration after the root's start tag"},
        {"<?pi a<b?><r/>", false, "'<' inside a processing instruction"},
        {"<?pi a>b?><r/>", false, "'>' inside a processing instruction"},
        {"<?pi ?", false, "'?' as the last byte"},
        {"<?pi ", false, "processing instruction left open"},
        {"<!DOCTYPE r [<!ENTITY e \"x\">]><r/>", false, "document type declaration"},
        {"<!ELEMENT r ANY>", false, "other '<!' construct"},
        {"<r><!-- <a> & <b --></r><!-- end -->", true, "comments anywhere"},
        {"<r><![CDATA[<not> a tag]]></r>", true, "CDATA section"},
        {"<r><!-- open", false, "text ending inside a comment"},
        {"<r><!--->", false, "comment whose terminator overlaps its opening"},
        {"<r><![CDATA[open]]", false, "text ending inside CDATA"},
        {"<r><![CDAT", false, "truncated CDATA opening"},
        {"<", false, "lone '<'"},
        {"<r a=\"1\"", false, "text ending inside a start tag"},
        {"<r a=\"1", false, "text ending inside an attribute value"},
        {"</r", false, "text ending inside an end tag"},
        {"</>", true, "end tag without a name"},
        {"</r  >", true, "white space before '>' of an end tag"},
        {"</r x>", false, "end tag with an attribute"},
        {"< r/>", false, "space after '<'"},
        {"<r a=\"x<y\"/>", false, "'<' in an attribute value"},
        {"<r a='x>y'/>", false, "'>' in an attribute value"},
        {"<r a/>", false, "attribute without '='"},
        {"<r a=1/>", false, "attribute without quotes"},
        {"<r a = 'x' b=\"y\"c='z'/>", true, "white space around '=' and no space between attributes"},
        {"<r/ >", false, "'/' not followed at once by '>'"},
        {"<r =\"x\"/>", false, "attribute name missing"},
        {"<a></a></a></a><b/>", true, "unmatched end tags"},
        {"<a><b>", true, "elements left open at the end"},
        {nested(64), true, "64 nested elements"},
        {nested(65), false, "65 nested elements"},
        {nested(64) + nested(64), true, "depth falls again after end tags"},
        {withAttributes(256), true, "256 attributes"},
        {withAttributes(257), false, "257 attributes"},
        {withValueOf(65536), true, "attribute value of 65,536 bytes"},
        {withValueOf(65537), false, "attribute value of 65,537 bytes"},
        {siblings(65536), true, "65,536 start tags"},
        {siblings(65537), false, "65,537 start tags"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(screen(c.text), c.safe) << c.what;
}

TEST(XmlScreening, SizeLimitAndNullText)
{
    // 1,048,576 bytes in all with a valid tag at the front; exactly at the size limit passes, and
    // one byte more fails.
    std::string atLimit(1048576, ' ');
    atLimit.replace(0, 4, "<r/>");
    EXPECT_TRUE(screen(atLimit));
    EXPECT_FALSE(screen(atLimit + " "));

    // A null pointer with a zero count is empty text and passes; with a nonzero count it is
    // refused.
    EXPECT_TRUE(isSafeXml(nullptr, 0));
    EXPECT_FALSE(isSafeXml(nullptr, 10));
}

TEST(XmlScreening, NeverReadsPastTheGivenCount)
{
    // The bytes after the count would complete each construct; the screening must not see them.
    const std::string texts[] = {"<r a=\"1\"/>", "<!-- c -->", "<![CDATA[x]]>", "<?xml v?>", "</r>"};
    for (const auto& text : texts)
    {
        EXPECT_TRUE(screen(text)) << text;
        for (size_t cut = 1; cut < text.size(); ++cut)
        {
            // A vector holding only the cut bytes, so a read past the count would fall outside the
            // allocation instead of landing on the rest of the text.
            std::vector<char> exact(text.begin(), text.begin() + static_cast<long>(cut));
            EXPECT_FALSE(isSafeXml(exact.data(), exact.size())) << text << " cut at " << cut;
        }
    }
}

TEST(XmlScreening, ParsesOnlyScreenedWellFormedUtf8UpToTheFirstZero)
{
    const auto parse = [](const std::string& text)
    {
        return parseSafeXml(text.data(), text.size());
    };

    const auto plain = parse("<r a=\"\xC3\xA9\"/>");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getStringAttribute("a"), juce::String(juce::CharPointer_UTF8("\xC3\xA9")));

    // 22 bytes including the embedded zero; after it come an element and a 0xFF byte, which would
    // fail the UTF-8 check if the parser read on.
    const auto cut = parse(std::string("<r a=\"1\"/>\0<x b=\"2\"/>\xFF", 22));
    ASSERT_NE(cut, nullptr) << "the zero ends the text for the parser and the UTF-8 check";
    EXPECT_EQ(cut->getStringAttribute("a"), "1");

    // Here the zero falls inside an attribute value, so the text up to it ends inside a tag and is
    // refused.
    EXPECT_EQ(parse(std::string("<r a=\"\0\"/>", 10)), nullptr) << "text ending inside a tag at the zero";
    EXPECT_EQ(parse("<r>\xE2\x82"), nullptr) << "truncated multi-byte sequence";
    EXPECT_EQ(parse("<r>\xFF</r>"), nullptr) << "byte that UTF-8 never uses";
    EXPECT_EQ(parse("<r>\xC0\xA6<a>b;</r>"), nullptr) << "overlong form of '&'";
    EXPECT_EQ(parse("<r>\xED\xA0\x80</r>"), nullptr) << "surrogate";
    EXPECT_EQ(parse("<r>\xF4\x90\x80\x80</r>"), nullptr) << "above U+10FFFF";
    EXPECT_NE(parse("<r>\xF0\x9F\x8E\x9A\xE2\x82\xAC</r>"), nullptr) << "four- and three-byte forms";
    EXPECT_EQ(parse("<!DOCTYPE r><r/>"), nullptr) << "screening refusal";
    EXPECT_EQ(parse(""), nullptr) << "no element";
    EXPECT_EQ(parse("just text"), nullptr) << "no element";

    // The parser would take the text of an unknown reference as markup, or step past a malformed one.
    for (const char* text : {"<r>&#x", "<r>&#", "<r>&", "<r a=\"&#x\"/>", "<r>&<a>b;</r>", "<r>&#x;</r>",
                             "<r>&#123456789012345;</r>", "<r>a & b</r>"})
        EXPECT_EQ(parse(text), nullptr) << text;

    // All three references in the attribute stand for '&' and are expanded, while the '&' inside
    // the comment stays comment text. The sub text is '&' from the CDATA section followed by '<'
    // from &lt;.
    const auto references = parse("<!-- a & b --><r a=\"&amp;&#38;&#x26;\"><![CDATA[&]]>&lt;</r>");
    ASSERT_NE(references, nullptr);
    EXPECT_EQ(references->getStringAttribute("a"), "&&&");
    EXPECT_EQ(references->getAllSubText(), "&<");
}
