#include "ParameterTables.h"

#include <cstring>

namespace
{
constexpr bool sameText (const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool rowsSitAtTheirHostIndices()
{
    for (int row = 0; row < parameterSpecCount; ++row)
        if (! sameText (parameterSpecs[row].id, parameterIDs[firstParameterSpecIndex + row]))
            return false;

    for (int row = 0; row < modulationParameterSpecCount; ++row)
        if (! sameText (modulationParameterSpecs[row].id, parameterIDs[firstModulationParameterIndex + row]))
            return false;

    return true;
}

// Presets, state and the processor's raw-value pointers all index by these
// positions; a row out of place would silently mix up two parameters.
static_assert (rowsSitAtTheirHostIndices(), "table rows must follow the parameter ID order");
static_assert (firstParameterSpecIndex + parameterSpecCount == 37);
static_assert (firstModulationParameterIndex + modulationParameterSpecCount == parameterCount);
} // namespace

int findParameterIndex (const char* id) noexcept
{
    if (id == nullptr)
        return -1;

    for (int index = 0; index < parameterCount; ++index)
        if (std::strcmp (parameterIDs[index], id) == 0)
            return index;

    return -1;
}
