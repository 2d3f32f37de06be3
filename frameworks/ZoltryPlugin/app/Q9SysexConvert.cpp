// The records of a decoded SysEx dump into the host's user banks and global block.

#include <cmath>
#include <cstring>
#include <memory>

#include "app/CQ9Host.h"
#include "app/CQ9InitRecords.h"
#include "app/Q9Sysex.h"

namespace velmar::q9app {

namespace {

// By output position 0..13; positions 14 and 15 take the fallbacks.
constexpr uint8_t kPositionPan[14] = {0, 20, 30, 37, 44, 50, 56, 63, 70, 80, 100, 0, 50, 100};
// Positions 11 to 13 repeat pans 0, 50 and 100 on the second bus: position 12 is pan 50, part bus
// 2, drum bus 1.
constexpr uint8_t kPositionBusAB[14] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2};
constexpr uint8_t kPositionDrumBus[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};

// Callers mask the position to four bits, so p is 0..15 and only 14 and 15 miss the table.
uint8_t PositionPan(int p) noexcept {
    return p < 14 ? kPositionPan[p] : 50;
}
uint8_t PositionBusAB(int p) noexcept {
    return p < 14 ? kPositionBusAB[p] : 1;
}
uint8_t PositionDrumBus(int p) noexcept {
    return p < 14 ? kPositionDrumBus[p] : 0;
}

// Ten name bytes: a printable byte keeps its low seven bits, anything up to a space becomes
// one; three NULs follow.
void ConvertName(const uint8_t* from, uint8_t* to) noexcept {
    for (int i = 0; i < 10; ++i)
        to[i] = from[i] > 32 ? uint8_t(from[i] & 0x7F) : uint8_t(' ');
    to[10] = to[11] = to[12] = 0;
}

// The dump uses 33 for no effect where the record uses 0, so the others move up by one: 0 becomes
// 1 and 32 becomes 33.
uint8_t ConvertFxType(uint8_t v) noexcept {
    return v == 33 ? 0 : uint8_t(v + 1);
}

// Zero gives 51, the middle position with bit 7 (on) clear. Other positions are mirrored around 51
// with bit 7 set: 1 gives 0xE5 (position 101) and 101 gives 0x81 (position 1).
uint8_t ConvertFxPan(uint8_t v) noexcept {
    return v == 0 ? 51 : uint8_t(((102 - (v | 0x80)) & 0xFF) | 0x80);
}

// An effect block of the dump (types at 0 and 1, pans at 6 and 7) into a record's block.
void ConvertFxBlock(const uint8_t* from, uint8_t* to) noexcept {
    std::memcpy(to, from, 25);
    to[0] = ConvertFxType(from[0]);
    to[1] = ConvertFxType(from[1]);
    to[6] = ConvertFxPan(from[6]);
    to[7] = ConvertFxPan(from[7]);
}

} // namespace

// The record is built locally and stored last, so an early return leaves the user program as it
// was. Offsets into t follow PROG; bytes not assigned, such as the amplifier MG at 38..44, stay
// zero. The drum kit is copied in by value, so kits must be converted before the programs that
// play them.
void CQ9Host::ConvertProgStruct(const Q9_PROG* dump, int index) {
    if (!dump || index < 0 || index >= kUserBanks * kBankItems || !m_UserDrumKit.Read())
        return;
    const uint8_t* s = dump->b;
    PROG prog{};
    auto* t = reinterpret_cast<uint8_t*>(&prog);
    ConvertName(s, t);
    t[13] = s[10];
    t[14] = s[11] & 0x53;
    // Numbers from 100 up drop 100 and use bank 0, so 130 becomes bank 0, number 30. Lower ones
    // take their bank from bit 4 of s[11], and oscillator 2 from bit 6.
    t[15] = s[12] > 99 ? 0 : (s[11] >> 4) & 1;
    t[16] = s[12] > 99 ? uint8_t(s[12] - 100) : s[12];
    t[17] = s[13];
    t[18] = s[14] > 99 ? 0 : (s[11] >> 6) & 1;
    t[19] = s[14] > 99 ? uint8_t(s[14] - 100) : s[14];
    std::memcpy(t + 20, s + 15, 4);
    t[24] = s[19] & 0xE3;
    std::memcpy(t + 25, s + 20, 3);
    t[31] = s[23] & 0xE3;
    std::memcpy(t + 32, s + 24, 3);
    std::memcpy(t + 45, s + 27, 4);
    std::memcpy(t + 50, s + 31, 7);
    ConvertFxBlock(s + 38, t + 59);
    std::memcpy(t + 84, s + 63, 9);
    // The dump has no resonance byte, so the copies step over it here and at 134; 0x80 is
    // resonance off with amount 0. The last copy ends at record byte 165, just before the
    // category.
    t[93] = 0x80;
    std::memcpy(t + 94, s + 72, 40);
    t[134] = 0x80;
    std::memcpy(t + 135, s + 112, 31);
    prog.drumKitBank = 22;
    if (prog.oscMode == 2) {
        // A drum program plays one of the user kits; one past them is skipped.
        const int kit = prog.osc1Number;
        if (kit >= 2 * kBankKits)
            return;
        prog.drumKit = m_UserDrumKit.Read()[kit];
        prog.osc1Bank = prog.osc1Number = prog.osc2Bank = prog.osc2Number = 0;
        prog.drumKitNumber = uint8_t(kit);
    } else {
        prog.drumKit = m_UserDrumKit.Read()[0];
        prog.drumKitNumber = 0;
        // Replaces the pans converted above with positions 1 and 101, both on; a drum program
        // keeps its converted ones.
        prog.ifx.pan[0] = 0x81;
        prog.ifx.pan[1] = 0xE5;
    }
    if (PROG* bank = m_UserProg.Write())
        bank[index] = prog;
}

