// Compiled into every program that links the host library (see its CMakeLists.txt): the
// sanitizers read this hook from the program, not from a shared library it loads.
#if defined(__SANITIZE_ADDRESS__)
// Every extension carries its own copy of the platform layer, whose thread-locals live in
// dynamic TLS blocks that glibc allocates with malloc the first time a thread touches them.
// This leak checker's __tls_get_addr tracking takes a block that starts 16 bytes past a page
// boundary (where the allocator puts many blocks) for a glibc 2.19 block and reads the
// allocator's chunk header as its bounds, then faults scanning that range at exit. Without
// the tracking the blocks are still scanned, as allocations of the dynamic linker.
extern "C" __attribute__((weak)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
