/*
 * Checks the shape of XML text in one forward pass before any parser sees it. scan skips an
 * optional byte-order mark and the prolog, reads the root's start tag, then reads content until
 * the stack of open tag names is empty. After that only white space, comments and processing
 * instructions may follow. Every helper only moves pos forward, so the work grows linearly with
 * the text. Nesting is tracked on a vector rather than the call stack. Limits on depth, element
 * count and attributes come from the caller's XmlShapeLimits, which is held by reference while the
 * scanner runs.
 */
#include "XmlGuard.h"

#include <cstring>
#include <vector>

namespace
{
    class XmlShapeScanner
    {
    public:
        XmlShapeScanner (const char* textIn, std::size_t sizeIn, const XmlShapeLimits& limitsIn)
            : text (textIn), size (sizeIn), limits (limitsIn)
        {
        }

        bool scan()
        {
            if (text == nullptr)
                return false;

            // The UTF-8 byte-order mark is skipped. Past that point the scan works on bytes and
            // never decodes characters.
            if (startsWith ("\xEF\xBB\xBF"))
                pos += 3;

            if (! skipMisc() || atEnd() || text[pos] != '<')
                return false;

            ++pos;

            if (! readStartTag())
                return false;

            // A self-closing root pushes nothing, so this loop does not run and only the trailing
            // text is checked.
            while (! openTags.empty())
                if (! readContent())
                    return false;

            return skipMisc() && atEnd();
        }

    private:
        struct Name
        {
            // Names are kept as offsets into the text rather than copies, so an end tag is
            // compared in place.
            std::size_t start = 0, length = 0;
        };

        const char* const text;
        const std::size_t size;
        const XmlShapeLimits& limits;
        std::size_t pos = 0;
        int elements = 0;
        std::vector<Name> openTags;

        bool atEnd() const noexcept { return pos >= size; }

        bool startsWith (const char* prefix) const noexcept
        {
            const auto length = std::strlen (prefix);
            // Writing the test as size - pos instead of pos + length avoids overflow. It relies on
            // pos staying at or below size.
            return size - pos >= length && std::memcmp (text + pos, prefix, length) == 0;
        }

        static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

        static bool isNameChar (char c) noexcept
        {
            // The c != 0 test is needed because strchr would otherwise match the set's own
            // terminator. Non-ASCII UTF-8 bytes pass, so they may appear in names.
            return c != 0 && ! isSpace (c) && std::strchr ("<>/=\"'?!", c) == nullptr;
        }

        bool skipSpace() noexcept
        {
            const auto start = pos;

            while (! atEnd() && isSpace (text[pos]))
                ++pos;

            return pos > start;
        }

        // Moves past the next occurrence of the terminator; false when there is none.
        bool skipPast (const char* terminator) noexcept
        {
            const auto length = std::strlen (terminator);

            for (; size - pos >= length; ++pos)
            {
                if (std::memcmp (text + pos, terminator, length) == 0)
                {
                    pos += length;
                    return true;
                }
            }

            // On failure pos is moved to the end, so a later atEnd test sees the text as used up.
            pos = size;
            return false;
        }

        Name readName() noexcept
        {
            Name name { pos, 0 };

            while (! atEnd() && isNameChar (text[pos]))
                ++pos;

            name.length = pos - name.start;
            return name;
        }

        // White space, comments and processing instructions outside the root.
        bool skipMisc() noexcept
        {
            for (;;)
            {
                skipSpace();

                if (startsWith ("<?"))
                {
                    if (! skipPast ("?>"))
                        return false;
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipPast ("-->"))
                        return false;
                }
                else
                {
                    // Any other "<!" here, such as a document type declaration, is refused.
                    // Anything else ends the run without being consumed.
                    return ! startsWith ("<!");
                }
            }
        }

        // From just after the '<' of a start tag to just after its '>'.
        bool readStartTag()
        {
            // Checked before the name is read. The element count includes self-closing elements,
            // while depth counts only the tags still open. With maxDepth 8, a ninth nested start
            // tag is refused.
            if (++elements > limits.maxElements || (int) openTags.size() >= limits.maxDepth)
                return false;

            const auto name = readName();

            if (name.length == 0)
                return false;

            for (int attributes = 0;;)
            {
                const bool separated = skipSpace();

                if (atEnd())
                    return false;

                if (text[pos] == '>')
                {
                    ++pos;
                    openTags.push_back (name);
                    return true;
                }

                if (startsWith ("/>"))
                {
                    pos += 2;
                    // A self-closing element is counted but never pushed, so it adds no depth.
                    return true;
                }

                // An attribute must follow white space, so "<a b='1'c='2'>" is refused at c.
                if (! separated || readName().length == 0 || ++attributes > limits.maxAttributesPerElement)
                    return false;

                skipSpace();

                if (atEnd() || text[pos] != '=')
                    return false;

                ++pos;
                skipSpace();

                if (atEnd() || (text[pos] != '"' && text[pos] != '\''))
                    return false;

                // The value is skipped to the next quote of the same kind without looking inside
                // it, so a '<' or '>' in a value does not end the tag.
                const auto* closing = static_cast<const char*> (std::memchr (text + pos + 1, text[pos], size - pos - 1));

                if (closing == nullptr)
                    return false;

                pos = (std::size_t) (closing - text) + 1;
            }
        }

        // From just after the "</" of an end tag to just after its '>'.
        bool readEndTag()
        {
            const auto name = readName();
            // openTags is not empty here, because readContent runs only while some tag is open.
            const auto& open = openTags.back();

            // Only an exact byte match closes a tag: "</A>" after "<a>" is refused.
            if (name.length != open.length || std::memcmp (text + name.start, text + open.start, name.length) != 0)
                return false;

            skipSpace();

            if (atEnd() || text[pos] != '>')
                return false;

            ++pos;
            openTags.pop_back();
            return true;
        }

        // Text up to the next markup, then that markup.
        bool readContent()
        {
            // Text between markup is not examined. If tags are still open and no '<' follows, the
            // document was cut short and is refused.
            const auto* next = static_cast<const char*> (std::memchr (text + pos, '<', size - pos));

            if (next == nullptr)
                return false;

            pos = (std::size_t) (next - text);

            if (startsWith ("<!--"))
                return skipPast ("-->");

            if (startsWith ("<![CDATA["))
                return skipPast ("]]>");

            if (startsWith ("<?"))
                return skipPast ("?>");

            // A declaration inside the root is refused, just like one in the prolog.
            if (startsWith ("<!"))
                return false;

            if (startsWith ("</"))
            {
                pos += 2;
                return readEndTag();
            }

            ++pos;
            return readStartTag();
        }
    };
}

bool isCompleteXmlWithinLimits (const char* utf8, std::size_t numBytes, const XmlShapeLimits& limits)
{
    return XmlShapeScanner (utf8, numBytes, limits).scan();
}
