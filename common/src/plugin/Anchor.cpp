// Keeps the library non-empty while it has no other sources.
namespace sorvik_plugin_anchor {
int anchor() { return 1; }
}
