/*
 * Low-level file and text handling for user presets, the settings file and host state. Bytes are
 * read only from regular files up to a size limit and turned into checked UTF-8 text. XML that has
 * a DTD, or fails isCompleteXmlWithinLimits, is refused before JUCE parses it, and stored numbers
 * with huge exponents never reach JUCE's number parser. Preset file paths are built and checked
 * inside one folder, Windows device names are recognised, and files go to the user's trash, which
 * on Linux and BSD means writing the desktop trash folders directly.
 */
#include "UserPresetFiles.h"

#include "XmlGuard.h"

#include <cstring>
#include <limits>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
 // Selects the descriptor-based reader and the lstat check below; other platforms use the
 // JUCE-only fallbacks.
 #define OXIL_POSIX_FILES 1
#else
 #define OXIL_POSIX_FILES 0
#endif

namespace
{
    constexpr int maxPresetNameLength = 60;

    // Magic number of juce::AudioProcessor::copyXmlToBinary.
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;

   #if OXIL_POSIX_FILES
    // Opens without following a final symbolic link and without blocking on a
    // pipe, then checks what was actually opened; a file swapped between a
    // check and the open can therefore not slip through.
    bool readRegularFileBytes (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes)
    {
        // O_NOFOLLOW makes the open fail on a final link, so a missing file, a link and an
        // unreadable path all end at fd < 0.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return false;

        struct stat info {};
        // The type and size come from the opened descriptor, not the path; a file already over
        // maxBytes is refused before any read.
        bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode)
                  && info.st_size >= 0 && (std::size_t) info.st_size <= maxBytes;

        if (ok)
        {
            // One byte more than allowed, to notice a file that grew meanwhile.
            bytes.setSize (maxBytes + 1);
            std::size_t total = 0;

            // Reads until end of file or until maxBytes + 1 bytes are in: with maxBytes 10, a file
            // that grew to 20 fills all 11, total becomes 11 and the read fails.
            while (total < bytes.getSize())
            {
                const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);

                if (got < 0 && errno == EINTR)
                    continue;

                if (got < 0)
                {
                    ok = false;
                    break;
                }

                if (got == 0)
                    break;

                total += (std::size_t) got;
            }

