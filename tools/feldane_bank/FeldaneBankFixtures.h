// Fixtures made with the bank writer: a tiny bank with blocks in formats 2, 8 and 7 over
// two sample files, and damaged metadata and sample files.
#pragma once

#include <string>
#include <vector>

#include "FeldaneBankWriter.h"

namespace Clarent::feldane::fixtures {

// Two multisamples: "Nylon Gtr 2-P1" (zones up to key 59 and 127, samples 0 and 1) and
// "Sine Pad" (one zone, sample 2). Sample 0: 16-bit, loop 1..4 without a play loop (the
// reader copies it); sample 1: 8-bit with its own play loop 2..3; sample 2: 24-bit, in
// the second sample file.
FeldaneBankWriter TinyBank();
// The values each sample of the tiny bank holds, as the reader gives them (top-aligned).
std::vector<int32_t> TinyBankSamples(int sample);

enum class Damage {
    Version2,         // version 2: refused as a bad file
    BadSignature,     // signature of the wrong letters
    CutInCounts,      // ends inside the eleven counts
    CutInRecords,     // ends inside the block records
    CountsBeyondFile, // counts that need far more bytes than the file has
    ZoneOutOfRange,   // a multisample whose zones run past the zone count
    SampleOutOfRange, // a zone naming a sample past the sample count
};
std::vector<uint8_t> DamagedMetaData(Damage damage);

// The tiny bank with every block pointing outside its data: block 0 past the end of its
// file, block 1 into a sample file that is missing, block 2 cut short by a truncated file.
bool WriteBankWithDamagedSampleFiles(const std::string& folder);

} // namespace Clarent::feldane::fixtures
