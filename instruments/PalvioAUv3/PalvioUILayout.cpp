#include "PalvioUILayout.h"
