// Compiled into every program that links the graphics library (see its CMakeLists.txt):
// the sanitizers read these hooks from the program, not from a shared library it loads.
// Weak, so a program that defines its own keeps those.
#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its caches behind encoded pointers the leak checker cannot follow, so
// its process-lifetime allocations (made through pango, here or in a loaded extension)
// would be reported as leaks in every sanitized program that draws text.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    // The media libraries, loaded on the first decode of a file the plain reader does not
    // take, bring a transport library that allocates once when loaded and keeps it.
    return "leak:libfontconfig\nleak:libsrt\n";
}

extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
