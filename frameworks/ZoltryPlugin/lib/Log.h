#pragma once

// The framework's log: formatted text to the system log (standard error here). Outside
// text (file names, record names) always goes through Print, never as the format.

namespace velmar::q9lib {

class Log {
public:
    static void PrintFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The "%s" form: the text is written unchanged.
    static void Print(const char* text);
};

} // namespace velmar::q9lib
