// JUCE includes jpeglib.h inside a namespace of its own and then names that
// namespace's `boolean`. libjpeg's Windows configuration declares `boolean` only when
// <rpcndr.h> has not, and JUCE has included <windows.h> long before, so the name is
// missing there. Declare it in the including namespace with the type both agree on.
#pragma once

typedef unsigned char boolean;

#include_next <jpeglib.h>
