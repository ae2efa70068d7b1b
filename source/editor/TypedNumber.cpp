/*
 * Reads the text once through a character pointer that halts at the first character the rule
 * rejects; the string's terminating zero is neither digit, point nor sign, so each loop ends at
 * the text's end.
 */
#include "TypedNumber.h"

namespace
{
bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isSign (juce::juce_wchar c) noexcept
{
    return c == '+' || c == '-';
}
} // namespace

juce::String leadingNumber (const juce::String& text)
{
    const auto start = text.getCharPointer();
    auto p = start;

    if (isSign (*p))
        ++p;

    int digits = 0;
    bool pointSeen = false;

    for (;; ++p)
    {
        if (isDigit (*p))
            ++digits;
        else if (*p == '.' && ! pointSeen)
            pointSeen = true;
        else
            break;
    }

    // A sign or point alone, as in "-." or "+", gives an empty result.
    if (digits == 0)
        return {};

    // An exponent counts only with a digit; otherwise the number ends before its "e".
    if (*p == 'e' || *p == 'E')
    {
        // The exponent is probed on a copy, so p stays before the "e" when no digit follows.
        auto exponent = p + 1;

        if (isSign (*exponent))
            ++exponent;

        if (isDigit (*exponent))
        {
            while (isDigit (*exponent))
                ++exponent;

            p = exponent;
        }
    }

    return juce::String (start, p);
}
