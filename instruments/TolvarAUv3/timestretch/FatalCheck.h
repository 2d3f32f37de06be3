// Stops the program when a caller breaks one of the stretcher's documented limits, naming
// the condition, the function and the source it sits in.
#pragma once

#include <cstdio>
#include <cstdlib>

#define VERRICK_FATAL_CHECK(condition, text, function, source)                                               \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "fatal: %s (%s, %s)\n", text, function, source);                            \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