void CQ9Host::ConvertCombiStruct(const Q9_COMBI* dump, int index) {
    ConvertCombi_(dump, index, false);
}

void CQ9Host::ConvertZ7CombiStruct(const Q9_COMBI* dump, int index) {
    ConvertCombi_(dump, index, true);
}

// Combinations go to banks A and B. A part plays a copy of the user program its number
// names, as that bank holds it now; a part that is off, or names a program past the
// banks, gets the initial part and program.
void CQ9Host::ConvertCombi_(const Q9_COMBI* dump, int index, bool z7) {
    if (!dump || index < 0 || index >= 2 * kBankItems || !m_UserProg.Read())
        return;
    const uint8_t* s = dump->b;
    // Value-initialised, so bytes that are not set below, such as category and character, are
    // zero.
    auto combi = std::make_unique<COMBI>();
    auto* t = reinterpret_cast<uint8_t*>(combi.get());
    ConvertName(s, t);
    ConvertFxBlock(s + 11, t + 13);
    // Section pairs 0 and 1 go to buses 1 and 2, both at return level 99.
    t[38] = 1, t[39] = 2, t[40] = 99, t[41] = 99;
    for (int k = 0; k < 8; ++k) {
        const uint8_t* part = s + 36 + 11 * k;
        TIMBRE& timbre = combi->timbre[k];
        int bank = 0, number = 0;
        if (z7) {
            // Fifty programs a bank from 22 on: 137 becomes bank 24, number 37. From 200 up the
            // bank stays 26.
            const int n = part[0];
            bank = 22 + (n < 200 ? n / 50 : 4);
            number = n % 50;
        } else {
            const int n = part[0] > 99 ? part[0] - 100 : part[0];
            // Bank 0 stands for a part that is off: the second loop finds it below 22 and puts in
            // the initial part. For a sounding part, 173 first drops to 73, then becomes bank 23,
            // number 23.
            bank = (part[10] & 0x10) ? 0 : (n < 50 ? 22 : 23);
            number = n >= 50 ? n - 50 : n;
        }
        const int position = part[4] & 0x0F;
        const bool flag = (part[4] & 0x80) != 0;
        timbre.programBank = uint8_t(bank);
        timbre.programNumber = uint8_t(number);
        timbre.level = part[1];
        timbre.transpose = int8_t(part[2]);
        timbre.detune = int8_t(part[3]);
        timbre.busAB = flag ? 1 : PositionBusAB(position);
        timbre.busCD = flag ? 2 : 0;
        timbre.pan = uint8_t(PositionPan(position) | (flag ? 0x80 : 0));
        timbre.keyTop = part[5] & 0x7F;
        timbre.keyBottom = part[6] & 0x7F;
        timbre.velocityTop = part[7] & 0x7F;
        timbre.velocityBottom = part[8] & 0x7F;
        timbre.midiFilter = part[9];
        // Bit 4 is the part-off bit, and a channel above 15 gets the initial part in the next
        // loop; clearing it keeps a Z7 part from being dropped for that bit.
        timbre.channel = z7 ? uint8_t(part[10] & ~0x10) : part[10];
        timbre.ifxSwitch = 0;
        timbre.send[0] = position <= 10 ? 99 : 0;
        timbre.send[1] = 99;
        timbre.sendDestination[0] = 0;
        timbre.sendDestination[1] = 1;
    }
    for (int k = 0; k < 8; ++k) {
        TIMBRE& timbre = combi->timbre[k];
        PROG& prog = combi->prog[k];
        const int slot = z7 ? timbre.programNumber
                            : (timbre.programNumber > 49 ? timbre.programNumber - 50 : timbre.programNumber);
        const int bank = timbre.programBank - 22;
        if (timbre.channel > 15 || bank < 0 || bank >= kUserBanks || slot >= kBankItems) {
            timbre = CQ9InitRecords::sm_mInitCombiTimbreParam;
            prog = CQ9InitRecords::sm_mInitTgProgParam;
            std::memcpy(prog.name, "------------", 13);
            continue;
        }
        // This is a copy, so programs must be converted before the combinations that use them.
        prog = m_UserProg.Read()[bank * kBankItems + slot];
        // A drum part keeps the busCD from the first loop; other parts get 2 or 3 to go with busAB
        // 1 or 2.
        if (prog.oscMode == 2)
            prog.osc1Bank = prog.osc1Number = prog.osc2Bank = prog.osc2Number = 0;
        else if (timbre.busAB == 1)
            timbre.busCD = 2;
        else if (timbre.busAB == 2)
            timbre.busCD = 3;
    }
    if (COMBI* bank = m_UserCombi.Write())
        bank[index] = *combi;
}

