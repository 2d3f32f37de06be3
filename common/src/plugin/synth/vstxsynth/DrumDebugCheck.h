#pragma once

// Debug checks of the drum engine: a failed check names the function, the file and the
// condition on standard error and stops a debug build; a release build goes on.

#include <cstdio>
#include <cstdlib>

#ifdef NDEBUG
#define SORVIK_DRUM_CHECK(cond, function, file, text) ((void)sizeof(function), (void)sizeof(file))
#else
#define SORVIK_DRUM_CHECK(cond, function, file, text)                                                        \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s (%s): check failed: %s\n", function, file, text);                       \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
#endif
