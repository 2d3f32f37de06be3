// The host tests use the shared temporary-folder helper.
#pragma once

#include "TempDir.h"

namespace host::test {
using TemporaryFolder = TempDir;
} // namespace host::test
