// Compiles TestPrecompiled.h for a subsystem's test programs, which reuse it (CMakeLists.txt).
#include "TestPrecompiled.h"
