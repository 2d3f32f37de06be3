// Keeps the library non-empty while it has no other sources.
namespace sorvik_vst_anchor {
int anchor() { return 1; }
}
