// The app-group container of the shared sample content, carried here under the name
// the companion app's bridge uses.
#pragma once

#include "bastel/BastelAppGroupContainer.h"

using BeldonAppGroupContainer = BastelAppGroupContainer;
