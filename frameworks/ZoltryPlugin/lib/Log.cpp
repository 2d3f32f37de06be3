/*
 * Text is formatted into a 1024-byte stack buffer, so anything past 1023 characters is cut, then
 * written as one stderr line.
 */
#include "Log.h"

#include <cstdarg>
#include <cstdio>

namespace velmar::q9lib {

void Log::PrintFormat(const char* format, ...) {
    if (!format)
        return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s\n", text);
}

void Log::Print(const char* text) {
    PrintFormat("%s", text ? text : "");
}

} // namespace velmar::q9lib
