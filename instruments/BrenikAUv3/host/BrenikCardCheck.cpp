/*
 * Walks the linked step slots of a wave-sequence block and rejects links that would lead outside
 * the slots or round in a circle. Patches and performances are checked by applying this to each
 * block they hold, and every level puts its place before the reason from below. The first failure
 * ends the check.
 */
#include "BrenikCardCheck.h"

#include <bitset>

namespace velmar::brenik {

namespace {

constexpr int kLastSlot = NUM_BRENIK_WAVESEQ_STEPS_BRENIK - 1;

// Always returns false, so a check can report and leave in one statement; a null `why` drops the
// text.
bool fail(std::string* why, std::string text) {
    if (why)
        *why = std::move(text);
    return false;
}

} // namespace

bool CheckWaveSeqBlock(const tagmvblockbrenik& block, std::string* why) {
    const int first = block.Header.FirstLink.get();
    if (block.Header.StartLink.get() > kLastSlot)
        return fail(why, "start link beyond the step slots");
    if (first == 0)
        return true;
    std::bitset<NUM_BRENIK_WAVESEQ_STEPS_BRENIK> seen;
    // The range test comes before any indexing, and the marks end a loop: with 5 to 9 to 5, the
    // second arrival at 5 fails.
    for (int slot = first; slot != 0;) {
        if (slot < 1 || slot > kLastSlot)
            return fail(why, "step link " + std::to_string(slot) + " outside 1..127");
        if (seen[size_t(slot)])
            return fail(why, "step chain runs in a cycle");
        seen[size_t(slot)] = true;
        const BRENIK_WAVESTEP& step = block.Steps[slot];
        const int loop = step.LoopLink.get();
        if (step.PrevLink.get() > kLastSlot)
            return fail(why, "previous link beyond the step slots");
        // 0xFFFF and 0xFFFE are let through before the range test, which would refuse them.
        if (loop != 0xFFFF && loop != 0xFFFE && loop > kLastSlot)
            return fail(why, "loop link beyond the step slots");
        slot = step.NextLink.get();
    }
    return true; // 127 slots visited at most once: never more than 127 steps
}

bool CheckPatch(const tagPATCH_BRENIK& patch, std::string* why) {
    for (int osc = 0; osc < NUM_BRENIK_OSCS; ++osc) {
        std::string reason;
        if (!CheckWaveSeqBlock(patch.Osc[osc].WaveSeq, &reason))
            return fail(why, "oscillator " + std::to_string(osc + 1) + ": " + reason);
    }
    return true;
}

bool CheckPerformance(const progbrenik& performance, std::string* why) {
    for (int part = 0; part < NUM_BRENIK_PARTS; ++part) {
        // Reasons nest, as in "part 3 oscillator 2: step chain runs in a cycle".
        std::string reason;
        if (!CheckPatch(performance.Patch[part], &reason))
            return fail(why, "part " + std::to_string(part + 1) + " " + reason);
    }
    return true;
}

} // namespace velmar::brenik
