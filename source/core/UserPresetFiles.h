#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

// File, path and parsing helpers of the user presets and the host state. They
// know nothing of the processor; every input they take is treated as hostile.

inline constexpr const char* userPresetExtension = ".oxilpreset";

// A preset file larger than this is not one of ours.
inline constexpr std::size_t maxPresetFileBytes = 256 * 1024;

// Our host states are a few kilobytes; a blob larger than this is refused
// before anything is parsed.
inline constexpr std::size_t maxStateBlobBytes = 1024 * 1024;

// The user's name for a preset made fit to be a file name: trimmed, stripped of
// the characters a file name may not hold, cut to its first 60 characters.
// Empty when nothing usable is left.
juce::String cleanPresetName (const juce::String& name);

// The preset file of a name (cleaned, or a file's own name), built only as a
// direct child of the folder. Returns an invalid File (empty path) when the
// name is empty or the result would not sit directly inside the folder.
juce::File presetFileInFolder (const juce::File& folder, const juce::String& cleanedName);

// True when the file can hold one of our presets without harm to anything else:
// a direct child of the folder with the preset extension that is either a
// regular file itself or not there at all (no link, folder, pipe or device).
bool isPresetFileSlot (const juce::File& folder, const juce::File& file);

// True when Windows reads the file name as a device (CON, PRN, AUX, NUL, COM1
// to COM9, LPT1 to LPT9, in any case, before the first dot, trailing blanks
// ignored): such a name opens the device in any folder, never a file.
bool isWindowsDeviceName (const juce::String& fileName);

// True when the path names an existing regular file itself (not a symbolic
// link, folder, pipe or device).
bool isRegularFile (const juce::File& file);

// Parses XML text that came from outside. Refuses any document type
// declaration or entity declaration, so the parser never opens other files and
// never expands entities, and any text that is not one complete element of
// the shape our documents have (see XmlGuard.h), so the parser neither
// recurses without bound nor fills in a document cut short. Null when the text
// is refused or does not parse.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

// Reads a preset file: only a regular file of at most maxPresetFileBytes, read
// into memory and parsed with parseUntrustedXml. Null on any failure.
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

// True when the file does not exist or is empty, or is a regular file of at
// most maxBytes whose text parseUntrustedXml would hand to the parser. For
// files that JUCE opens and parses itself.
bool isXmlFileSafeToParse (const juce::File& file, std::size_t maxBytes);

// Decodes a host-state blob in the binary XML wrapping of
// juce::AudioProcessor::copyXmlToBinary, checking every length and the text's
// encoding before parsing it with parseUntrustedXml. Blobs larger than
// maxStateBlobBytes are refused unread. Null on any failure.
std::unique_ptr<juce::XmlElement> readXmlFromStateBlob (const void* data, int sizeInBytes);

// A stored number: a var that holds a number, or text that is entirely one
// decimal number (also "nan" and "inf"). Huge exponents come back as an
// infinity or 0 instead of reaching the parser. Empty when the var or text is
// not a number at all.
std::optional<double> parseStoredNumber (const juce::var& value);

// Moves a file into the user's trash so it can be restored. On Linux this
// follows the desktop trash layout (~/.local/share/Trash with "files" and
// "info", created when missing, plus a .trashinfo entry); elsewhere it uses
// the system trash.
bool moveFileToUserTrash (const juce::File& file);

// Orders preset files by name without extension, naturally (Lead 2 before
// Lead 10) and ignoring letter case.
struct PresetFileComparator
{
    static int compareElements (const juce::File& first, const juce::File& second);
};
