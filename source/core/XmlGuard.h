#pragma once

#include <cstddef>

// A quick look at XML text from outside before JUCE's parser sees it. That
// parser recurses once per nesting level (a deep enough document overflows the
// stack) and is lenient (a document cut short inside its root comes back as
// whatever was read so far). Our documents are small and flat: a host state
// nests two levels and holds 53 elements, a preset or settings file less.
struct XmlShapeLimits
{
    int maxDepth = 8;
    int maxElements = 1024;
    int maxAttributesPerElement = 256;
};

// True when the UTF-8 text holds exactly one complete element within the
// limits: an optional XML declaration, comments and processing instructions
// around it, every tag, attribute, comment and CDATA section closed, every end
// tag matching its start tag, attribute values quoted. No document type
// declarations. Scans the text once without recursion; nothing is built.
bool isCompleteXmlWithinLimits (const char* utf8, std::size_t numBytes, const XmlShapeLimits& limits = {});
