// The look at XML text from outside that comes before JUCE's parser: complete,
// well-formed documents of our shape pass; anything cut short, malformed, too deep
// or too crowded does not.

#include "XmlGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    std::string repeated (const std::string& text, int times)
    {
        std::string result;
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    }

    std::string nested (int depth)
    {
        // depth opening tags followed by as many closing ones, so nested (8) is eight elements
        // deep.
        return repeated ("<a>", depth) + repeated ("</a>", depth);
    }

    std::string withAttributes (int count)
    {
        std::string result ("<a");
        // Named x0, x1 and so on, so no attribute repeats.
        for (int i = 0; i < count; ++i)
            result += " x" + std::to_string (i) + "='1'";
        return result + "/>";
    }

    bool passes (const std::string& text)
    {
        // The guard is given the length explicitly instead of a terminated string.
        return isCompleteXmlWithinLimits (text.data(), text.size());
    }
}

TEST (XmlGuard, CompleteDocumentsOfOurShapePass)
{
    const std::string state = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<OXIL_STATE schema=\"4\" userPreset=\"a &amp; b\">"
                              "<PARAM id=\"warmth\" value=\"35.0\"/><OXIL_SOUND slot=\"0\" warmth='1'/></OXIL_STATE>\n";

    // Eight levels, 256 attributes on one element and 1024 elements, a root with 1023 children,
    // are the largest shapes that pass. Single-quoted values, entity references, comments,
    // processing instructions and a byte order mark pass as well.
    const std::string cases[] = {
        state,
        "\xEF\xBB\xBF<OXIL_SOUND warmth=\"40\"/>",
        "<!-- before --><?pi x?><PROPERTIES>\r\n  <VALUE name=\"uiSize\" val=\"1.3\"/>\r\n</PROPERTIES >\n<!-- after -->",
        "<a>text with > and ' and \"<![CDATA[ <not> a tag ]]><!-- <b> --></a>",
        nested (8),
        withAttributes (256),
        "<a>" + repeated ("<b/>", 1023) + "</a>",
    };

    for (const auto& text : cases)
        EXPECT_TRUE (passes (text)) << text.substr (0, 120);
}

TEST (XmlGuard, IncompleteMalformedOrOversizedDocumentsAreRefused)
{
    const std::string state = "<?xml version=\"1.0\"?> <OXIL_STATE schema=\"4\"><PARAM id=\"warmth\" value=\"35.0\"/></OXIL_STATE>";

    // Every cut of a complete document is refused.
    for (size_t n = 0; n < state.size(); ++n)
        EXPECT_FALSE (passes (state.substr (0, n))) << n;

    // Each limit case is one past what passes: nine levels, 257 attributes and 1025 elements.
    // DOCTYPE and ENTITY declarations, text around the root and a second root are refused too.
    const std::string cases[] = {
        "",
        "   ",
        "<a>",
        "<a/><b/>",
        "<a></b>",
        "<a><b></a></b>",
        "<a x=1/>",
        "<a x='1\"/>",
        "<a x='1'y='2'/>",
        "<a x/>",
        "< a/>",
        "<a/>trailing",
        "text<a/>",
        "<!DOCTYPE a><a/>",
        "<a><!ENTITY e 'x'></a>",
        "<a><!-- open </a>",
        "<a><![CDATA[ open </a>",
        "<a><?pi open </a>",
        "<?xml version=\"1.0\"<a/>",
        nested (9),
        nested (30000),
        withAttributes (257),
        "<a>" + repeated ("<b/>", 1024) + "</a>",
        "<a>" + repeated ("<b x='1'/>", 50000) + "</a>",
    };

    for (const auto& text : cases)
        EXPECT_FALSE (passes (text)) << text.substr (0, 120);

    // A null pointer with zero length is refused.
    EXPECT_FALSE (isCompleteXmlWithinLimits (nullptr, 0));
}
