/*
 * Authors the factory programs, combinations and drum kits as ready records, choosing multisounds
 * and drum sounds by kind through Sounds. A program starts from basicProgram(), is shaped by a
 * chain of Voice setters and is closed by build(). authoredSounds() then trims the levels of the
 * finished list and builds the combinations, which find their programs by name and carry trimmed
 * copies of them. makeKit() works on its own and maps a bank's drum sounds onto the keys in one of
 * eight styles. Position matters: a program's place in the list is its number, and an effect
 * type's value is its row in the defaults table.
 */
#include "ZoltryFactorySounds.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

#include "ZoltryProgramLevels.h"
#include "app/CQ9InitRecords.h"

namespace zoltry_data {

using velmar::q9app::COMBI;
using velmar::q9app::CQ9InitRecords;
using velmar::q9app::DRUMKIT;
using velmar::q9app::DRUMKIT_KEY;
using velmar::q9app::INSERT_FX;
using velmar::q9app::MASTER_FX;
using velmar::q9app::PROG;
using velmar::q9app::PROG_OSC_EG;
using velmar::q9app::TIMBRE;

namespace {

// Effect types by what they are.
enum FxType : uint8_t {
    // Zero doubles as the off test: setEffects() leaves the switch bits of such a slot clear. The
    // values are also row numbers in kFxDefaults, so the two must keep the same order.
    kNoFx = 0,
    kHall = 1,
    kWarmHall = 2,
    kCathedral = 3,
    kSmallRoom = 4,
    kLargeRoom = 5,
    kStage = 6,
    kEarly1 = 7,
    kEarly2 = 8,
    kEarly3 = 9,
    // Delay times take two bytes. The default row starts with 250, 0, which is 250 ms at ids 20
    // and 21, and its 4, 1 at ids 24 and 25 is 4 + 256 = 260 ms.
    kStereoDelay = 10,
    // The same layout, with defaults of 180 ms and 104 + 256 = 360 ms.
    kCrossDelay = 11,
    kChorus = 12,
    kChorus2 = 13,
    kFlanger = 14,
    kFlanger2 = 15,
    kPhaser = 16,
    kPhaser2 = 17,
    kTremolo = 18,
    kTremolo2 = 19,
    kEq = 20,
    kOverdrive = 21,
    kDistortion = 22,
    kComb = 23,
    kEnsemble = 24,
    kRotary = 25,
    // From this type on it makes sense to use dual(), which sets the levels of the two halves
    // apart; fx() gives both the same.
    kDelayHall = 26,
    kDelayRoom = 27,
    kDelayReverb = 28,
    kDualDelay = 29,
    kDelayChorus = 30,
    kDelayFlanger = 31,
    kDelayPhaser = 32,
    kDelayTremolo = 33,
    // The last row of the defaults; a type beyond it would index past the table. Programs use it
    // only after cardPrograms has been taken in makePrograms().
    kCompressor = 34,
};

// The parameter bytes of each type at its defaults (16-bit values as low and high byte).
constexpr int kFxDefaults[35][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},         {35, 50, 40, 55, 46, 50, 0, -5},  {28, 50, 40, 30, 46, 50, 0, -3},
    {38, 50, 40, 120, 46, 50, -2, 0}, {5, 50, 10, 22, 76, 50, 0, 1},    {15, 50, 30, 30, 76, 50, 4, 2},
    {20, 50, 20, 20, 60, 50, 0, 3},   {17, 30, 50, 50, 50, 50, 0, 0},   {20, 20, 50, 50, 50, 50, 0, 0},
    {19, 10, 50, 50, 50, 50, 0, 0},   {250, 0, 50, 10, 4, 1, 0, 0},     {180, 0, 80, 10, 104, 1, 0, 0},
    {60, 15, 3, 0, 10, 0, 0, 0},      {20, 36, 2, 0, 5, 0, 0, 0},       {70, 5, 6, -75, 0, 0, 0, 0},
    {37, 5, 6, 80, 0, 0, 0, 0},       {60, 22, 2, -75, 99, 50, 50, 50}, {69, 18, 1, 87, 99, 50, 50, 50},
    {80, 52, 2, 99, 0, 0, 0, 0},      {63, 109, 1, 0, 0, 0, 0, 0},      {0, 0, 50, 50, 1, 1, 0, 0},
    {0, 0, 80, 15, 0, 0, 0, 0},       {0, 0, 80, 20, 0, 0, 0, 0},       {80, 4, 50, 50, 50, 50, 0, 0},
    {80, 0, 0, 0, 0, 0, 0, 0},        {62, 0, 5, 0, 0, 0, 0, 0},        {250, 0, 50, 10, 35, 0, 40, 55},
    {250, 0, 50, 10, 15, 0, 30, 30},  {250, 0, 50, 10, 20, 30, 0, 0},   {250, 0, 50, 10, 4, 1, 50, 10},
    {250, 0, 50, 10, 60, 9, 1, 0},    {250, 0, 50, 10, 70, 5, 4, -75},  {250, 0, 50, 10, 60, 22, -75, 0},
    {250, 0, 50, 10, 80, 52, 0, 0},   {0, 49, 2, 100, 0, 0, 35, 0},
};

// One effect slot: its type, the two balances (wet amounts; the two halves' levels of
// the dual types 26..34) and the parameters (ids 20..27) that differ from the type's
// defaults.
struct Fx {
    // An Fx built without arguments keeps kNoFx and so switches its slot off, which is how
    // effects() with one argument clears the second slot.
    uint8_t type = kNoFx;
    uint8_t left = 0, right = 0;
    // Pairs of id and value, applied in order, so a later pair for the same id wins.
    std::vector<std::pair<int, int>> params;
};

Fx fx(uint8_t type, int wet, std::vector<std::pair<int, int>> params = {}) {
    return {type, uint8_t(wet), uint8_t(wet), std::move(params)};
}
Fx dual(uint8_t type, int left, int right, std::vector<std::pair<int, int>> params = {}) {
    return {type, uint8_t(left), uint8_t(right), std::move(params)};
}
// A 16-bit parameter (delay times in ms) of id `id`: low byte there, high byte in the next.
std::vector<std::pair<int, int>> ms(int id, int value, std::vector<std::pair<int, int>> more = {}) {
    // 375 is 0x177, so id 20 gets 119 and id 21 gets 1. The pair goes in front of the rest, which
    // lets calls nest: ms(20, 300, ms(24, 450)) sets both delay times in one list.
    more.insert(more.begin(), {{id, value & 0xFF}, {id + 1, value >> 8}});
    return more;
}

// Writes both slots and the routing bit into an effect block; a slot without a type is
// switched off with its parameters zero.
void setEffects(INSERT_FX& block, const Fx& first, const Fx& second, int routingBit) {
    const Fx* slots[2] = {&first, &second};
    // Starts the switches over from the routing bit. Bits left by an earlier call are lost, so a
    // caller that needs the routing must pass it again.
    block.switches = uint8_t(routingBit ? 0x10 : 0);
    for (int s = 0; s < 2; ++s) {
        const Fx& f = *slots[s];
        block.type[s] = f.type;
        block.balance[s][0] = f.type ? f.left : 0;
        block.balance[s][1] = f.type ? f.right : 0;
        // The defaults go in first, so a sound lists just what differs from them. Passing through
        // int8_t keeps bytes above 127 as they are: 250 becomes -6 and then 250 again, while -75
        // is stored as 181.
        for (int k = 0; k < 8; ++k)
            block.param[s][k] = uint8_t(int8_t(kFxDefaults[f.type][k]));
        // Ids outside 20..27 are dropped, as they would fall outside the slot's eight bytes.
        for (const auto& [id, v] : f.params)
            if (id >= 20 && id <= 27)
                block.param[s][id - 20] = uint8_t(int8_t(v));
        // Each slot owns two switch bits: both slots in use with the routing bit give 0x1F, the
        // first alone without it gives 0x03.
        if (f.type)
            block.switches |= uint8_t(s == 0 ? 0x03 : 0x0C);
    }
    block.pan[0] = 129, block.pan[1] = 229;
}

// Fills the kind's multisound into an oscillator.
void setOscillator(PROG& p, int osc, const Multisound& ms) {
    (osc == 0 ? p.osc1Bank : p.osc2Bank) = uint8_t(ms.bank);
    (osc == 0 ? p.osc1Number : p.osc2Number) = uint8_t(ms.number);
}

// Builds one authored program: single until a second oscillator is set; setters apply to
// both oscillators unless they name one.
class Voice {
public:
    // The second oscillator is copied from the first, so both start out alike and stay alike under
    // setters that name neither. The Voice holds a reference to the sounds, which must outlive it.
    // Category and character masks are split low byte first.
    Voice(const Sounds& sounds, const char* name, uint16_t category, uint16_t character)
        : sounds_(sounds), p_(basicProgram(name)) {
        p_.category[0] = uint8_t(category), p_.category[1] = uint8_t(category >> 8);
        p_.character[0] = uint8_t(character), p_.character[1] = uint8_t(character >> 8);
        p_.osc[1] = p_.osc[0];
    }
    // On its own this leaves the program single, and build() then resets the second oscillator
    // whatever the other setters wrote there.
    Voice& osc(const char* kind, int occurrence = 0) {
        setOscillator(p_, 0, sounds_.find(kind, occurrence));
        return *this;
    }
    // The second oscillator: interval in semitones, detune, delay start.
    Voice& osc2(const char* kind, int occurrence, int interval, int detune, int delay = 0) {
        // Turns the program double, which keeps build() from resetting the second oscillator. Of
        // the intervals used below, 12 is an octave, 7 a fifth and 24 two octaves.
        p_.oscMode = 1;
        setOscillator(p_, 1, sounds_.find(kind, occurrence));
        p_.osc2Interval = int8_t(interval), p_.osc2Detune = int8_t(detune),
        p_.osc2DelayStart = uint8_t(delay);
        return *this;
    }
    // Without a second argument the other oscillator goes back to octave 0.
    Voice& octave(int first, int second = 0) {
        p_.osc1Octave = int8_t(first), p_.osc2Octave = int8_t(second);
        return *this;
    }
    // Oscillator levels: the double program's balance.
    Voice& levels(int first, int second) {
        // These are not the numbers that end up in the record: authoredSounds() scales both by the
        // program's trim afterwards.
        p_.osc[0].vda.level = clamp99(first), p_.osc[1].vda.level = clamp99(second);
        return *this;
    }
    // The level falls from its peak to breakPoint in the decay, goes on to sustain in the slope
    // and dies away in the release. A negative which means both oscillators, 0 or 1 just that one.
    // A call for one oscillator has to follow the call for both, which would otherwise overwrite
    // it.
    Voice& amp(int attack, int decay, int breakPoint, int slope, int sustain, int release, int which = -1) {
        each(which, [&](PROG_OSC_EG& o) {
            o.vda.attackTime = clamp99(attack), o.vda.decayTime = clamp99(decay);
            o.vda.breakPoint = clamp99(breakPoint), o.vda.slopeTime = clamp99(slope);
            o.vda.sustainLevel = clamp99(sustain), o.vda.releaseTime = clamp99(release);
        });
        return *this;
    }
    // Cutoff, resonance (kept by the full-format records only), EG intensity and the
    // cutoff's keyboard tracking.
    Voice& filter(int cutoff, int resonance, int egIntensity, int keyTrack = 30, int which = -1) {
        each(which, [&](PROG_OSC_EG& o) {
            o.vdf.cutoff = clamp99(cutoff);
            // No resonance is stored as 0x80 and not as 0; authoredSounds() tests that bit to tell
            // whether the filter resonates.
            o.vdf.resonance = resonance > 0 ? uint8_t(clamp99(resonance)) : 0x80;
            o.vdf.egIntensity = clamp99(egIntensity);
            o.vdf.cutoffKeyTrack = int8_t(keyTrack);
        });
        return *this;
    }
    // Unlike the amplifier's, these levels are signed: Noise Sweep slopes down to a sustain of
    // -20. As with amp(), a call for one oscillator has to come after the call for both.
    Voice& filterEg(int attack, int attackLevel, int decay, int breakPoint, int slope, int sustain,
                    int release, int which = -1) {
        each(which, [&](PROG_OSC_EG& o) {
            o.vdf.attackTime = clamp99(attack), o.vdf.attackLevel = int8_t(attackLevel);
            o.vdf.decayTime = clamp99(decay), o.vdf.breakPoint = int8_t(breakPoint);
            o.vdf.slopeTime = clamp99(slope), o.vdf.sustainLevel = int8_t(sustain);
            o.vdf.releaseTime = clamp99(release);
        });
        return *this;
    }
    // Velocity to level and to the filter EG's depth; 0 plays every velocity alike.
    Voice& velocity(int level, int filter) {
        each(-1, [&](PROG_OSC_EG& o) {
            o.vda.velocitySensitivity = int8_t(level);
            o.vdf.egIntensityVelocity = int8_t(filter);
        });
        return *this;
    }
    // Higher keys: quieter by `level` (negative louder) and with shorter envelopes.
    Voice& keyTrack(int level, int times) {
        each(-1, [&](PROG_OSC_EG& o) {
            // The sign is turned round for the record: keyTrack(8, 30) stores -8.
            o.vda.keyTrackIntensity = int8_t(-level);
            // One amount serves both envelopes, so level and brightness shorten together towards
            // the high keys.
            o.vda.egTimeKeyTrack = o.vdf.egTimeKeyTrack = clamp99(times);
        });
        return *this;
    }
    // Pitch EG: a start offset settling within `time`.
    Voice& pitchEg(int start, int time, int which = -1) {
        each(which, [&](PROG_OSC_EG& o) {
            // The attack stage serves as the settling time, and the decay of 49 that
            // basicProgram() leaves is cut to 0. A start of -20, as in Brass, comes up to the note
            // from below; the 10 of Koto drops onto it from above.
            o.pitch.startLevel = int8_t(start), o.pitch.attackTime = clamp99(time);
            o.pitch.decayTime = 0;
        });
        return *this;
    }
    // The pitch MG always running (intensity > 0) or only from the wheel. The wheel amount
    // is small: each step adds about 15 cents of depth at full wheel (2 is about 30 cents).
    Voice& vibrato(int frequency, int delay, int intensity, int wheel = 2) {
        // Uses MG 0, which mg() leaves alone when given 1 or 2. With intensity 0, as in Strings,
        // the vibrato is heard only when the wheel is raised.
        p_.mg[0].frequency = clamp99(frequency), p_.mg[0].delay = clamp99(delay);
        p_.mg[0].intensity = clamp99(intensity);
        p_.mcPitchMgIntensity = clamp99(wheel);
        return *this;
    }
    // The filter (1) or amplifier (2) MG: waveform, rate, intensity, wheel amount.
    Voice& mg(int which, int wave, int frequency, int intensity, int wheel = 0) {
        // which must be 1 or 2: MG 0 belongs to vibrato(), and the wheel amount goes to the
        // amplifier's field for any value other than 1.
        auto& m = p_.mg[which];
        // The 0x60 applies the MG to both oscillators and the low three bits choose the wave, so
        // wave 4 is stored as 0x64.
        m.shape = uint8_t(0x60 | (wave & 7)), m.frequency = clamp99(frequency),
        m.intensity = clamp99(intensity);
        (which == 1 ? p_.mcVdfMgIntensity : p_.mcVdaMgIntensity) = clamp99(wheel);
        return *this;
    }
    // An MG locked to the tempo: base note index and multiple.
    Voice& sync(int which, int baseNote, int multiple) {
        // Works together with mg(), which supplies wave and intensity. The two write different
        // fields, so they can be called in either order, but both must name the same MG.
        p_.mg[which].tempoSync = 1, p_.mg[which].baseNote = uint8_t(baseNote),
        p_.mg[which].syncMultiple = uint8_t(multiple);
        return *this;
    }
    Voice& bend(int range) {
        // Replaces the range of 2 that basicProgram() sets, so bend(2) merely spells the default
        // out.
        p_.bendRange = int8_t(range);
        return *this;
    }
    Voice& mono() {
        p_.voiceFlags = 1;
        return *this;
    }
    Voice& effects(const Fx& first, const Fx& second = {}) {
        // Passes 0 for the routing, which would clear the bit that kit() sets; drum programs use
        // drumEffects() for that reason.
        setEffects(p_.ifx, first, second, 0);
        return *this;
    }
    // A drum program playing kit `kit`; its insert routing is its own.
    Voice& kit(int kit, int routingBit) {
        // Mode 2 plays a kit in place of multisounds, and the kit's number is written to
        // osc1Number as well as to drumKitNumber.
        p_.oscMode = 2;
        p_.osc1Number = uint8_t(kit), p_.osc2Number = 0;
        p_.drumKitNumber = uint8_t(kit);
        // Break point and sustain at 99 hold the amplifier level, so a drum sound keeps its own
        // decay. With no filter EG and no key tracking the filter treats the keys alike.
        for (auto& o : p_.osc) {
            o.vda.attackTime = 0, o.vda.decayTime = 0, o.vda.breakPoint = 99;
            o.vda.slopeTime = 0, o.vda.sustainLevel = 99, o.vda.releaseTime = 40;
            o.vdf.cutoff = 74, o.vdf.egIntensity = 0, o.vdf.cutoffKeyTrack = 0;
        }
        p_.ifx.switches = uint8_t((p_.ifx.switches & 0x0F) | (routingBit ? 0x10 : 0));
        // Remembered because setEffects() starts the switches over. Together with the line above,
        // which replaces just the routing bit, this lets kit() and drumEffects() come in either
        // order.
        routing_ = routingBit;
        return *this;
    }
    Voice& drumEffects(const Fx& first, const Fx& second) {
        setEffects(p_.ifx, first, second, routing_);
        return *this;
    }
    PROG build() const {
        // Works on a copy, so the Voice stays as it was set and could be built again.
        PROG p = p_;
        // Setters meant for both oscillators have written to the second one too. A single program
        // gets the initial values back there, so none of those settings is stored for a part that
        // does not sound.
        if (p.oscMode == 0) {
            // A single program's second oscillator is off: level 0, no multisound.
            p.osc2Bank = p.osc2Number = 0;
            p.osc2Interval = p.osc2Detune = 0, p.osc2DelayStart = 0;
            p.osc[1] = CQ9InitRecords::sm_mInitTgProgParam.osc[1];
            // Has to follow the copy above, which brings the initial level with it.
            p.osc[1].vda.level = 0;
        }
        return p;
    }

private:
    // Visits both oscillators for a negative which, and just the named one for 0 or 1.
    template <typename F> void each(int which, F f) {
        for (int o = 0; o < 2; ++o)
            if (which < 0 || which == o)
                f(p_.osc[o]);
    }
    // A reference, so a Voice is meant to be used up while the caller's Sounds still exists, as
    // add() does below.
    const Sounds& sounds_;
    PROG p_;
    int routing_ = 0;
};

// The programs, grouped by kind. Numbers 0..12 are the first sounds of the main kinds,
// 11 a plain sine (nothing moving its pitch, no effect) and 12 the General MIDI kit.
std::vector<PROG> makePrograms(const Sounds& s, int& cardPrograms) {
    // The place in this list is the program's number. Combinations look programs up by name and
    // follow a reordering, but the first thirteen numbers are fixed, so a new program belongs
    // after them, and one that uses the compressor after the point where cardPrograms is taken.
    std::vector<PROG> list;
    // Builds and stores the record at once, so the temporary Voice of each call need not live any
    // longer.
    auto add = [&](const Voice& v) { list.push_back(v.build()); };
    using V = Voice;

    // Sustain 0 makes a held key die away: the level falls to 72 in the decay and on to 0 in the
    // slope. The second piano is detuned by 4 at level 52 against 82, which widens the tone with
    // less beating than equal levels would give.
    add(V(s, "Grand Piano", kKeys, kAcoustic | kBright | kPercussive)
            .osc("Piano")
            .osc2("Piano", 1, 0, 4)
            .levels(82, 52)
            .amp(0, 50, 72, 64, 0, 36)
            .filter(84, 0, 12, 40)
            .filterEg(0, 99, 40, 40, 60, 10, 30)
            .velocity(45, 40)
            .keyTrack(8, 30)
            .effects(fx(kEq, 100, {{26, 3}, {27, 2}}), fx(kHall, 22)));
    add(V(s, "E.Piano", kKeys, kElectric | kClean | kPercussive)
            .osc("E.Piano")
            .amp(0, 52, 60, 66, 0, 38)
            .filter(74, 0, 14, 30)
            .filterEg(0, 99, 36, 30, 50, 0, 30)
            .velocity(50, 45)
            .keyTrack(6, 25)
            .effects(fx(kChorus, 35), fx(kSmallRoom, 25)));
    // Parameter 21 goes from the tremolo's default of 52 to 40 and the other seven keep their
    // defaults. Level 60 against 78 keeps the detuned second piano behind the first.
    add(V(s, "Tine EPiano", kKeys, kElectric | kBright | kMoving)
            .osc("E.Piano", 1)
            .osc2("E.Piano", 0, 0, 7)
            .levels(78, 60)
            .amp(0, 56, 58, 68, 0, 40)
            .filter(80, 0, 18, 30)
            .filterEg(0, 99, 30, 20, 40, 0, 30)
            .velocity(55, 50)
            .keyTrack(6, 25)
            .effects(fx(kTremolo, 60, {{21, 40}}), fx(kStereoDelay, 20)));
    // An organ holds its level: break point and sustain are both 99 with decay and slope at 0, and
    // velocity(0, 0) makes soft and hard strikes equal. The second organ sounds an octave up at 58
    // against 80.
    add(V(s, "Drawbar Orgn", kOrgan, kElectric | kSustained)
            .osc("Organ")
            .osc2("Organ", 1, 12, 3)
            .levels(80, 58)
            .amp(0, 0, 99, 0, 99, 8)
            .filter(88, 0, 0, 0)
            .velocity(0, 0)
            .effects(fx(kRotary, 100), fx(kLargeRoom, 18)));
    // A detune of 10 at nearly equal levels, 78 and 72, is what thickens the section. The
    // vibrato's own intensity is 0, so the pitch keeps still until the wheel is moved.
    add(V(s, "Strings", kStrings, kAcoustic | kWide | kSustained)
            .osc("Strings")
            .osc2("Strings", 1, 0, 10)
            .levels(78, 72)
            .amp(42, 30, 92, 30, 88, 52)
            .filter(70, 0, 8, 20)
            .filterEg(40, 99, 50, 40, 40, 30, 40)
            .velocity(30, 20)
            .vibrato(55, 50, 0, 2)
            .effects(fx(kEnsemble, 40), fx(kWarmHall, 30)));
    // The strings enter with a delay of 20 and at 55 against 80, behind the pad. The filter MG
    // turns slowly, at 20 with intensity 12, so a held chord keeps changing.
    add(V(s, "Warm Pad", kPad, kSoft | kWide | kAmbient)
            .osc("Warm Pad")
            .osc2("Strings", 2, 0, 8, 20)
            .levels(80, 55)
            .amp(60, 40, 90, 40, 82, 64)
            .filter(58, 0, 16, 20)
            .filterEg(60, 99, 60, 30, 50, 20, 60)
            .velocity(20, 10)
            .mg(1, 4, 20, 12)
            .effects(fx(kChorus2, 40), fx(kCathedral, 35)));
    // The pitch starts 20 low and settles in a time of 18, the same value as the amplifier's
    // attack, which gives the slide into a blown note. An EG intensity of 34 over a cutoff of 58
    // lets the tone open with it.
    add(V(s, "Brass", kBrass, kAcoustic | kHard | kBright)
            .osc("Brass")
            .osc2("Brass", 1, 0, 6)
            .levels(80, 66)
            .amp(18, 32, 86, 30, 80, 26)
            .filter(58, 0, 34, 30)
            .filterEg(14, 99, 36, 50, 40, 30, 30)
            .velocity(40, 55)
            .pitchEg(-20, 18)
            .vibrato(58, 60, 0, 2)
            .effects(fx(kComb, 30), fx(kStage, 24)));
    // Parameters 22 and 23 of the overdrive go from their defaults of 80 and 15 to 30 and 50. Mono
    // keeps low notes from piling up.
    add(V(s, "Finger Bass", kBass, kAcoustic | kElectric | kDark)
            .osc("Bass")
            .amp(0, 46, 80, 52, 60, 18)
            .filter(60, 0, 24, 10)
            .filterEg(0, 99, 30, 20, 40, 0, 20)
            .velocity(40, 40)
            .mono()
            .bend(2)
            .effects(fx(kOverdrive, 35, {{22, 30}, {23, 50}}), fx(kEarly1, 12)));
    // Resonance 28 makes this one of the programs that authoredSounds() raises by a further 5.5 in
    // full form. The 320 ms delay is stored as 64 and 1.
    add(V(s, "Saw Lead", kLead, kSynthetic | kBright | kHard)
            .osc("Saw")
            .osc2("Saw", 1, 0, 8)
            .levels(76, 70)
            .amp(0, 30, 92, 30, 90, 22)
            .filter(68, 28, 24, 30)
            .filterEg(0, 99, 36, 40, 40, 30, 30)
            .velocity(25, 30)
            .vibrato(64, 45, 14, 3)
            .mono()
            .bend(12)
            .effects(dual(kDelayChorus, 30, 40, ms(20, 320))));
    // Break point 30 and sustain 0 put most of the fall into the first decay, and the filter's
    // decay of 24 ends before the amplifier's 36, so the note darkens as it fades.
    add(V(s, "Pluck", kPlucked, kAcoustic | kPercussive)
            .osc("Pluck")
            .amp(0, 36, 30, 42, 0, 28)
            .filter(78, 0, 20, 40)
            .filterEg(0, 99, 24, 20, 30, 0, 20)
            .velocity(45, 45)
            .keyTrack(6, 40)
            .effects(dual(kDelayHall, 25, 30, ms(20, 375))));
    // The second amp() call reshapes the sine alone and has to come after the one for both: the
    // octave above fades in a decay of 40 against the bell's 64. The delay times of 300 and 450 ms
    // go in one list, as 44, 1 from id 20 and 194, 1 from id 24.
    add(V(s, "Bell", kMallet, kBright | kClean | kPercussive)
            .osc("Bell")
            .osc2("Sine", 0, 12, 3)
            .levels(80, 34)
            .amp(0, 64, 40, 72, 0, 60)
            .amp(0, 40, 20, 50, 0, 40, 1)
            .filter(88, 0, 0, 20)
            .velocity(40, 0)
            .keyTrack(6, 40)
            .effects(fx(kEarly2, 25), dual(kDualDelay, 30, 30, ms(20, 300, ms(24, 450)))));
    // Cutoff 99 with an EG intensity of 0 leaves the filter open and still, and sustain 99 holds
    // the level. Without an effects() call both slots stay off, as basicProgram() left them.
    add(V(s, "Sine", kLead, kClean | kSoft)
            .osc("Sine")
            .amp(0, 20, 99, 0, 99, 20)
            .filter(99, 0, 0, 0)
            .velocity(30, 0));
    add(V(s, "GM Drums", kDrums, kAcoustic | kPercussive | kRhythmic)
            .kit(0, 0)
            .drumEffects(fx(kEq, 100, {{26, 2}, {27, 3}}), fx(kSmallRoom, 18)));

    // Pianos and keys.
    add(V(s, "Bright Piano", kKeys, kAcoustic | kBright | kHard)
            .osc("Piano", 2)
            .osc2("Piano", 3, 12, 2)
            .levels(84, 28)
            .amp(0, 44, 70, 58, 0, 30)
            .filter(58, 0, 40, 40)
            .filterEg(0, 99, 36, 40, 50, 20, 30)
            .velocity(40, 30)
            .keyTrack(8, 30)
            .effects(fx(kEq, 100, {{26, 6}, {27, -2}}), fx(kStage, 20)));
    // Velocity acts twice as strongly on the filter as on the level, 50 against 25, so harder
    // playing brightens the tone more than it raises the volume. That needs a low cutoff such as
    // 56 to have room.
    add(V(s, "Soft Piano", kKeys, kAcoustic | kSoft | kDark)
            .osc("Piano", 1)
            .amp(2, 56, 76, 70, 0, 44)
            .filter(56, 0, 20, 40)
            .filterEg(0, 99, 50, 40, 60, 20, 40)
            .velocity(25, 50)
            .keyTrack(6, 30)
            .effects(fx(kEarly3, 20), fx(kWarmHall, 30)));
    // The pad enters with a delay of 40, and the second amp() call gives it alone an attack of 50
    // and a sustain of 80, so it remains after the piano has sloped to 0.
    add(V(s, "Piano Pad", kKeys | kPad, kAcoustic | kLayered | kAmbient)
            .osc("Piano")
            .osc2("Warm Pad", 1, 0, 5, 40)
            .levels(80, 46)
            .amp(0, 54, 72, 64, 0, 44)
            .amp(50, 40, 90, 40, 80, 60, 1)
            .filter(78, 0, 10, 30)
            .velocity(40, 20)
            .keyTrack(6, 30)
            .effects(fx(kChorus2, 25), fx(kHall, 32)));
    // Equal levels of 76 and a detune of 16, four times that of Grand Piano, give the beating of
    // an upright out of tune.
    add(V(s, "Honky Piano", kKeys, kAcoustic | kBright | kDirty)
            .osc("Piano", 4)
            .osc2("Piano", 5, 0, 16)
            .levels(76, 76)
            .amp(0, 40, 66, 56, 0, 30)
            .filter(86, 0, 10, 30)
            .velocity(40, 20)
            .effects(fx(kComb, 25, {{20, 50}}), fx(kLargeRoom, 20)));
    // The octave-up layer has break point and sustain 0, so it sounds through its decay of 24 and
    // no further, as the strike on top of the note. Its amp() call has to follow the one for both.
    add(V(s, "Dyno EPiano", kKeys, kElectric | kBright | kHard)
            .osc("E.Piano", 2)
            .osc2("E.Piano", 1, 12, 0, 0)
            .levels(80, 44)
            .amp(0, 50, 60, 62, 0, 34)
            .amp(0, 24, 0, 30, 0, 20, 1)
            .filter(66, 0, 40, 30)
            .filterEg(0, 99, 22, 10, 40, 0, 20)
            .velocity(55, 70)
            .keyTrack(6, 25)
            .effects(fx(kPhaser, 40), fx(kSmallRoom, 22)));
    add(V(s, "Wurly Keys", kKeys, kElectric | kDirty | kMoving)
            .osc("E.Piano", 3)
            .osc2("Clav", 0, 0, 4)
            .levels(80, 40)
            .amp(0, 44, 58, 56, 0, 30)
            .filter(64, 0, 30, 20)
            .filterEg(0, 99, 26, 10, 40, 0, 20)
            .velocity(50, 60)
            .effects(fx(kOverdrive, 45), fx(kTremolo2, 60)));
    // The filter EG falls to 0 in a decay of 18, which leaves a bright edge at the front of the
    // note, and a release of 16 ends it soon after the key is let go.
    add(V(s, "Clavinet", kKeys, kElectric | kBright | kPercussive)
            .osc("Clav")
            .amp(0, 38, 40, 44, 0, 16)
            .filter(62, 0, 40, 30)
            .filterEg(0, 99, 18, 0, 30, 0, 10)
            .velocity(45, 60)
            .effects(fx(kPhaser2, 45), fx(kEarly1, 15)));
    // The wah is the filter MG at intensity 40, with up to 30 from the wheel, and sync() ties it
    // to the tempo. Sustain 20 leaves some level for the filter to work on once the decay is over.
    add(V(s, "Clav Wah", kKeys, kElectric | kDirty | kMoving | kRhythmic)
            .osc("Clav", 1)
            .amp(0, 40, 50, 44, 20, 16)
            .filter(50, 0, 30, 20)
            .mg(1, 0, 40, 40, 30)
            .sync(1, 4, 12)
            .velocity(40, 40)
            .effects(fx(kDistortion, 30, {{23, 30}}), fx(kSmallRoom, 15)));
    // No ms() is given, so the cross delay keeps its default times of 180 and 360 ms.
    add(V(s, "Digi Keys", kKeys, kSynthetic | kBright | kPercussive)
            .osc("DigiWave")
            .osc2("E.Piano", 4, 12, 5)
            .levels(72, 50)
            .amp(0, 48, 50, 60, 0, 34)
            .filter(80, 0, 20, 30)
            .velocity(40, 30)
            .effects(fx(kChorus2, 35), fx(kCrossDelay, 22)));

    // Organs.
    add(V(s, "Rock Organ", kOrgan, kElectric | kDirty | kHard)
            .osc("Organ", 2)
            .osc2("Organ", 3, 7, 4)
            .levels(80, 60)
            .amp(0, 0, 99, 0, 99, 8)
            .filter(92, 0, 0, 0)
            .velocity(0, 0)
            .effects(fx(kDistortion, 40, {{22, 60}, {23, 25}}), fx(kRotary, 100, {{27, 1}})));
    // The rotary's parameter 20 goes from its default of 62 to 40, and a cutoff of 74 keeps this
    // organ darker than the 88 of Drawbar Orgn.
    add(V(s, "Jazz Organ", kOrgan, kElectric | kSoft | kMoving)
            .osc("Organ", 1)
            .amp(0, 0, 99, 0, 99, 10)
            .filter(74, 0, 0, 0)
            .velocity(0, 0)
            .effects(fx(kRotary, 100, {{20, 40}}), fx(kSmallRoom, 20)));
    // octave() lowers the organ alone while the flute is raised by 12 semitones, so the two lie
    // two octaves apart.
    add(V(s, "Church Organ", kOrgan, kAcoustic | kWide | kSustained)
            .osc("Organ", 4)
            .osc2("Flute", 0, 12, 2)
            .octave(-1, 0)
            .levels(82, 56)
            .amp(6, 0, 99, 0, 99, 40)
            .filter(84, 0, 0, 0)
            .velocity(0, 0)
            .effects(fx(kEq, 100, {{27, 4}}), fx(kCathedral, 40)));
    // The pluck two octaves up is the percussion: it falls to 0 in a decay of 30 while the organ
    // below holds at 99. Its amp() call has to follow the one for both.
    add(V(s, "Perc Organ", kOrgan, kElectric | kBright | kPercussive)
            .osc("Organ", 3)
            .osc2("Pluck", 1, 24, 0)
            .levels(80, 44)
            .amp(0, 0, 99, 0, 99, 8)
            .amp(0, 30, 0, 0, 0, 10, 1)
            .filter(86, 0, 0, 0)
            .velocity(0, 0)
            .effects(fx(kRotary, 100, {{22, 3}}), fx(kLargeRoom, 16)));

    // Strings.
    add(V(s, "Slow Strings", kStrings, kAcoustic | kSoft | kSustained)
            .osc("Strings", 1)
            .osc2("Strings", 2, 0, 12, 10)
            .levels(78, 74)
            .amp(66, 40, 92, 40, 88, 64)
            .filter(62, 0, 10, 20)
            .filterEg(60, 99, 60, 40, 40, 30, 60)
            .velocity(20, 20)
            .vibrato(54, 60, 0, 2)
            .effects(fx(kEnsemble, 45), fx(kHall, 36)));
    // Bowed strings become a pluck through the envelopes alone: the level is down to 20 after the
    // decay and goes on to 0. Velocity 28 on the level is less than the 40 on the filter.
    add(V(s, "Pizzicato", kStrings, kAcoustic | kPercussive)
            .osc("Strings", 3)
            .amp(0, 44, 20, 44, 0, 26)
            .filter(72, 0, 20, 30)
            .filterEg(0, 99, 20, 0, 30, 0, 20)
            .velocity(28, 40)
            .keyTrack(6, 40)
            .effects(fx(kLargeRoom, 30)));
    add(V(s, "Octave Strngs", kStrings, kAcoustic | kBright | kWide)
            .osc("Strings", 4)
            .osc2("Strings", 0, 12, 6)
            .levels(78, 58)
            .amp(30, 30, 92, 30, 86, 50)
            .filter(76, 0, 10, 20)
            .velocity(25, 20)
            .vibrato(56, 50, 0, 2)
            .effects(fx(kEnsemble, 35, {{20, 60}}), fx(kStage, 30)));
    // The tremolo is the amplifier MG at intensity 70, locked to the tempo; mg() and sync() both
    // have to name MG 2.
    add(V(s, "Tremolo Strs", kStrings, kAcoustic | kMoving | kRhythmic)
            .osc("Strings", 2)
            .amp(10, 30, 92, 30, 88, 40)
            .filter(70, 0, 10, 20)
            .mg(2, 3, 60, 70)
            .sync(2, 6, 14)
            .velocity(30, 20)
            .effects(fx(kWarmHall, 30)));
    // As a solo voice it has a vibrato of its own, intensity 10 after a delay of 40, where the
    // string sections leave it to the wheel.
    add(V(s, "Solo Cello", kStrings, kAcoustic | kDark | kSustained)
            .osc("Strings", 3)
            .octave(-1)
            .amp(16, 30, 90, 30, 86, 30)
            .filter(60, 0, 20, 20)
            .filterEg(10, 99, 40, 40, 40, 20, 30)
            .velocity(35, 30)
            .vibrato(58, 40, 10, 3)
            .mono()
            .bend(2)
            .effects(fx(kEarly3, 20), fx(kHall, 26)));

    // Pads.
    add(V(s, "Sweep Pad", kPad, kSynthetic | kMoving | kWide)
            .osc("Saw", 1)
            .osc2("Saw", 2, 0, 14, 0)
            .levels(70, 70)
            .amp(40, 40, 90, 40, 86, 60)
            .filter(42, 20, 20, 20)
            .mg(1, 4, 14, 40, 20)
            .velocity(15, 10)
            .effects(fx(kPhaser, 45), fx(kHall, 34)));
    // The bell starts at once and the pad comes in with a delay of 30 and an attack of 56. The pad
    // has the higher level, 76 against 56, so the bell marks the start and the pad carries the
    // note.
    add(V(s, "Glass Pad", kPad, kBright | kAmbient | kLayered)
            .osc("Bell", 1)
            .osc2("Warm Pad", 2, 0, 6, 30)
            .levels(56, 76)
            .amp(20, 60, 60, 60, 70, 60)
            .amp(56, 40, 90, 40, 84, 64, 1)
            .filter(70, 0, 12, 20)
            .velocity(20, 0)
            .effects(fx(kChorus, 30), dual(kDelayRoom, 25, 35, ms(20, 400))));
    // The choir is held back by 40 and has an attack of 70 still to run after that, so this lower
    // octave is heard mainly on long notes.
    add(V(s, "Dark Pad", kPad, kDark | kSoft | kAmbient)
            .osc("Warm Pad", 1)
            .osc2("Choir", 1, -12, 8, 40)
            .levels(80, 50)
            .amp(70, 40, 90, 40, 86, 70)
            .filter(52, 0, 10, 10)
            .filterEg(70, 99, 70, 40, 50, 30, 70)
            .velocity(10, 10)
            .effects(fx(kWarmHall, 40)));
    // The filter MG has the same tempo setting as in Clav Wah, base note 4 and multiple 12, but
    // wave 1. The second pad lies a fifth above. A delay of 250 ms fits the low byte, so the high
    // one is 0.
    add(V(s, "Motion Pad", kPad, kSynthetic | kMoving | kRhythmic)
            .osc("DigiWave", 1)
            .osc2("Warm Pad", 3, 7, 6)
            .levels(72, 60)
            .amp(30, 40, 90, 40, 84, 56)
            .filter(60, 0, 10, 20)
            .mg(1, 1, 40, 30)
            .sync(1, 4, 12)
            .velocity(15, 10)
            .effects(dual(kDelayTremolo, 30, 60, ms(20, 250)), fx(kHall, 30)));
    // Noise at 30 against 80 stays a breath under the pad, and the filter MG crawls at 10 to keep
    // it moving.
    add(V(s, "Noise Pad", kPad | kEffect, kSynthetic | kAmbient | kMoving)
            .osc("Warm Pad", 2)
            .osc2("Noise", 0, 0, 0, 20)
            .levels(80, 30)
            .amp(50, 40, 90, 40, 84, 64)
            .filter(52, 0, 20, 10)
            .mg(1, 0, 10, 30)
            .velocity(10, 0)
            .effects(fx(kFlanger2, 40), fx(kCathedral, 34)));

    // Brass.
    add(V(s, "Brass Sect", kBrass, kAcoustic | kBright | kLayered)
            .osc("Brass", 2)
            .osc2("Brass", 3, 0, 10, 4)
            .levels(78, 72)
            .amp(14, 32, 88, 30, 84, 24)
            .filter(64, 0, 30, 30)
            .filterEg(10, 99, 40, 50, 40, 30, 30)
            .velocity(35, 50)
            .vibrato(58, 60, 0, 2)
            .effects(fx(kEq, 100, {{26, 4}}), fx(kStage, 26)));
    // Amplifier and filter both have an attack of 30, so the tone opens while the level rises, and
    // a flute an octave below rounds it off at half the level.
    add(V(s, "Soft Horns", kBrass, kAcoustic | kSoft | kDark)
            .osc("Brass", 1)
            .osc2("Flute", 1, -12, 4)
            .levels(80, 40)
            .amp(30, 32, 90, 30, 86, 40)
            .filter(46, 0, 20, 20)
            .filterEg(30, 99, 50, 50, 40, 40, 40)
            .velocity(25, 40)
            .effects(fx(kHall, 34)));
    // The low cutoff of 44 leaves room for an EG intensity of 50 to make the brassy opening.
    // Resonance 24 puts this program among those with the extra gain in full form.
    add(V(s, "Synth Brass", kBrass | kLead, kSynthetic | kBright | kHard)
            .osc("Saw", 3)
            .osc2("Saw", 0, 0, 12)
            .levels(74, 74)
            .amp(6, 32, 90, 30, 86, 24)
            .filter(44, 24, 50, 30)
            .filterEg(6, 99, 30, 40, 40, 20, 30)
            .velocity(30, 50)
            .effects(fx(kChorus, 30), fx(kEarly2, 20)));
    // The pitch starts 30 low and rises to the note in a time of 12, so the movement is at the
    // start of the note and not at its end.
    add(V(s, "Brass Fall", kBrass, kAcoustic | kHard | kMoving)
            .osc("Brass")
            .amp(8, 32, 86, 30, 80, 30)
            .filter(62, 0, 36, 30)
            .filterEg(8, 99, 30, 50, 40, 30, 30)
            .velocity(40, 50)
            .pitchEg(-30, 12)
            .effects(fx(kComb, 20), fx(kLargeRoom, 24)));

    // Choirs.
    add(V(s, "Choir Aahs", kChoir, kAcoustic | kSoft | kWide)
            .osc("Choir")
            .osc2("Strings", 4, 0, 6, 10)
            .levels(80, 40)
            .amp(36, 30, 90, 30, 86, 52)
            .filter(66, 0, 10, 20)
            .velocity(20, 10)
            .vibrato(52, 60, 0, 2)
            .effects(fx(kEnsemble, 30), fx(kCathedral, 36)));
    add(V(s, "Voices Pad", kChoir | kPad, kSoft | kAmbient | kLayered)
            .osc("Choir", 1)
            .osc2("Warm Pad", 4, 0, 9, 30)
            .levels(76, 60)
            .amp(60, 40, 90, 40, 86, 66)
            .filter(58, 0, 10, 20)
            .velocity(15, 10)
            .effects(fx(kChorus2, 35), fx(kHall, 36)));
    add(V(s, "Choir Ooh", kChoir, kAcoustic | kDark | kSoft)
            .osc("Choir", 2)
            .osc2("Flute", 2, 12, 4)
            .levels(80, 30)
            .amp(40, 30, 90, 30, 86, 56)
            .filter(48, 0, 10, 20)
            .velocity(20, 10)
            .effects(fx(kWarmHall, 36)));
    // octave() lowers the first choir alone, so the second, a fifth up, lies an octave and a fifth
    // above it. The comb's parameter 20 turns from 80 to -40, which is stored as 216.
    add(V(s, "Dark Choir", kChoir, kDark | kAmbient | kSustained)
            .osc("Choir", 3)
            .octave(-1)
            .osc2("Choir", 4, 7, 6, 20)
            .levels(80, 50)
            .amp(56, 40, 90, 40, 86, 66)
            .filter(44, 0, 10, 10)
            .velocity(15, 10)
            .effects(fx(kComb, 20, {{20, -40}}), fx(kCathedral, 40)));

    // Basses.
    add(V(s, "Pick Bass", kBass, kElectric | kBright | kHard)
            .osc("Bass", 1)
            .osc2("Clav", 3, 12, 0)
            .levels(80, 40)
            .amp(0, 40, 70, 46, 40, 14)
            .amp(0, 20, 0, 24, 0, 10, 1)
            .filter(62, 0, 44, 10)
            .filterEg(0, 99, 20, 10, 30, 0, 10)
            .velocity(45, 50)
            .mono()
            .effects(fx(kEq, 100, {{26, 4}, {27, 3}})));
    // Cutoff 34 is nearly closed, so the EG intensity of 56 and its velocity amount of 60 do the
    // opening; soft notes stay dull. The square an octave lower supplies the weight.
    add(V(s, "Synth Bass", kBass, kSynthetic | kHard | kDark)
            .osc("Saw", 4)
            .osc2("Square", 0, -12, 4)
            .levels(76, 60)
            .amp(0, 36, 80, 40, 70, 14)
            .filter(34, 30, 56, 10)
            .filterEg(0, 99, 26, 10, 30, 0, 10)
            .velocity(30, 60)
            .mono()
            .effects(fx(kOverdrive, 30)));
    // A sine has no overtones to be heard on small speakers; the square adds some at 30 against
    // 84. It lies an octave above the sine, because octave() moves the first oscillator alone.
    add(V(s, "Sub Bass", kBass, kSynthetic | kDark | kClean)
            .osc("Sine", 1)
            .octave(-1)
            .osc2("Square", 1, 0, 0)
            .levels(84, 30)
            .amp(0, 30, 90, 30, 86, 16)
            .filter(50, 0, 10, 0)
            .velocity(20, 10)
            .mono()
            .effects(fx(kEq, 100, {{27, 5}, {26, -3}})));
    add(V(s, "Fretless", kBass, kAcoustic | kSoft | kMoving)
            .osc("Bass", 2)
            .amp(4, 46, 80, 54, 66, 22)
            .filter(54, 0, 20, 10)
            .velocity(35, 30)
            .vibrato(56, 40, 8, 2)
            .mono()
            .bend(12)
            .effects(fx(kChorus2, 30), fx(kSmallRoom, 15)));
    // Resonance 40 is the highest in the list. The filter EG falls back to 0 in a decay of 20
    // while the amplifier holds at 86, so the sweep is heard in full on a held note.
    add(V(s, "Acid Bass", kBass, kSynthetic | kDirty | kMoving)
            .osc("Saw", 2)
            .amp(0, 30, 90, 30, 86, 10)
            .filter(30, 40, 64, 20)
            .filterEg(0, 99, 20, 0, 30, 0, 10)
            .velocity(20, 70)
            .mono()
            .effects(fx(kDistortion, 30, {{22, 50}, {23, 30}}), fx(kCrossDelay, 15)));
    // The bass goes down an octave and the pluck keeps its pitch, which adds the finger's attack
    // above it. Sustain 0 lets the string die away under a held key.
    add(V(s, "Upright Bass", kBass, kAcoustic | kDark | kPercussive)
            .osc("Bass", 3)
            .octave(-1)
            .osc2("Pluck", 2, 0, 0)
            .levels(80, 56)
            .amp(0, 56, 40, 60, 0, 26)
            .filter(48, 0, 30, 10)
            .filterEg(0, 99, 14, 0, 30, 0, 10)
            .velocity(45, 30)
            .mono()
            .effects(fx(kSmallRoom, 22)));

    // Leads.
    add(V(s, "Square Lead", kLead, kSynthetic | kHard | kBright)
            .osc("Square")
            .amp(0, 30, 92, 30, 90, 20)
            .filter(72, 0, 16, 30)
            .velocity(20, 20)
            .vibrato(62, 50, 10, 3)
            .mono()
            .bend(2)
            .effects(fx(kStereoDelay, 22, ms(20, 375, ms(24, 250)))));
    // The character comes from a square a fifth above the saw, resonance 24 and distortion;
    // neither oscillator is synced to the other.
    add(V(s, "Sync Lead", kLead, kSynthetic | kDirty | kHard)
            .osc("Saw", 3)
            .osc2("Square", 2, 7, 0)
            .levels(74, 60)
            .amp(0, 30, 92, 30, 90, 20)
            .filter(66, 24, 30, 30)
            .filterEg(0, 99, 30, 40, 40, 30, 30)
            .velocity(25, 40)
            .vibrato(64, 40, 8, 3)
            .mono()
            .bend(12)
            .effects(fx(kDistortion, 35), fx(kStereoDelay, 20)));
    add(V(s, "Flute Lead", kWind | kLead, kAcoustic | kSoft | kClean)
            .osc("Flute")
            .amp(20, 30, 92, 30, 90, 26)
            .filter(80, 0, 10, 30)
            .velocity(30, 20)
            .vibrato(58, 50, 12, 3)
            .mono()
            .effects(fx(kHall, 28)));
    add(V(s, "Soft Lead", kLead, kSynthetic | kSoft | kMoving)
            .osc("Sine", 2)
            .osc2("Flute", 3, 12, 6)
            .levels(78, 40)
            .amp(8, 30, 92, 30, 90, 26)
            .filter(76, 0, 10, 30)
            .velocity(25, 10)
            .vibrato(58, 40, 10, 3)
            .mono()
            .bend(2)
            .effects(fx(kChorus, 25), dual(kDelayPhaser, 30, 40, ms(20, 300))));
    // A detune of 22 is the widest in the list, and equal levels of 74 let it beat at its fullest.
    add(V(s, "Fat Lead", kLead, kSynthetic | kHard | kWide)
            .osc("Saw")
            .osc2("Saw", 3, 0, 22)
            .levels(74, 74)
            .amp(0, 30, 92, 30, 90, 22)
            .filter(60, 20, 30, 30)
            .filterEg(0, 99, 40, 40, 40, 30, 30)
            .velocity(25, 40)
            .vibrato(64, 50, 10, 3)
            .mono()
            .bend(12)
            .effects(fx(kOverdrive, 25), dual(kDelayReverb, 30, 40, ms(20, 300))));
    // The noise is the breath at the front of the note: at level 16 it starts at once, drops to 10
    // and then to 0, while the flute is still in its attack of 14 and goes on to hold at 86.
    add(V(s, "Pan Flute", kWind, kAcoustic | kSoft | kAmbient)
            .osc("Flute", 2)
            .osc2("Noise", 1, 0, 0)
            .levels(80, 16)
            .amp(14, 30, 90, 30, 86, 30)
            .amp(0, 20, 10, 20, 0, 10, 1)
            .filter(70, 0, 10, 30)
            .velocity(30, 20)
            .vibrato(56, 60, 6, 3)
            .effects(fx(kEarly3, 20), fx(kWarmHall, 30)));

    // Plucked.
    add(V(s, "Harp", kPlucked, kAcoustic | kClean | kPercussive)
            .osc("Pluck", 1)
            .osc2("Bell", 2, 12, 3)
            .levels(80, 24)
            .amp(0, 50, 40, 58, 0, 44)
            .filter(82, 0, 10, 40)
            .velocity(40, 20)
            .keyTrack(6, 40)
            .effects(fx(kHall, 32)));
    // The pitch starts 10 high and settles in a time of 8, like a string that is stretched as it
    // is plucked.
    add(V(s, "Koto", kPlucked, kAcoustic | kBright | kPercussive)
            .osc("Pluck", 2)
            .amp(0, 40, 30, 48, 0, 30)
            .filter(86, 0, 20, 40)
            .filterEg(0, 99, 20, 0, 30, 0, 20)
            .velocity(45, 40)
            .pitchEg(10, 8)
            .keyTrack(6, 40)
            .effects(fx(kStereoDelay, 20, ms(20, 300, ms(24, 450)))));
    // The filter EG ends its decay at 18, well before the amplifier's 32, so each note closes up
    // while it still sounds. With an intensity of 60 over a cutoff of 46 that is most of the
    // effect.
    add(V(s, "Synth Pluck", kPlucked | kLead, kSynthetic | kBright | kRhythmic)
            .osc("Saw", 4)
            .osc2("Square", 3, 12, 5)
            .levels(72, 50)
            .amp(0, 32, 20, 40, 0, 22)
            .filter(46, 30, 60, 30)
            .filterEg(0, 99, 18, 0, 30, 0, 10)
            .velocity(30, 60)
            .effects(dual(kDelayFlanger, 30, 40, ms(20, 375))));
    add(V(s, "Guitar Pluck", kPlucked, kAcoustic | kElectric | kPercussive)
            .osc("Pluck", 3)
            .osc2("Clav", 2, 0, 5)
            .levels(80, 36)
            .amp(0, 46, 50, 54, 0, 30)
            .filter(74, 0, 20, 30)
            .velocity(45, 30)
            .effects(fx(kChorus, 30), fx(kLargeRoom, 20)));

    // Mallets and bells.
    add(V(s, "Vibraphone", kMallet, kAcoustic | kClean | kMoving)
            .osc("Vibes")
            .amp(0, 60, 50, 66, 0, 50)
            .filter(88, 0, 0, 20)
            .mg(2, 4, 0, 30)
            .sync(2, 5, 13)
            .velocity(40, 0)
            .effects(fx(kSmallRoom, 26)));
    add(V(s, "Marimba", kMallet, kAcoustic | kPercussive | kSoft)
            .osc("Marimba")
            .amp(0, 48, 26, 52, 0, 34)
            .filter(74, 0, 16, 30)
            .velocity(30, 20)
            .keyTrack(6, 40)
            .effects(fx(kLargeRoom, 24)));
    // The first bell goes down an octave and the second lies a fifth above its normal pitch, so
    // they are an octave and a fifth apart, like separate partials of one large bell.
    add(V(s, "Tubular Bell", kMallet, kAcoustic | kBright | kAmbient)
            .osc("Bell", 2)
            .octave(-1)
            .osc2("Bell", 3, 7, 4)
            .levels(80, 30)
            .amp(0, 70, 50, 80, 0, 70)
            .filter(84, 0, 0, 20)
            .velocity(35, 0)
            .effects(fx(kHall, 34)));
    // The bell is raised by an octave and the sine by two, so the sine doubles it an octave higher
    // at 30 against 80.
    add(V(s, "Music Box", kMallet, kClean | kBright | kSoft)
            .osc("Bell", 3)
            .osc2("Sine", 3, 24, 0)
            .octave(1, 0)
            .levels(80, 30)
            .amp(0, 50, 30, 56, 0, 44)
            .filter(74, 0, 16, 20)
            .velocity(30, 20)
            .effects(fx(kStereoDelay, 20, ms(20, 250, ms(24, 375)))));
    add(V(s, "Celesta", kMallet, kClean | kBright | kPercussive)
            .osc("Vibes", 1)
            .osc2("Bell", 0, 12, 2)
            .levels(80, 36)
            .amp(0, 48, 30, 54, 0, 40)
            .filter(88, 0, 0, 20)
            .velocity(40, 0)
            .effects(fx(kEarly1, 25)));
    add(V(s, "Glockenspiel", kMallet, kBright | kHard | kPercussive)
            .osc("Bell", 4)
            .octave(1)
            .amp(0, 56, 30, 60, 0, 50)
            .filter(78, 0, 16, 20)
            .velocity(25, 20)
            .effects(fx(kEarly2, 25)));

    // Effect sounds.
    add(V(s, "Noise Sweep", kEffect, kSynthetic | kMoving | kAmbient)
            .osc("Noise")
            .amp(30, 50, 70, 50, 60, 60)
            .filter(30, 0, 50, 0)
            .filterEg(50, 99, 70, 0, 60, -20, 60)
            .mg(1, 4, 12, 50)
            .velocity(10, 0)
            .effects(fx(kFlanger, 40), dual(kDualDelay, 30, 30)));
    // The filter MG runs at 6 and the amplifier MG at 8, so the two drift against each other and
    // the gusts take long to repeat. Velocity is off, since a wind should not depend on the
    // strike.
    add(V(s, "Wind", kEffect, kAmbient | kSoft | kMoving)
            .osc("Noise", 1)
            .amp(40, 50, 80, 50, 76, 70)
            .filter(72, 0, 10, 0)
            .mg(1, 4, 6, 40)
            .mg(2, 4, 8, 20)
            .velocity(0, 0)
            .effects(fx(kPhaser2, 40), fx(kCathedral, 30)));
    // A vibrato without delay at intensity 60 is the effect itself here; the other programs go no
    // higher than 14.
    add(V(s, "Sci-Fi", kEffect, kSynthetic | kDirty | kMoving)
            .osc("DigiWave", 2)
            .amp(0, 40, 90, 40, 86, 40)
            .filter(70, 0, 20, 30)
            .velocity(20, 10)
            .vibrato(30, 0, 60, 4)
            .effects(fx(kDistortion, 25), fx(kFlanger, 40)));
    // The pad drops an octave and the DigiWave enters with a delay of 30, a fifth above its normal
    // pitch. A release of 80 lets the sound go on long after the keys.
    add(V(s, "Drone", kEffect | kPad, kDark | kAmbient | kSustained)
            .osc("Warm Pad", 3)
            .octave(-1)
            .osc2("DigiWave", 3, 7, 10, 30)
            .levels(80, 50)
            .amp(70, 40, 92, 40, 90, 80)
            .filter(46, 0, 20, 10)
            .mg(1, 4, 4, 40)
            .velocity(0, 0)
            .effects(fx(kComb, 30), fx(kCathedral, 44)));
    // An interval of 19 semitones is an octave and a fifth. The 450 ms delay is stored as 194 and
    // 1.
    add(V(s, "Digi Bells", kEffect | kMallet, kSynthetic | kBright | kMoving)
            .osc("DigiWave", 0)
            .osc2("Bell", 4, 19, 6)
            .levels(70, 50)
            .amp(0, 50, 40, 60, 0, 56)
            .filter(84, 0, 10, 20)
            .velocity(35, 10)
            .effects(dual(kDelayChorus, 30, 40, ms(20, 450))));

    // Drum programs on the slot's other kits.
    add(V(s, "Room Drums", kDrums, kAcoustic | kRhythmic | kAmbient)
            .kit(1, 1)
            .drumEffects(fx(kEarly3, 30), fx(kLargeRoom, 24)));
    add(V(s, "Power Drums", kDrums, kHard | kRhythmic | kDirty)
            .kit(2, 0)
            .drumEffects(fx(kComb, 20), fx(kStage, 26)));
    add(V(s, "Dance Drums", kDrums, kElectric | kRhythmic | kHard)
            .kit(3, 1)
            .drumEffects(fx(kEq, 100, {{27, 4}, {26, 3}}), fx(kFlanger2, 20)));
    // 74 programs so far, numbers 0 to 73. The card form holds no more than these, so a program
    // that it cannot express must be added below this line.
    cardPrograms = int(list.size());

    // The full-format bank also plays its other four kits, and its programs may carry the
    // compressor, which the card form has no place for.
    add(V(s, "Jazz Drums", kDrums, kAcoustic | kSoft | kRhythmic)
            .kit(4, 0)
            .drumEffects(fx(kCompressor, 100, {{21, 30}}), fx(kSmallRoom, 24)));
    // fx() gives a dual type the same level for both halves, here 20 each.
    add(V(s, "Electro Drums", kDrums, kElectric | kSynthetic | kRhythmic)
            .kit(5, 1)
            .drumEffects(fx(kDistortion, 20), fx(kDelayHall, 20)));
    add(V(s, "Deep Drums", kDrums, kDark | kRhythmic | kHard)
            .kit(6, 0)
            .drumEffects(fx(kCompressor, 100), fx(kWarmHall, 20)));
    add(V(s, "Tight Drums", kDrums, kBright | kRhythmic | kClean)
            .kit(7, 1)
            .drumEffects(fx(kEq, 100, {{26, 5}}), fx(kEarly2, 20)));
    // 78 programs in all, which still fits the single byte that a combination's part has for the
    // program number.
    return list;
}

// Where each kind of drum sits on the General MIDI map: (key, category, tune).
struct KeyRole {
    // category uses the numbering of Sounds::drumCategory(), and tune is added to the style's own
    // tune before it goes into the kit key.
    int key, category, tune;
};

// Covers keys 35..81. The tunes tell apart keys that may end up on the same sound: the six at 41,
// 43, 45, 47, 48 and 50, all of category 6, climb from -40 to 35 in steps of 15.
constexpr KeyRole kGmMap[] = {
    {35, 0, -10}, {36, 0, 0},   {37, 2, 0},    {38, 1, 0},   {39, 3, 0},    {40, 1, 10},  {41, 6, -40},
    {42, 4, 0},   {43, 6, -25}, {44, 4, -10},  {45, 6, -10}, {46, 5, 0},    {47, 6, 5},   {48, 6, 20},
    {49, 7, 0},   {50, 6, 35},  {51, 7, 20},   {52, 7, -20}, {53, 7, 30},   {54, 9, 0},   {55, 7, 10},
    {56, 10, 0},  {57, 7, -10}, {58, 12, 0},   {59, 7, 25},  {60, 8, 20},   {61, 8, 0},   {62, 8, 30},
    {63, 8, 10},  {64, 8, -10}, {65, 8, 15},   {66, 8, -5},  {67, 10, 20},  {68, 10, 5},  {69, 9, 10},
    {70, 9, 0},   {71, 12, 20}, {72, 12, 0},   {73, 11, 10}, {74, 11, -10}, {75, 11, 30}, {76, 11, 15},
    {77, 11, 0},  {78, 12, 10}, {79, 12, -10}, {80, 10, 30}, {81, 10, 15},
};

// How a kit style plays the map: which sounds of a kind it takes, tuning, decay, filter,
// level of the cymbals and the pan spread.
struct KitStyle {
    const char* name;
    uint16_t category, character;
    // pick moves the choice within each category, cymbals is the level of category 7 alone, and
    // spread is the pan step, taken up to three times to either side.
    int pick, tune, decay, cutoff, resonance, cymbals, spread;
};

// pick runs 0..7, one value per style. makeKit() counts on that when it moves on by 8 for the next
// variation.
constexpr KitStyle kStyles[kKitStyles] = {
    {"Standard Kit", kDrums, kAcoustic | kRhythmic, 0, 0, 0, 0, 0, -10, 6},
    {"Room Kit", kDrums, kAcoustic | kAmbient, 1, -6, 20, -10, 0, -14, 8},
    {"Power Kit", kDrums, kHard | kDirty, 2, -12, 10, 0, 10, -6, 5},
    {"Dance Kit", kDrums, kElectric | kHard, 3, 8, -20, 10, 20, -18, 4},
    {"Jazz Kit", kDrums, kAcoustic | kSoft, 4, 10, -10, -25, 0, -4, 9},
    {"Electro Kit", kDrums, kElectric | kSynthetic, 5, 16, -30, 20, 30, -20, 3},
    {"Deep Kit", kDrums, kDark | kHard, 6, -24, 30, -30, 0, -12, 6},
    {"Tight Kit", kDrums, kBright | kClean, 7, 4, -40, 15, 0, -16, 7},
};

} // namespace

