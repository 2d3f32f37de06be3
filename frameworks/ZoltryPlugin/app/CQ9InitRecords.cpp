/*
 * Builds the constant start-up records from small factory functions that nest: an insert effect
 * and a drum kit go into a program, and programs, timbres and a master effect go into the
 * combination and multi records. Each factory starts from a zeroed or fully listed value and then
 * sets the fields that differ. The static members at the end call the factories directly and do
 * not copy one another, so their order does not matter. A change in one factory therefore reaches
 * each record that embeds its result.
 */
#include "CQ9InitRecords.h"

#include <cstring>

namespace velmar::q9app {

namespace {

// The field must hold at least 13 bytes. "Init Drumkit" has 12 characters, so one zero byte ends
// it; a name of 13 or more would fill the field with no terminator.
void SetName(char* field, const char* name) {
    std::memset(field, 0, 13);
    std::memcpy(field, name, std::strlen(name) < 13 ? std::strlen(name) : 13);
}

DRUMKIT MakeDrumKit() {
    DRUMKIT kit{};
    SetName(kit.name, "Init Drumkit");
    for (auto& key : kit.keys) {
        key = {};
        key.noteFlags = 2;
        key.pan = 50;
    }
    return kit;
}

INSERT_FX MakeIFx() {
    INSERT_FX fx{};
    fx.pan[0] = 129;
    fx.pan[1] = 229;
    fx.switches = 15;
    return fx;
}

MASTER_FX MakeMFx() {
    MASTER_FX fx{};
    fx.slots = MakeIFx();
    // Must follow the copy above, which overwrites the whole slot; 15 becomes 31, adding bit 4 to
    // the insert effect's switches.
    fx.slots.switches = 31;
    fx.bus[0] = 1;
    fx.bus[1] = 2;
    fx.level[0] = 99;
    fx.level[1] = 99;
    return fx;
}

TIMBRE MakeTimbre(bool combination) {
    // The values are matched to members by position, so reordering TIMBRE's fields would silently
    // shift them.
    TIMBRE t{0, 0, 80, 0, 0, 1, 2, 50, 127, 0, 127, 1, 0x0F, 0x10, 1, {0, 0}, {0, 1}};
    if (combination) {
        t.ifxSwitch = 0;
        t.send[0] = 99;
        t.send[1] = 99;
    }
    return t;
}

PROG MakeProg() {
    PROG p{};
    SetName(p.name, "Init Prog   ");
    p.ifx = MakeIFx();
    for (auto& osc : p.osc) {
        osc.vdf.cutoff = 99;
        osc.vdf.resonance = 128;
        osc.vdf.decayTime = 49;
        osc.vda.level = 99;
        osc.vda.attackLevel = 99;
        osc.vda.decayTime = 49;
        osc.vda.breakPoint = 99;
        osc.vda.sustainLevel = 99;
    }
    // Set outside the loop, so only the first oscillator gets it; the pitch decay of the others
    // stays zero.
    p.osc[0].pitch.decayTime = 49;
    p.drumKit = MakeDrumKit();
    return p;
}

ProgOrgParam MakeProgOrg() {
    ProgOrgParam o{};
    o.vdaLevel[0] = o.vdaLevel[1] = 99;
    o.vdfCutoff[0] = o.vdfCutoff[1] = 99;
    o.vdfResonance[0] = o.vdfResonance[1] = 128;
    for (auto& d : o.decay)
        d = 49;
    return o;
}

tagQ9GlobalParam MakeGlobal() {
    tagQ9GlobalParam g{};
    g.switches = 0x07;
    g.maxVoices[0] = 128;
    // Splits 44000 (0xABE0) into 0xE0 and then 0xAB, low byte first whatever the processor's byte
    // order.
    g.masterTune[0] = uint8_t(44000 & 0xFF);
    g.masterTune[1] = uint8_t(44000 >> 8);
    g.outputGain = 2;
    g.outputNumber = 7;
    g.automation = g.keyFocus = g.toolTips = 1;
    static constexpr int8_t kPureMajor[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
    static constexpr int8_t kPureMinor[12] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};
    std::memcpy(g.microTuning[2], kPureMajor, 12);
    std::memcpy(g.microTuning[3], kPureMinor, 12);
    for (auto& cc : g.ccAssign) {
        cc[0] = 0xFF;
        cc[1] = 0;
    }
    return g;
}

COMBI MakeCombi() {
    COMBI c{};
    SetName(c.name, "Init Combi  ");
    c.mfx = MakeMFx();
    for (auto& t : c.timbre)
        t = MakeTimbre(true);
    for (auto& p : c.prog)
        p = MakeProg();
    return c;
}

MULTI MakeMulti() {
    MULTI m{};
    m.mfx = MakeMFx();
    for (auto& t : m.timbre)
        t = MakeTimbre(false);
    for (auto& p : m.prog)
        p = MakeProg();
    return m;
}

PROG_MODE MakeProgMode() {
    return {MakeTimbre(false), MakeProg()};
}

// Index 0 stands apart and the rest run in groups of 15: index 17 gives t = 1, k = 1, "Track2
// Pan", and 120 gives "Track8 Send2". Adding a name means changing both 15s and kParamNames.
std::string ParamName(int index) {
    static const char* const kTrackNames[15] = {"Level",       "Pan",        "Mute",         "Solo",
                                                "IFX Switch",  "OSC Balance", "VDF Cutoff",  "Resonance",
                                                "VDF EG Int",  "Attack Time", "Decay Time",  "Release Time",
                                                "Dry/Wet Balance", "Send1",   "Send2"};
    if (index == 0)
        return "Master Volume";
    const int t = (index - 1) / 15, k = (index - 1) % 15;
    return "Track" + std::to_string(t + 1) + " " + kTrackNames[k];
}

} // namespace

// These are filled during static initialization, whose order across source files is not fixed, so
// another file's static initializer must not read them.
const DRUMKIT CQ9InitRecords::sm_mInitTgDrumkitParam = MakeDrumKit();
const INSERT_FX CQ9InitRecords::sm_mInitIFxEffectParam = MakeIFx();
const MASTER_FX CQ9InitRecords::sm_mInitMFxEffectParam = MakeMFx();
const TIMBRE CQ9InitRecords::sm_mInitTimbreParam = MakeTimbre(false);
const TIMBRE CQ9InitRecords::sm_mInitCombiTimbreParam = MakeTimbre(true);
const ProgOrgParam CQ9InitRecords::sm_mInitProgOrgParam = MakeProgOrg();
const tagQ9GlobalParam CQ9InitRecords::sm_mInitGlobalParam = MakeGlobal();
const PROG CQ9InitRecords::sm_mInitTgProgParam = MakeProg();
const COMBI CQ9InitRecords::sm_mInitCombiParam = MakeCombi();
const MULTI CQ9InitRecords::sm_mInitTgMultiParam = MakeMulti();
const PROG_MODE CQ9InitRecords::sm_mInitTgProgModeParam = MakeProgMode();

const std::array<std::string, CQ9InitRecords::kParamNames> CQ9InitRecords::sm_asParamName = [] {
    std::array<std::string, kParamNames> names;
    for (int i = 0; i < kParamNames; ++i)
        names[size_t(i)] = ParamName(i);
    return names;
}();

} // namespace velmar::q9app
