#pragma once

#include "EngineRecords.h"

#include <vector>

struct BenchCase
{
    const char* name;
    EngineParameters params;
    bool silenceAfterLoud; // time silence that follows loud material (denormal check)
};

std::vector<BenchCase> makeBenchCases();