PROG basicProgram(const std::string& name) {
    // A copy of the complete initial record, so fields that no setter touches still hold usable
    // values.
    PROG p = CQ9InitRecords::sm_mInitTgProgParam;
    setName(p.name, name);
    p.bendRange = 2;
    p.mcPitchMgIntensity = 2; // about 30 cents of vibrato at full wheel
    for (auto& mg : p.mg) {
        mg.shape = 0x60 | 4; // sine on both oscillators, intensity 0 until a sound sets it
        mg.frequency = 50;
    }
    // MG 0 is the vibrato and runs a little faster than the 50 given to the filter and amplifier
    // MGs.
    p.mg[0].frequency = 58;
    for (auto& osc : p.osc) {
        osc.pitch.decayTime = 49;
        // 60 is middle C, the key at which tracking changes nothing; it acts on the keys to either
        // side.
        osc.vdf.keyTrackCentre = osc.vda.keyTrackCentre = 60;
        osc.vdf.releaseTime = 30;
        osc.vda.velocitySensitivity = 30;
        // Higher keys shorten every segment; harder notes open the attack faster.
        osc.vdfKeyTrackPolarity = osc.vdaKeyTrackPolarity = 0x0F;
        osc.vdfVelocityPolarity = osc.vdaVelocityPolarity = 0x01;
    }
    // Two empty slots overwrite whatever types, parameters and switches the initial record brings
    // along.
    setEffects(p.ifx, {}, {}, 0);
    return p;
}

