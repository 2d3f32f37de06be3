#pragma once

// A small PCM bank in the layout the processor reads ("BankMetaData.img", "Samples00.img"):
// sixteen looped multisamples (waves 32 to 47, the ones the factory cards' steps choose),
// each rooted at key 69 and tuned so that it sounds at 440 Hz there. It stands in for the
// guitar bank until that bank's generator writes the same folder.

#include <string>

namespace brenik_resources {

bool writeGuitarPCMStandIn(const std::string& folder);

} // namespace brenik_resources
