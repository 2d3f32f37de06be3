// Creates the effect algorithm of a type slot; null for slots that play as no effect.
#pragma once

#include "effects/Q7240FxDsp.h"

CQ7240FxDsp* Q7240CreateFxDsp(int slot, void* ram, int capacity);