DRUMKIT makeKit(const Sounds& sounds, int slot, int styleIndex, int variation) {
    const KitStyle& style = kStyles[styleIndex % kKitStyles];
    DRUMKIT kit{};
    const int bank = Sounds::drumBank(slot);
    const int count = Sounds::drumCount(bank);
    const std::string name = slot == 0 && styleIndex == 0 && variation == 0 ? "GM Kit" : style.name;
    // A later kit of the style takes its number, dropping " Kit" where the name would not
    // fit the 12 characters shown.
    std::string shown = name;
    if (variation > 0) {
        // "Standard Kit" with " 2" would be 14 characters, so it loses " Kit" and becomes
        // "Standard 2", while "Room Kit 2" fits as it is.
        const std::string number = " " + std::to_string(variation + 1);
        if (shown.size() + number.size() > 12 && shown.ends_with(" Kit"))
            shown.resize(shown.size() - 4);
        // Room for the number is set aside first, so a cut shortens the name and leaves the number
        // whole.
        shown = shown.substr(0, 12 - number.size()) + number;
    }
    setName(kit.name, shown);
    kit.category[0] = uint8_t(style.category), kit.category[1] = uint8_t(style.category >> 8);
    std::map<int, std::vector<int>> byCategory;
    // Numbers start at 1, as 0 is the unassigned entry. They go in ascending, which fixes the
    // order in which pick counts through a category.
    for (int n = 1; n <= count; ++n)
        byCategory[sounds.drumCategory(bank, n)].push_back(n);
    // Keys outside the map keep these values, with bank and number at 0.
    for (int k = 0; k < 128; ++k) {
        DRUMKIT_KEY& e = kit.keys[k];
        e = {};
        e.key = uint8_t(k);
        e.noteFlags = 2;
        e.pan = 50;
    }
    // 8 is the number of styles, so kits begin at different sounds: pick 3 becomes 11 in the
    // second variation. They meet again only where a category's list is short enough to wrap.
    const int pick = style.pick + 8 * variation;
    // Counts the keys already served in each category, so that neighbours take different sounds.
    // With pick 3 and five sounds in category 0, key 35 gets the fourth and key 36 the fifth.
    std::map<int, int> used;
    for (const KeyRole& role : kGmMap) {
        const auto it = byCategory.find(role.category);
        const std::vector<int>* list = it != byCategory.end() ? &it->second : nullptr;
        // Stands in when the bank has nothing of the wanted category, so the key still has a
        // sound. The result lies in 1..count: key 56 with pick 0 and 40 sounds gives 1 + 16 = 17.
        int number = 1 + (role.key + pick) % count;
        if (list)
            number = (*list)[size_t(used[role.category]++ + pick) % list->size()];
        DRUMKIT_KEY& e = kit.keys[role.key];
        e.bank = uint8_t(bank);
        e.numberHi = uint8_t(number >> 8), e.numberLo = uint8_t(number & 0xFF);
        // With the present tables the sum lies between -64 and 51, so the clamp only guards new
        // rows against overflowing the signed byte.
        e.tune = int8_t(std::clamp(role.tune + style.tune, -120, 120));
        e.decay = int8_t(style.decay);
        e.cutoff = int8_t(style.cutoff), e.resonance = int8_t(style.resonance);
        // Cymbals take the style's own level, lower than the rest in all eight styles; the other
        // drums stay at 0.
        e.level = int8_t(role.category == 7 ? style.cymbals : 0);
        // key % 7 - 3 runs from -3 to 3. With spread 6, key 36 lands at 50 - 12 = 38, key 38 in
        // the centre and key 42 at 32.
        e.pan = uint8_t(std::clamp(50 + (role.key % 7 - 3) * style.spread, 0, 100));
        // Exclusive groups: the hats cut each other off, and so do the two whistles and
        // the two cuicas.
        const bool hat = role.category == 4 || role.category == 5;
        e.sampleGroup = uint8_t(hat                                  ? 1
                                : (role.key == 71 || role.key == 72) ? 2
                                : (role.key == 78 || role.key == 79) ? 3
                                                                     : 0);
    }
    return kit;
}

