#pragma once

#include <ctime>

// CPU time of the calling thread in seconds: steadier than wall time on a shared machine.
inline double threadSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1.0e-9;
}
