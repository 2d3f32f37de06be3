#pragma once

// The parts of the family's note handling that Palvio brings (its arpeggiator, chord
// memory and modulation slots), and the one instantiation of the note handling on them,
// made in PalvioTG.cpp and shared by every four-lane tone generator of the family.

#include "PalvioAUv3/PalvioArpeggiator.h"
#include "PalvioAUv3/PalvioChordMemory.h"
#include "PalvioAUv3/PalvioModSlots.h"
#include "synth/FamilyNoteHandler.h"

namespace velmar::sorvik::plugin::palvio {

struct PalvioNoteParts {
    using Arpeggiator = PalvioArpeggiator;
    using ChordMemory = PalvioChordMemory;
    using ModSlots = PalvioModSlots;
};

} // namespace velmar::sorvik::plugin::palvio

extern template class velmar::sorvik::plugin::synth::FamilyNoteHandler<
    velmar::sorvik::plugin::palvio::PalvioNoteParts>;
