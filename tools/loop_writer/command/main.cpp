// loop_writer OUT.rx2 [--slices N] [--channels 1|2] [--bits 16|24|32] [--rate HZ]
//                     [--bpm BPM] [--signature N/D] [--bars N]
// Writes a loop of generated audio cut into evenly spaced slices.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LoopWriter.h"

// Returns 0 on success, 1 if the file can't be written and 2 for bad arguments, which are all
// rejected before any audio is generated.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: loop_writer OUT.rx2 [--slices N] [--channels 1|2] [--bits 16|24|32] "
                             "[--rate HZ] [--bpm BPM] [--signature N/D] [--bars N]\n");
        return 2;
    }
    loopwriter::LoopCut cut;
    int slices = 16;
    // The condition amounts to i < argc, so a last option without its value still enters the loop
    // and is reported there.
    for (int i = 2; i + 1 < argc + 1; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "loop_writer : %s needs a value\n", option.c_str());
            return 2;
        }
        const char* value = argv[i + 1];
        // Text that is not a number converts to 0, which the range check below refuses for each of
        // these options.
        if (option == "--slices")
            slices = std::atoi(value);
        else if (option == "--channels")
            cut.channels = std::atoi(value);
        else if (option == "--bits")
            cut.bitDepth = std::atoi(value);
        else if (option == "--rate")
            cut.sampleRate = std::atoi(value);
        else if (option == "--bpm")
            cut.bpm = std::atof(value);
        else if (option == "--bars")
            cut.bars = std::atoi(value);
        else if (option == "--signature" &&
                 std::sscanf(value, "%d/%d", &cut.timeSignNumerator, &cut.timeSignDenominator) == 2)
            ;
        else {
            // A signature that does not read as two numbers, such as "7-8", also ends up here,
            // because the scan is part of its branch condition.
            std::fprintf(stderr, "loop_writer : unknown option or value: %s %s\n", option.c_str(), value);
            return 2;
        }
    }
    // This has to precede the onsets: the denominator, tempo and slice count are used as divisors
    // from there on.
    const bool valid = slices >= 1 && slices <= 4096 && (cut.channels == 1 || cut.channels == 2) &&
                       (cut.bitDepth == 16 || cut.bitDepth == 24 || cut.bitDepth == 32) &&
                       cut.sampleRate >= 8000 && cut.sampleRate <= 192000 && cut.bpm > 0 && cut.bars >= 1 &&
                       cut.timeSignNumerator >= 1 && cut.timeSignNumerator <= 99 &&
                       cut.timeSignDenominator >= 1 && cut.timeSignDenominator <= 9;
    if (!valid) {
        std::fprintf(stderr, "loop_writer : a value is out of range\n");
        return 2;
    }
    // Computed only now, since any option may have changed the loop's length. The tick positions
    // stay empty, so cutLoop derives them from these onsets.
    cut.onsets = loopwriter::evenOnsets(cut, slices);
    return loopwriter::writeFile(argv[1], loopwriter::writeLoop(cut)) ? 0 : 1;
}
