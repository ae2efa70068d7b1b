#pragma once

#if defined (__linux__)

#include <dlfcn.h>

#include <initializer_list>

// A bare Xvfb runs no window manager, so the window-manager atoms (WM_PROTOCOLS and friends)
// do not exist on it. JUCE looks them up "only if they exist" when it first talks to the
// display and then sets window properties with the missing (zero) atom, which the server
// rejects with a fatal BadAtom. Interning them first, on a connection kept open for the life
// of the process (the server forgets atoms when its last client leaves), lets windows open
// under Xvfb as on a desktop. Call before JUCE's GUI starts; without a display it does nothing.
inline void internWindowManagerAtoms()
{
    static void* keptDisplay = []() -> void*
    {
        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return nullptr;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Sync = int (*) (void*, int);

        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        const auto sync = reinterpret_cast<Sync> (dlsym (x11, "XSync"));

        if (openDisplay == nullptr || internAtom == nullptr || sync == nullptr)
            return nullptr;

        void* display = openDisplay (nullptr);

        if (display == nullptr)
            return nullptr;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);

        sync (display, 0);
        return display;
    }();

    (void) keptDisplay;
}

#else

// Other systems have no X server to prepare.
inline void internWindowManagerAtoms() {}

#endif
