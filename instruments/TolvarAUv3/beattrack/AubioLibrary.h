// aubio, opened with dlopen on the first tempo estimate instead of being linked: aubio
// links FFmpeg's libraries, so linking it would map them (tens of megabytes) into every
// process that loads the sample player, whether or not a tempo is ever estimated.
#pragma once

#include <aubio/aubio.h>

namespace velmar::sorvik::plugin::tolvar {

struct AubioLibrary {
#define SORVIK_AUBIO_FUNCTIONS(X)                                                                            \
    X(new_aubio_tempo)                                                                                       \
    X(del_aubio_tempo)                                                                                       \
    X(aubio_tempo_do)                                                                                        \
    X(aubio_tempo_get_last)                                                                                  \
    X(aubio_tempo_get_last_s)                                                                                \
    X(new_fvec)                                                                                              \
    X(del_fvec)
#define SORVIK_AUBIO_MEMBER(name) decltype(&::name) name = nullptr;
    SORVIK_AUBIO_FUNCTIONS(SORVIK_AUBIO_MEMBER)
#undef SORVIK_AUBIO_MEMBER

    // The library's entry points, loaded once; null (with one line on standard error) when
    // it cannot be opened.
    static const AubioLibrary* get();
    // Whether it has been opened in this process.
    static bool loaded();
};

} // namespace velmar::sorvik::plugin::tolvar