void CQ9Host::ConvertGlobal_(const uint8_t* s) {
    tagQ9GlobalParam& g = *m_pGlobal;
    g.keyTranspose = int8_t(s[1]);
    g.scaleType = s[5];
    g.rootKey = s[6];
    // The product is cut toward zero, then limited to a signed byte: 50 gives 98, -50 gives -98,
    // and 65 gives 128, which is held at 127.
    for (int i = 0; i < 12; ++i)
        g.microTuning[4][i] =
            int8_t(Q9Clamp(int(std::trunc(float(int8_t(s[7 + i])) * 1.970297f)), -128, 127));
}

void CQ9Host::ConvertGlobalStruct(const Q9_GLOBAL* dump) {
    if (!dump)
        return;
    ConvertGlobal_(dump->settings);
    // Replaces user kits 0 to 3, whatever they held.
    for (int n = 0; n < 4; ++n)
        ConvertDrumKitStruct(&dump->kit[n], n);
}

void CQ9Host::ConvertZ7GlobalStruct(const Z7_GLOBAL* dump) {
    if (!dump)
        return;
    ConvertGlobal_(dump->settings);
    for (int n = 0; n < 4; ++n)
        ConvertZ7DrumKitStruct(&dump->kit[n], n);
}

void CQ9Host::ConvertDrumKitStruct(const Q9_DRUMKIT* dump, int kit) {
    if (dump)
        ConvertKitEntries_(dump->entry[0], 30, kit, false);
}

void CQ9Host::ConvertZ7DrumKitStruct(const Z7_DRUMKIT* dump, int kit) {
    if (dump)
        ConvertKitEntries_(dump->entry[0], 60, kit, true);
}

// Kit n of a dump into user kit n: every key plays nothing at the centre, then each entry
// sets its key's sound, output, tune, level and decay. An entry whose key is past 127 is
// skipped.
void CQ9Host::ConvertKitEntries_(const uint8_t* entries, int count, int kit, bool z7) {
    if (kit < 0 || kit >= 4)
        return;
    // Zeroed, so the name is terminated and each key starts with number 0, which is no sound.
    DRUMKIT d{};
    std::memcpy(d.name, "Import Kit", 10);
    d.name[10] = char('1' + kit);
    for (int e = 0; e < 128; ++e) {
        d.keys[e].key = uint8_t(e);
        d.keys[e].noteFlags = 2;
        d.keys[e].pan = 50;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = entries + 7 * i;
        const int key = entry[1];
        if (key > 127)
            continue;
        const int sound = entry[0];
        const int position = entry[2] & 0x0F;
        // When two entries name the same key, the later one wins.
        DRUMKIT_KEY& k = d.keys[key];
        // Sound 100 becomes bank 1, number 26 for both models. The number fits one byte, so
        // numberHi stays 0.
        k.bank = z7 ? (sound > 74 && sound < 131) : sound > 74;
        k.numberLo = uint8_t(sound < 45            ? sound
                             : sound <= 74         ? sound - 44
                             : (z7 && sound > 130) ? sound - 130
                                                   : sound - 74);
        k.bus = PositionDrumBus(position);
        k.pan = PositionPan(position);
        k.tune = int8_t(entry[3]);
        k.level = int8_t(entry[4]);
        k.decay = int8_t(entry[5]);
    }
    if (DRUMKIT* bank = m_UserDrumKit.Write())
        bank[kit] = d;
}

} // namespace velmar::q9app
