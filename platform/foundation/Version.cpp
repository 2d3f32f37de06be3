// Keeps the library non-empty while it has no other sources.
namespace fnd {
int layerVersion() { return 1; }
}