            ok = ok && total <= maxBytes;
            // On failure the block is emptied, so a caller never sees partial bytes.
            bytes.setSize (ok ? total : 0);
        }

        ::close (fd);
        return ok;
    }
   #else
    bool readRegularFileBytes (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes)
    {
        // Here the size is checked on the path, then again by asking for at most maxBytes + 1
        // bytes; a file that grew in between returns more than maxBytes and is refused.
        if (! isRegularFile (file) || file.getSize() > (juce::int64) maxBytes)
            return false;

        juce::FileInputStream in (file);

        if (! in.openedOk())
            return false;

        const auto got = in.readIntoMemoryBlock (bytes, static_cast<int> (maxBytes + 1));
        return got <= maxBytes;
    }
   #endif

    // Text of the bytes when they are valid UTF-8, cut at the first zero byte.
    std::optional<juce::String> utf8Text (const char* data, std::size_t size)
    {
        // strnlen stops at a zero byte or at size, so a buffer without a terminator is never read
        // past its end.
        const auto length = (int) ::strnlen (data, size);

        if (! juce::CharPointer_UTF8::isValidString (data, length))
            return std::nullopt;

        return juce::String::fromUTF8 (data, length);
    }

    // A decimal number: sign, digits with an optional point, optional exponent.
    // Returns the count of exponent digits that matter (leading zeros
    // skipped) through significantExponentDigits, and whether the mantissa is 0.
    bool isDecimalNumber (const juce::String& text, int& significantExponentDigits,
                          bool& exponentNegative, bool& mantissaIsZero)
    {
        auto p = text.getCharPointer();

        if (*p == '+' || *p == '-')
            ++p;

        int mantissaDigits = 0;
        mantissaIsZero = true;
        bool pointSeen = false;

        // One point may appear anywhere among the digits: "5.", ".5" and "5" count, while "."
        // alone leaves mantissaDigits at 0 and fails.
        for (;; ++p)
        {
            const auto c = *p;

            if (c >= '0' && c <= '9')
            {
                ++mantissaDigits;
                mantissaIsZero = mantissaIsZero && c == '0';
            }
            else if (c == '.' && ! pointSeen)
            {
                pointSeen = true;
            }
            else
            {
                break;
            }
        }

        if (mantissaDigits == 0)
            return false;

        significantExponentDigits = 0;
        exponentNegative = false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '+' || *p == '-')
                exponentNegative = (*p++ == '-');

            int exponentDigits = 0;

            for (; *p >= '0' && *p <= '9'; ++p)
            {
                ++exponentDigits;

                // Leading zeros are not counted: "1e00005" gives 1 significant digit, "1e12345"
                // gives 5.
                if (significantExponentDigits > 0 || *p != '0')
                    ++significantExponentDigits;
            }

            if (exponentDigits == 0)
                return false;
        }

        // Anything left after the number, such as a second point or a letter, makes the whole text
        // no number.
        return p.isEmpty();
    }

   #if JUCE_LINUX || JUCE_BSD
    // Percent-encodes a path for the Path line of a .trashinfo entry.
    juce::String encodeTrashPath (const juce::String& path)
    {
        juce::String result;
        const char* hex = "0123456789ABCDEF";

        for (auto* c = path.toRawUTF8(); *c != 0; ++c)
        {
            const auto byte = (unsigned char) *c;

            // Only ASCII letters, digits and "/-._~" stay as they are; every other byte, including
            // each byte of a multi-byte character, becomes %XX, so a space becomes %20.
            if (juce::CharacterFunctions::isLetterOrDigit ((char) byte) && byte < 0x80)
                result << (char) byte;
            else if (std::strchr ("/-._~", (char) byte) != nullptr)
                result << (char) byte;
            else
                result << '%' << hex[byte >> 4] << hex[byte & 15];
        }

        return result;
    }

    // Creates the .trashinfo entry only when none of that name exists, so two
    // deletions can never claim the same trash name.
    bool createTrashInfo (const juce::File& infoFile, const juce::File& original)
    {
        const int fd = ::open (infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

        if (fd < 0)
            return false;

        const auto text = "[Trash Info]\nPath=" + encodeTrashPath (original.getFullPathName())
                          + "\nDeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
        const auto* bytes = text.toRawUTF8();
        const auto size = std::strlen (bytes);
        // The 0600 mode above keeps the entry private to the user; a short write counts as
        // failure.
        const bool ok = ::write (fd, bytes, size) == (ssize_t) size;
        ::close (fd);

        // A partly written entry is removed, so no entry describes a file that never reached the
        // trash.
        if (! ok)
            infoFile.deleteFile();

        return ok;
    }

    bool moveToDesktopTrash (const juce::File& file)
    {
        const auto trash = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
        const auto filesFolder = trash.getChildFile ("files");
        const auto infoFolder = trash.getChildFile ("info");

        const bool trashExisted = trash.isDirectory();

        if (filesFolder.createDirectory().failed() || infoFolder.createDirectory().failed())
            return false;

        // A trash made here is private to the user, as the desktop would make it.
        if (! trashExisted)
            ::chmod (trash.getFullPathName().toRawUTF8(), 0700);

        const auto stem = file.getFileNameWithoutExtension();
        const auto extension = file.getFileExtension();

        for (int attempt = 1; attempt <= 1000; ++attempt)
        {
            // Names run "x.ext", "x 2.ext", "x 3.ext" and so on; after 1000 taken names the
            // deletion fails.
            const auto name = attempt == 1 ? file.getFileName() : stem + " " + juce::String (attempt) + extension;
            const auto target = filesFolder.getChildFile (name);
            const auto infoFile = infoFolder.getChildFile (name + ".trashinfo");

            if (target.exists() || target.isSymbolicLink() || infoFile.exists())
                continue;

            if (! createTrashInfo (infoFile, file))
            {
                if (infoFile.exists())
                    continue; // taken meanwhile; try the next name

                return false;
            }

            // The info entry already exists at this point; if the move fails it is removed again,
            // leaving the trash as it was.
            if (file.moveFileTo (target))
                return true;

            infoFile.deleteFile();
            return false;
        }

        return false;
    }
   #endif
}

juce::String cleanPresetName (const juce::String& name)
{
    // Trimmed before cleaning and cut after it, so the result is at most 60 characters; a name of
    // only spaces becomes empty, which presetFileInFolder refuses.
    return juce::File::createLegalFileName (name.trim()).substring (0, maxPresetNameLength);
}

juce::File presetFileInFolder (const juce::File& folder, const juce::String& cleanedName)
{
    if (cleanedName.isEmpty() || folder.getFullPathName().isEmpty())
        return {};

    // Joined by hand: getChildFile would treat a leading "~" or "../" as a path.
    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + cleanedName + userPresetExtension);

    // Rechecks the joined path: a name holding a separator or "..", which would change the parent
    // or the file name, gives an invalid File.
    if (file.getParentDirectory() != folder || file.getFileName() != cleanedName + userPresetExtension)
        return {};

   #if JUCE_WINDOWS
    // Writing there would wait on the device, or on a temporary name that is one too.
    if (isWindowsDeviceName (file.getFileName()))
        return {};
   #endif

    return file;
}

bool isWindowsDeviceName (const juce::String& fileName)
{
    // Only the part before the first dot counts, with trailing spaces dropped, so "con.txt",
    // "AUX.a.b" and "Nul .x" all match.
    const auto stem = fileName.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;

    // COM and LPT match only with a single digit 1 to 9: "COM1" matches, "COM0" and "COM10" do
    // not.
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT"))
           && stem.getLastCharacter() >= '1' && stem.getLastCharacter() <= '9';
}

bool isPresetFileSlot (const juce::File& folder, const juce::File& file)
{
    if (folder.getFullPathName().isEmpty() || file.getParentDirectory() != folder
        || ! file.hasFileExtension (userPresetExtension))
        return false;

   #if JUCE_WINDOWS
    if (isWindowsDeviceName (file.getFileName()))
        return false;
   #endif

    // A dangling link does not exist but is still a link, so it reaches isRegularFile and is
    // refused.
    const bool absent = ! file.exists() && ! file.isSymbolicLink();
    return absent || isRegularFile (file);
}

