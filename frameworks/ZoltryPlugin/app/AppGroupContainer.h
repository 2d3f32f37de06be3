#pragma once

// The suite's shared app-group container, as the workstation reaches it: the shared
// sample banks' container class under the name the engine uses.

#include "bastel/BastelAppGroupContainer.h"

namespace velmar::q9app {
using AppGroupContainer = BastelAppGroupContainer;
} // namespace velmar::q9app
