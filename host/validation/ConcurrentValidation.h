#pragma once

// The validation suite's threading case: while a render thread renders without pause,
// another thread moves every parameter (as a host's automation does) and the main
// thread changes programs, scales and saved states and runs the editor's main-thread
// work by drawing it. Every render call must succeed with finite output inside its
// buffer, every parameter must end in range, and the state must still round-trip.

#include <gtest/gtest.h>

#include "host/Extension.h"

namespace validation {

// `rounds` of main-thread changes (a program, a scale and a saved state each), with the
// editor drawn every few rounds.
::testing::AssertionResult renderWhileOtherThreadsChangeEverything(host::Extension& extension, int rounds);

} // namespace validation