namespace {

// A part of a combination: program number, key and velocity windows, level, pan,
// transpose, and the master pair it is sent to (1 A, 2 B).
struct Part {
    // An index into the program list, found by name in combinationDefs().
    int program;
    // The definitions fill these by position, so their order is fixed and a later field needs all
    // those before it. The 2 that ends the Dark Choir part of Organ&Choir is its bus, after level
    // 60, pan 50, transpose 0 and detune 0.
    int low = 0, high = 127, velLow = 1, velHigh = 127, level = 90, pan = 50, transpose = 0, detune = 0,
        bus = 1;
};

struct CombiDef {
    const char* name;
    uint16_t category, character;
    // authoredSounds() takes the first eight and ignores any beyond them.
    std::vector<Part> parts;
    Fx first, second;
    int routing; // master section: 0 parallel, 1 series
};

// The windows of a split have to meet without a gap or overlap: Bass/Piano uses keys 0..54 and
// 55..127, Piano VelSw velocities 1..90 and 91..127. Stacked parts add up, so their levels drop as
// their number grows, from 90 and 62 in Piano&Strngs to between 40 and 62 for the eight parts of
// Orchestra.
std::vector<CombiDef> combinationDefs(const std::map<std::string, int>& n) {
    // at() throws std::out_of_range for a name that is not in the list, so a program renamed there
    // has to be renamed here as well.
    auto P = [&](const char* name) { return n.at(name); };
    return {
        // Layers.
        {"Piano&Strngs",
         kKeys | kStrings,
         kLayered | kAcoustic,
         {{P("Grand Piano"), 0, 127, 1, 127, 90}, {P("Slow Strings"), 0, 127, 1, 127, 62}},
         fx(kChorus2, 20),
         fx(kHall, 26),
         1},
        {"EPiano&Pad",
         kKeys | kPad,
         kLayered | kElectric,
         {{P("Tine EPiano"), 0, 127, 1, 127, 88}, {P("Warm Pad"), 0, 127, 1, 127, 60}},
         fx(kChorus, 25),
         fx(kWarmHall, 28),
         1},
        {"Glass Piano",
         kKeys | kPad,
         kLayered | kBright,
         {{P("Bright Piano"), 0, 127, 1, 127, 88}, {P("Glass Pad"), 0, 127, 1, 127, 56, 50, 12}},
         fx(kEarly1, 20),
         fx(kCathedral, 30),
         1},
        {"Brass&Strngs",
         kBrass | kStrings,
         kLayered | kWide,
         {{P("Brass Sect"), 0, 127, 1, 127, 84}, {P("Strings"), 0, 127, 1, 127, 70}},
         fx(kEq, 100),
         fx(kStage, 26),
         1},
        {"Choir&Strngs",
         kChoir | kStrings,
         kLayered | kAmbient,
         {{P("Choir Aahs"), 0, 127, 1, 127, 80}, {P("Octave Strngs"), 0, 127, 1, 127, 66, 50}},
         fx(kHall, 30),
         fx(kEnsemble, 25),
         0},
        {"Organ&Choir",
         kOrgan | kChoir,
         kLayered | kSustained,
         {{P("Church Organ"), 0, 127, 1, 127, 84}, {P("Dark Choir"), 0, 127, 1, 127, 60, 50, 0, 0, 2}},
         fx(kCathedral, 30),
         fx(kChorus2, 30),
         0},
        {"Bell Pad",
         kMallet | kPad,
         kLayered | kAmbient,
         {{P("Tubular Bell"), 0, 127, 1, 127, 80}, {P("Dark Pad"), 0, 127, 1, 127, 66}},
         fx(kCrossDelay, 20),
         fx(kWarmHall, 30),
         1},
        {"Lead Stack",
         kLead,
         kLayered | kHard,
         {{P("Saw Lead"), 0, 127, 1, 127, 70},
          {P("Square Lead"), 0, 127, 1, 127, 60, 50, 12},
          {P("Fat Lead"), 0, 127, 1, 127, 56, 50, -12}},
         fx(kFlanger2, 20),
         dual(kDelayHall, 25, 25),
         1},
        // Splits.
        {"Bass/Piano",
         kBass | kKeys,
         kAcoustic,
         {{P("Finger Bass"), 0, 54, 1, 127, 92}, {P("Grand Piano"), 55, 127, 1, 127, 88}},
         fx(kSmallRoom, 22),
         fx(kHall, 20),
         1},
        {"Fretless/EP",
         kBass | kKeys,
         kElectric | kSoft,
         {{P("Fretless"), 0, 52, 1, 127, 90}, {P("E.Piano"), 53, 127, 1, 127, 88}},
         fx(kChorus, 25),
         fx(kLargeRoom, 24),
         1},
        {"Bass/Organ",
         kBass | kOrgan,
         kElectric | kHard,
         {{P("Pick Bass"), 0, 47, 1, 127, 92}, {P("Rock Organ"), 48, 127, 1, 127, 84}},
         fx(kOverdrive, 20),
         fx(kStage, 20),
         1},
        {"Synth Split",
         kBass | kLead,
         kSynthetic | kHard,
         {{P("Synth Bass"), 0, 59, 1, 127, 90}, {P("Sync Lead"), 60, 127, 1, 127, 78}},
         fx(kStereoDelay, 20),
         fx(kHall, 22),
         1},
        {"Cello/Flute",
         kStrings | kWind,
         kAcoustic | kSoft,
         {{P("Solo Cello"), 0, 59, 1, 127, 90}, {P("Flute Lead"), 60, 127, 1, 127, 86}},
         fx(kWarmHall, 28),
         fx(kEarly2, 20),
         0},
        {"Strngs/Brass",
         kStrings | kBrass,
         kAcoustic | kWide,
         {{P("Slow Strings"), 0, 64, 1, 127, 84}, {P("Brass Sect"), 65, 127, 1, 127, 84}},
         fx(kEnsemble, 20),
         fx(kHall, 28),
         1},
        // Velocity switches.
        {"Piano VelSw",
         kKeys,
         kAcoustic | kHard,
         {{P("Soft Piano"), 0, 127, 1, 90, 92}, {P("Bright Piano"), 0, 127, 91, 127, 88}},
         fx(kEq, 100),
         fx(kHall, 22),
         1},
        {"EPiano Bark",
         kKeys,
         kElectric | kDirty,
         {{P("Dyno EPiano"), 0, 127, 1, 95, 90}, {P("Wurly Keys"), 0, 127, 96, 127, 88}},
         fx(kPhaser2, 20),
         fx(kSmallRoom, 22),
         1},
        {"Bass VelSw",
         kBass,
         kElectric | kHard,
         {{P("Finger Bass"), 0, 127, 1, 100, 92}, {P("Pick Bass"), 0, 127, 101, 127, 90}},
         fx(kCompressor, 100),
         fx(kEarly3, 15),
         1},
        {"Strngs VelSw",
         kStrings,
         kAcoustic | kPercussive,
         {{P("Slow Strings"), 0, 127, 1, 84, 86}, {P("Pizzicato"), 0, 127, 85, 127, 90}},
         fx(kHall, 28),
         fx(kChorus, 20),
         0},
        {"Brass Swell",
         kBrass,
         kAcoustic | kSoft,
         {{P("Soft Horns"), 0, 127, 1, 88, 88}, {P("Brass Fall"), 0, 127, 89, 127, 86}},
         fx(kLargeRoom, 26),
         fx(kComb, 20),
         0},
        // Drum parts under bass and keys.
        {"Groove Split",
         kDrums | kBass | kKeys,
         kRhythmic | kAcoustic,
         {{P("GM Drums"), 0, 47, 1, 127, 90},
          {P("Finger Bass"), 48, 59, 1, 127, 88},
          {P("E.Piano"), 60, 127, 1, 127, 84}},
         fx(kSmallRoom, 20),
         fx(kChorus2, 15),
         1},
        {"Dance Split",
         kDrums | kBass | kPad,
         kRhythmic | kSynthetic,
         {{P("Dance Drums"), 0, 47, 1, 127, 90},
          {P("Acid Bass"), 48, 59, 1, 127, 84},
          {P("Sweep Pad"), 60, 127, 1, 127, 78}},
         fx(kDelayRoom, 20),
         fx(kHall, 18),
         1},
        {"Rock Split",
         kDrums | kBass | kOrgan,
         kRhythmic | kHard,
         {{P("Power Drums"), 0, 47, 1, 127, 90},
          {P("Pick Bass"), 48, 59, 1, 127, 88},
          {P("Rock Organ"), 60, 127, 1, 127, 80}},
         fx(kStage, 20),
         fx(kDistortion, 15),
         1},
        {"Jazz Split",
         kDrums | kBass | kOrgan,
         kRhythmic | kSoft,
         {{P("Room Drums"), 0, 47, 1, 127, 88},
          {P("Upright Bass"), 48, 59, 1, 127, 90},
          {P("Jazz Organ"), 60, 127, 1, 127, 82}},
         fx(kLargeRoom, 22),
         fx(kRotary, 30),
         1},
        // Eight-part ensembles.
        {"Orchestra",
         kStrings | kBrass | kWind,
         kAcoustic | kWide | kLayered,
         {{P("Slow Strings"), 0, 127, 1, 127, 62, 40},
          {P("Octave Strngs"), 48, 127, 1, 127, 50, 60},
          {P("Solo Cello"), 0, 52, 1, 127, 60, 44},
          {P("Soft Horns"), 36, 84, 1, 127, 50, 56},
          {P("Brass Sect"), 0, 127, 100, 127, 48, 60},
          {P("Flute Lead"), 72, 127, 1, 127, 48, 64, 12},
          {P("Choir Aahs"), 40, 96, 1, 127, 46, 50},
          {P("Tubular Bell"), 84, 127, 1, 127, 40, 70}},
         fx(kEarly3, 15),
         fx(kHall, 30),
         1},
        {"Big Band",
         kBrass | kKeys | kDrums,
         kAcoustic | kRhythmic | kLayered,
         {{P("Room Drums"), 0, 40, 1, 127, 70, 50},
          {P("Upright Bass"), 41, 54, 1, 127, 70, 46},
          {P("Grand Piano"), 55, 127, 1, 127, 58, 58},
          {P("Brass Sect"), 60, 127, 1, 127, 52, 40},
          {P("Soft Horns"), 55, 84, 1, 127, 46, 64},
          {P("Jazz Organ"), 55, 127, 1, 127, 36, 50},
          {P("Vibraphone"), 72, 127, 1, 127, 40, 70},
          {P("Brass Fall"), 60, 127, 110, 127, 40, 30}},
         fx(kLargeRoom, 18),
         fx(kEq, 100),
         1},
        {"Cinema Pad",
         kPad | kChoir | kStrings,
         kAmbient | kWide | kLayered,
         {{P("Warm Pad"), 0, 127, 1, 127, 56, 30},
          {P("Dark Pad"), 0, 127, 1, 127, 50, 70},
          {P("Voices Pad"), 0, 127, 1, 127, 48, 40},
          {P("Slow Strings"), 0, 127, 1, 127, 44, 60},
          {P("Glass Pad"), 60, 127, 1, 127, 40, 50, 12},
          {P("Drone"), 0, 60, 1, 127, 40, 50},
          {P("Choir Ooh"), 48, 96, 1, 127, 40, 46},
          {P("Noise Pad"), 0, 127, 1, 127, 30, 54}},
         fx(kChorus2, 25),
         fx(kCathedral, 30),
         1},
        {"Synth Stack",
         kLead | kBass | kPad,
         kSynthetic | kLayered | kHard,
         {{P("Synth Bass"), 0, 47, 1, 127, 70, 50},
          {P("Sub Bass"), 0, 47, 1, 127, 56, 50},
          {P("Saw Lead"), 60, 127, 1, 127, 46, 36},
          {P("Square Lead"), 60, 127, 1, 127, 42, 64, 12},
          {P("Sync Lead"), 72, 127, 100, 127, 40, 50},
          {P("Sweep Pad"), 48, 127, 1, 127, 44, 50},
          {P("Digi Keys"), 48, 84, 1, 127, 40, 58},
          {P("Synth Brass"), 48, 96, 1, 127, 40, 42}},
         fx(kFlanger, 20),
         fx(kDelayHall, 22, ms(20, 375)),
         1},
        {"World Ens",
         kPlucked | kMallet | kWind,
         kAcoustic | kPercussive | kLayered,
         {{P("Harp"), 0, 127, 1, 127, 54, 40},
          {P("Koto"), 48, 96, 1, 127, 48, 60},
          {P("Pan Flute"), 60, 127, 1, 127, 50, 50},
          {P("Marimba"), 36, 84, 1, 127, 50, 44},
          {P("Vibraphone"), 60, 127, 1, 127, 40, 58},
          {P("Upright Bass"), 0, 47, 1, 127, 60, 50},
          {P("Music Box"), 84, 127, 1, 127, 36, 66},
          {P("Wind"), 0, 127, 1, 127, 30, 50}},
         fx(kEarly2, 20),
         fx(kWarmHall, 26),
         1},
        // More layers.
        {"Mallet Layer",
         kMallet,
         kPercussive | kClean | kLayered,
         {{P("Marimba"), 0, 127, 1, 127, 80},
          {P("Vibraphone"), 0, 127, 1, 127, 66, 40},
          {P("Celesta"), 0, 127, 1, 127, 54, 60, 12}},
         fx(kLargeRoom, 24),
         fx(kTremolo, 20),
         0},
        {"Harp&Choir",
         kPlucked | kChoir,
         kAmbient | kSoft,
         {{P("Harp"), 0, 127, 1, 127, 86}, {P("Choir Ooh"), 0, 127, 1, 127, 56, 50, 0, 0, 2}},
         fx(kHall, 30),
         fx(kDelayChorus, 20),
         0},
        {"Clav&Brass",
         kKeys | kBrass,
         kRhythmic | kHard,
         {{P("Clavinet"), 0, 127, 1, 127, 86}, {P("Synth Brass"), 0, 127, 1, 127, 60}},
         fx(kPhaser, 20),
         fx(kStage, 20),
         1},
        {"Pluck Echo",
         kPlucked | kMallet,
         kRhythmic | kBright,
         {{P("Synth Pluck"), 0, 127, 1, 127, 84}, {P("Music Box"), 0, 127, 1, 127, 50, 50, 12}},
         fx(kDualDelay, 25, ms(20, 375, ms(24, 500))),
         fx(kHall, 18),
         1},
        {"Space Bells",
         kEffect | kMallet,
         kAmbient | kMoving,
         {{P("Digi Bells"), 0, 127, 1, 127, 80}, {P("Drone"), 0, 127, 1, 127, 60}},
         fx(kDelayFlanger, 20),
         fx(kCathedral, 30),
         1},
        {"Organ/Flute",
         kOrgan | kWind,
         kAcoustic | kSustained,
         {{P("Church Organ"), 0, 59, 1, 127, 86}, {P("Pan Flute"), 60, 127, 1, 127, 84}},
         fx(kDelayPhaser, 20),
         fx(kWarmHall, 26),
         1},
        {"Tremolo Keys",
         kKeys | kStrings,
         kMoving | kElectric,
         {{P("Tine EPiano"), 0, 127, 1, 127, 84}, {P("Tremolo Strs"), 0, 127, 1, 127, 56}},
         fx(kDelayTremolo, 20),
         fx(kSmallRoom, 20),
         1},
        {"Big Unison",
         kBass | kLead,
         kSynthetic | kHard | kLayered,
         {{P("Sub Bass"), 0, 127, 1, 127, 70, 50, -12}, {P("Fat Lead"), 0, 127, 1, 127, 66}},
         fx(kDelayReverb, 20),
         fx(kOverdrive, 15),
         1},
    };
}

} // namespace

