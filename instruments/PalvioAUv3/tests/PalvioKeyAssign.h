// The tone generator's key-assign modes, by the value its voice allocation takes.
#pragma once

namespace palvio_test {

enum KeyAssign { kChordMemory = 0, kUnison = 1, kOriginalPoly = 2, kPoly = 3 };

} // namespace palvio_test
