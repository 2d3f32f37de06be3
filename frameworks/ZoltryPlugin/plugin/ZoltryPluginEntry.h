#pragma once

// The C entry points of the framework library: a program outside the system (the
// stand-in host) creates and destroys the processor through them and asks what only the
// framework knows.

#include "plugin/Generator.h"

extern "C" {
// A processor at the host rate; null when it cannot be made.
velmar::pelk::Generator<float>* ZoltryPluginCreate(float sampleRate);
void ZoltryPluginDestroy(velmar::pelk::Generator<float>* plugin);
// True while the factory preset images are missing.
bool ZoltryPluginIsDspLocked(velmar::pelk::Generator<float>* plugin);
// The normalised value of parameter 0 for a bank slot and program number.
float ZoltryPluginProgramValue(int bank, int program);
}
