// Program files: a user bank file loaded into bank 2, and an export file imported into
// the user bank, of an instrument set up from the built TestSynth resources.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "InstrumentFixture.h"
#include "ui/AUv3ProgramFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto instrument = fuzz::makeInstrument();
    // Imports append to the user bank; a fresh instrument keeps it from growing without end.
    if (instrument->getProcessor()->getController()->numPrograms(2) > 4096)
        instrument = fuzz::makeInstrument();
    fuzz::Processor& processor = *instrument->getProcessor();
    const std::string path = fuzz::writeScratchFile("program.prog", data, size);
    processor.getController()->loadProgramFile(path, 2);
    readImportFile(&processor, path, 2);
    fuzz::drainMessages();
    return 0;
}
