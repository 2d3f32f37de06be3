#pragma once

// C entries that tell a program outside the system (the stand-in host) which notes of a
// song the current performance plays: the parts that sound, their MIDI channels and their
// key and velocity windows, as the tone generator reads them. Call between render calls.

#include <cstdint>

#include "plugin/Generator.h"

extern "C" {
// Bit c set when a part that sounds listens on MIDI channel c + 1; 0 without a processor
// or the factory data.
uint32_t ZoltryPluginListeningChannels(velmar::pelk::Generator<float>* plugin);
// Whether a note-on of `note` at `velocity` on MIDI channel `channel` (0..15) reaches a part
// that sounds: the part's channel, key window and velocity window take it and its
// transposed key stays inside 0..127.
bool ZoltryPluginNoteReachesPart(velmar::pelk::Generator<float>* plugin, int channel, int note, int velocity);
}
