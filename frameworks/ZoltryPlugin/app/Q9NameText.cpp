/*
 * Rewrites bank 39 references in place: an oscillator's goes through a 24-entry table, a part's
 * program bank becomes 0. No result is bank 39, so a second pass changes nothing.
 */
#include "Q9NameText.h"

namespace velmar::q9app {

const BestBankEntry kBestBankMultisounds[24] = {
    {2, 0},  {2, 4},   {3, 0},  {3, 4},  {3, 5},  {3, 6},  {5, 0},  {5, 7},
    {7, 0},  {7, 10},  {7, 13}, {8, 0},  {8, 6},  {8, 10}, {9, 12}, {10, 0},
    {10, 3}, {11, 4},  {12, 0}, {13, 0}, {13, 7}, {15, 1}, {15, 5}, {15, 23},
};

namespace {

constexpr uint8_t kBestBank = 39;

void Remap(uint8_t& bank, uint8_t& number) {
    if (bank != kBestBank)
        return;
    // Numbers above 23 share the last entry, which keeps the index in range: 1 gives bank 2,
    // number 4; 200 gives bank 15, number 23.
    const BestBankEntry& e = kBestBankMultisounds[number < 23 ? number : 23];
    bank = e.bank;
    number = e.number;
}

template <typename Performance> PROG* FixParts(Performance* performance) {
    PROG* last = nullptr;
    for (int k = 0; k < 8; ++k) {
        if (performance->timbre[k].programBank == kBestBank)
            performance->timbre[k].programBank = 0;
        last = fix_vrc_prog(&performance->prog[k]);
    }
    // The eighth part's program, not the performance.
    return last;
}

} // namespace

PROG* fix_vrc_prog(PROG* prog) {
    Remap(prog->osc1Bank, prog->osc1Number);
    Remap(prog->osc2Bank, prog->osc2Number);
    return prog;
}

PROG* fix_vrc_combi(COMBI* combi) {
    return FixParts(combi);
}

PROG* fix_vrc_multi(MULTI* multi) {
    return FixParts(multi);
}

} // namespace velmar::q9app
