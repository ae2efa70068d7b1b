#pragma once

// Symbolic links and the Windows Recycle Bin, for the settings and preset file tests.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <shlobj.h>
 #include <shlwapi.h>
#endif

// Makes `link` a symbolic link to `target`, replacing an older link there; false when
// this system cannot make one.
inline bool makeSymbolicLink (const juce::File& target, const juce::File& link)
{
   #if JUCE_WINDOWS
    // JUCE makes links in MSVC builds only. Windows makes one for a user without the
    // privilege in Developer Mode only, and Wine's call succeeds without making one:
    // the link is looked for afterwards.
    if (link.isSymbolicLink())
        link.deleteFile();

    ::CreateSymbolicLinkW (link.getFullPathName().toWideCharPointer(),
                           target.getFullPathName().toWideCharPointer(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    return link.isSymbolicLink();
   #else
    return target.createSymbolicLink (link, true);
   #endif
}

inline constexpr const char* noSymbolicLinksHere =
    "this system makes no symbolic links (Wine's CreateSymbolicLink makes none; Windows "
    "makes them only with the privilege or in Developer Mode)";

// A link the test needs: on Windows the test is skipped when none can be made,
// elsewhere that fails it.
#if JUCE_WINDOWS
 #define REQUIRE_SYMBOLIC_LINK(made) if (! (made)) GTEST_SKIP() << noSymbolicLinksHere
#else
 #define REQUIRE_SYMBOLIC_LINK(made) ASSERT_TRUE (made)
#endif

#if JUCE_WINDOWS
struct RecycledItem
{
    juce::String name;
    juce::File originalFolder;
};

// What the Recycle Bin holds, as the shell lists it: its Name and Original Location
// columns. (Wine keeps it in the desktop trash under the Unix home.)
inline std::vector<RecycledItem> recycleBinItems()
{
    std::vector<RecycledItem> items;
    const auto com = ::CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED);

    IShellFolder* desktop = nullptr;
    PIDLIST_ABSOLUTE binLocation = nullptr;
    IShellFolder2* bin = nullptr;
    IEnumIDList* entries = nullptr;

    if (SUCCEEDED (::SHGetDesktopFolder (&desktop))
        && SUCCEEDED (::SHGetSpecialFolderLocation (nullptr, CSIDL_BITBUCKET, &binLocation))
        && SUCCEEDED (desktop->BindToObject (binLocation, nullptr, IID_IShellFolder2, (void**) &bin))
        && bin->EnumObjects (nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &entries) == S_OK)
    {
        const auto column = [bin] (PCUITEMID_CHILD item, UINT index)
        {
            juce::String text;
            SHELLDETAILS details {};
            wchar_t* chars = nullptr;

            if (SUCCEEDED (bin->GetDetailsOf (item, index, &details))
                && SUCCEEDED (::StrRetToStrW (&details.str, item, &chars)))
            {
                text = juce::String (chars);
                ::CoTaskMemFree (chars);
            }

            return text;
        };

        PITEMID_CHILD item = nullptr;

        while (entries->Next (1, &item, nullptr) == S_OK)
        {
            items.push_back ({ column (item, 0), juce::File (column (item, 1)) });
            ::CoTaskMemFree (item);
        }
    }

    if (entries != nullptr) entries->Release();
    if (bin != nullptr)     bin->Release();
    if (desktop != nullptr) desktop->Release();
    ::CoTaskMemFree (binLocation);

    if (SUCCEEDED (com))
        ::CoUninitialize();

    return items;
}

// How many items in the Recycle Bin came from this file's place.
inline int countRecycled (const juce::File& file)
{
    int count = 0;

    for (const auto& item : recycleBinItems())
        if (item.name == file.getFileName() && item.originalFolder == file.getParentDirectory())
            ++count;

    return count;
}
#endif