// The order of the steps matters: the programs come first, then their trim, then the lookup by
// name and the combinations, which embed programs at their final levels.
AuthoredSounds authoredSounds(const Sounds& sounds) {
    AuthoredSounds out;
    out.programs = makePrograms(sounds, out.cardPrograms);
    // Each program's oscillator levels take its trim, calibrated on the reference phrase
    // (in card form); a full record whose filter resonates, which the card form's does not,
    // is that much louder again.
    constexpr double kResonantFilterDb = 5.5;
    for (PROG& p : out.programs) {
        // The trim is found by program name, so a renamed program needs its entry in the level
        // table renamed too. At most 13 characters are read, and no terminator is needed within
        // them.
        const double trim = velmar::sorvik::tools::levelTrim(zoltryProgramLevels(),
                                                             std::string(p.name, ::strnlen(p.name, 13)));
        // Bit 7 clear means that filter() was given a resonance. The second oscillator counts for
        // a double program alone, since in a single one it is silent.
        const bool resonant =
            !(p.osc[0].vdf.resonance & 0x80) || (p.oscMode == 1 && !(p.osc[1].vdf.resonance & 0x80));
        // Has to come before the loop below overwrites the levels, because both forms are scaled
        // from the authored values.
        out.cardLevels.push_back(
            {scaledLevel(p.osc[0].vda.level, trim), scaledLevel(p.osc[1].vda.level, trim)});
        // Saw Lead, with resonance 28, gets its trim plus 5.5 here, while Strings, with 0x80
        // stored, gets the bare trim.
        const double full = trim + (resonant ? kResonantFilterDb : 0.0);
        for (auto& o : p.osc)
            o.vda.level = scaledLevel(o.vda.level, full);
    }
    std::map<std::string, int> numbers;
    // Were two programs to share a name, the later number would win and the combinations could not
    // reach the earlier one.
    for (size_t k = 0; k < out.programs.size(); ++k)
        numbers[std::string(out.programs[k].name, ::strnlen(out.programs[k].name, 13))] = int(k);
    for (const CombiDef& def : combinationDefs(numbers)) {
        COMBI c{};
        setName(c.name, def.name);
        c.category[0] = uint8_t(def.category), c.category[1] = uint8_t(def.category >> 8);
        c.character[0] = uint8_t(def.character), c.character[1] = uint8_t(def.character >> 8);
        // The insert writer serves the master section too; a routing of 1 sets bit 0x10 for
        // series.
        setEffects(c.mfx.slots, def.first, def.second, def.routing);
        c.mfx.bus[0] = c.mfx.bus[1] = 1;
        c.mfx.level[0] = c.mfx.level[1] = 99;
        // All eight parts get initial values first, so a combination of two leaves the other six
        // timbres and programs in a defined state.
        for (int p = 0; p < 8; ++p) {
            TIMBRE& t = c.timbre[p];
            t = CQ9InitRecords::sm_mInitCombiTimbreParam;
            c.prog[p] = CQ9InitRecords::sm_mInitTgProgParam;
        }
        for (size_t k = 0; k < def.parts.size() && k < 8; ++k) {
            const Part& part = def.parts[k];
            TIMBRE& t = c.timbre[k];
            const PROG& program = out.programs[size_t(part.program)];
            // The number is the program's place in the list, so the combinations count on that
            // list being stored as bank 0 in the same order.
            t.programBank = 0, t.programNumber = uint8_t(part.program);
            t.level = clamp99(part.level), t.pan = uint8_t(part.pan);
            t.transpose = int8_t(part.transpose), t.detune = int8_t(part.detune);
            t.keyBottom = uint8_t(part.low), t.keyTop = uint8_t(part.high);
            t.velocityBottom = uint8_t(part.velLow), t.velocityTop = uint8_t(part.velHigh);
            // Every part hears program change, damper, after touch and controllers.
            t.midiFilter = 0x0F;
            t.channel = 0;
            t.busAB = uint8_t(part.bus), t.busCD = 1;
            // A program with both insert slots empty leaves the part's insert switch off.
            t.ifxSwitch = program.ifx.type[0] || program.ifx.type[1] ? 1 : 0;
            // The whole program travels inside the combination as a copy, so later changes to
            // out.programs would not reach it.
            c.prog[k] = program;
        }
        out.combinations.push_back(c);
    }
    return out;
}

} // namespace zoltry_data
