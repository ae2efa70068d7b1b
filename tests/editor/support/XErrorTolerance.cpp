#if defined(__linux__)
 #include <dlfcn.h>

namespace
{
// A plug-in leaves X error handling to its host, and Xlib's default handler ends
// the process. Under Xvfb there is no window manager, so some of the window
// manager atoms JUCE sets on a new desktop window do not exist and the server
// answers with an error. The tests act as the host here: they ignore X errors.
using XErrorHandler = int (*) (void* display, void* event);
using SetXErrorHandler = XErrorHandler (*) (XErrorHandler);

int ignoreXError (void*, void*) { return 0; }

struct IgnoreXErrors
{
    IgnoreXErrors()
    {
        if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
            if (auto set = reinterpret_cast<SetXErrorHandler> (::dlsym (x11, "XSetErrorHandler")))
                set (ignoreXError);
    }
};

[[maybe_unused]] const IgnoreXErrors ignoreXErrors;
} // namespace
#endif