bool isRegularFile (const juce::File& file)
{
   #if OXIL_POSIX_FILES
    struct stat info {};
    // lstat describes the path entry itself, so a link to a regular file does not count as
    // regular.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #else
    // A device name "exists" as a file there, and reading it waits on the device.
    return file.existsAsFile() && ! file.isSymbolicLink() && ! isWindowsDeviceName (file.getFileName());
   #endif
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    // Any DTD could name external files or expand entities without bound.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return nullptr;

    // JUCE's XmlDocument is built only from text that passed both this check and the DTD check.
    if (! isCompleteXmlWithinLimits (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    juce::MemoryBlock bytes;

    // An empty file gives no XML here, while isXmlFileSafeToParse lets it through.
    if (! readRegularFileBytes (file, maxPresetFileBytes, bytes) || bytes.isEmpty())
        return nullptr;

    const auto text = utf8Text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return text.has_value() ? parseUntrustedXml (*text) : nullptr;
}

bool isXmlFileSafeToParse (const juce::File& file, std::size_t maxBytes)
{
    // A missing path has nothing to parse; a dangling link still counts as present and is refused
    // by the reader.
    if (! file.exists() && ! file.isSymbolicLink())
        return true;

    juce::MemoryBlock bytes;

    if (! readRegularFileBytes (file, maxBytes, bytes))
        return false;

    // An empty file holds no XML to parse, so it passes.
    if (bytes.isEmpty())
        return true;

    const auto text = utf8Text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return text.has_value() && isCompleteXmlWithinLimits (text->toRawUTF8(), text->getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> readXmlFromStateBlob (const void* data, int sizeInBytes)
{
    // At least 9 bytes: the 8-byte header of magic and length plus at least one byte of text.
    if (data == nullptr || sizeInBytes <= 8 || (std::size_t) sizeInBytes > maxStateBlobBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    juce::uint32 magic = 0, declaredLength = 0;
    // memcpy avoids unaligned reads; both words are stored little-endian, hence swapIfBigEndian.
    std::memcpy (&magic, bytes, 4);
    std::memcpy (&declaredLength, bytes + 4, 4);

    if (juce::ByteOrder::swapIfBigEndian (magic) != binaryXmlMagic)
        return nullptr;

    declaredLength = juce::ByteOrder::swapIfBigEndian (declaredLength);
    const auto available = (std::size_t) sizeInBytes - 8;

    // A text longer than the blob means the blob was cut short.
    if (declaredLength == 0 || (std::size_t) declaredLength > available)
        return nullptr;

    const auto length = (std::size_t) declaredLength;

    // Any zero byte inside the declared length ends the text there, and bytes after declaredLength
    // are ignored.
    const auto text = utf8Text (bytes + 8, length);
    return text.has_value() ? parseUntrustedXml (*text) : nullptr;
}

std::optional<double> parseStoredNumber (const juce::var& value)
{
    // Numbers and bools held as such convert directly; a bool becomes 0 or 1.
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return (double) value;

    if (! value.isString())
        return std::nullopt;

    const auto text = value.toString().trim();
    const auto lower = text.toLowerCase();
    const auto unsignedText = (lower.startsWithChar ('+') || lower.startsWithChar ('-')) ? lower.substring (1) : lower;
    const bool negative = lower.startsWithChar ('-');

    // NaN and infinities are returned rather than refused, leaving callers such as
    // readSettingsNumber and storedValueInRange to decide what a non-finite value means.
    if (unsignedText == "nan")
        return std::numeric_limits<double>::quiet_NaN();

    if (unsignedText == "inf" || unsignedText == "infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    int exponentDigits = 0;
    bool exponentNegative = false, mantissaIsZero = true;

    // Gets the trimmed text with its sign; "1e5x" or "0x10" fail here and give empty.
    if (! isDecimalNumber (text, exponentDigits, exponentNegative, mantissaIsZero))
        return std::nullopt;

    // Exponents beyond four digits overflow or underflow any double; keep them
    // away from the parser, whose exponent arithmetic is a plain int.
    if (exponentDigits > 4)
    {
        // Worked: "1e-99999" and "0e99999" give 0, "-1e99999" gives minus infinity, and
        // "1e00009999" has four significant digits and goes to getDoubleValue.
        if (mantissaIsZero || exponentNegative)
            return negative ? -0.0 : 0.0;

        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }

    return text.getDoubleValue();
}

bool moveFileToUserTrash (const juce::File& file)
{
   #if JUCE_LINUX || JUCE_BSD
    return moveToDesktopTrash (file);
   #else
    return file.moveToTrash();
   #endif
}

int PresetFileComparator::compareElements (const juce::File& first, const juce::File& second)
{
    // Natural order, ignoring case and extension: "Pad 2" sorts before "Pad 10".
    return first.getFileNameWithoutExtension().compareNatural (second.getFileNameWithoutExtension(), false);
}
