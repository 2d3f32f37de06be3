#pragma once

// The C entry points of the framework library: a program outside the system (the
// stand-in host) creates and destroys the processor through them and asks what only the
// framework knows.

#include <cstddef>

#include "plugin/Generator.h"

extern "C" {
// A processor at the host rate; null when it cannot be made.
velmar::pelk::Generator<float>* ZoltryPluginCreate(float sampleRate);
void ZoltryPluginDestroy(velmar::pelk::Generator<float>* plugin);
// True while the factory preset images are missing.
bool ZoltryPluginIsDspLocked(velmar::pelk::Generator<float>* plugin);
// The normalised value of parameter 0 for a bank slot and program number.
float ZoltryPluginProgramValue(int bank, int program);
// The engine's whole state as its compressed all-data blob, handed to `sink` once; false
// (sink not called) when it cannot be made.
bool ZoltryPluginGetState(velmar::pelk::Generator<float>* plugin,
                          void (*sink)(void* context, const void* bytes, size_t size), void* context);
// Restores a blob of ZoltryPluginGetState; false, nothing changed, when it is refused.
bool ZoltryPluginSetState(velmar::pelk::Generator<float>* plugin, const void* bytes, size_t size);
// The program count of a bank slot (clamped to 0..41), through the editor's facade.
int ZoltryPluginProgramCount(velmar::pelk::Generator<float>* plugin, int bank);
// The name of a slot's program into `text` (at most size - 1 characters and a NUL);
// false, text empty, without a processor, a buffer or the factory data.
bool ZoltryPluginProgramName(velmar::pelk::Generator<float>* plugin, int bank, int index, char* text, size_t size);
// Combination mode with combination `number` of bank slot `bank` loaded, as the hosting
// editor selects one; false when the factory data is missing. Call between render calls.
bool ZoltryPluginLoadCombination(velmar::pelk::Generator<float>* plugin, int bank, int number);
}
