/*
 * Turns a compact table of program specs into preset programs for a six-pad instrument, each a
 * list of sample paths plus one value per row of a macro table. A spec is expanded by fromSpec
 * into a plan in musical units, with padFor choosing the defaults of each pad from its sample
 * path, and convert then writes the plan into table rows. The Init program skips the spec stage
 * and fills its plan directly. Sample paths carry meaning here: the folder tells a one-shot from a
 * loop, and the digits that open the file name give the tempo.
 */
#include "TolvarFactoryPrograms.h"

#include <array>
#include <string>

#include "TolvarAUv3/TolvarParameterTable.h"
#include "TolvarAUv3/TolvarPlugin.h"
#include "TolvarFactorySamples.h"
#include "TolvarMacroTable.h"

namespace tolvar_resources {

namespace {

namespace pad = velmar::tarnvex::pad;
namespace fx = velmar::sorvik::tools::pad;
using velmar::sorvik::plugin::tolvar::TolvarPlugin;

// Lo-fi types and routings by index.
enum Lofi { kBypass, kDigital1, kDigital2, kTape1, kTape2, kTape3, kWarm1, kWarm2 };
// The position of each name is the number written to the routing row, just as Lofi's order is for
// the lo-fi row, so inserting or reordering entries changes what every spec below selects.
enum Routing { kDry, kLofi, kEffect, kLofiEffect };

// The output level the programs are written at (about -9.6 dB): six pads near full level
// sum far above the reference loudness, and this leaves the balance of the pads on the
// part of the level curve that moves 0.1 dB a step (below Level 50 a step is 1 dB, where
// the balance cannot settle), with room above for volume and expression.
constexpr int kProgramOutput = 60;

// One pad in its own units.
struct PadPlan {
    // Path of the wave inside the sample set. An empty path is allowed: convert then adds no
    // sample entry for the pad, and its tempo falls back to 120.
    std::string sample;
    bool sync = true, oneshot = false, loop = true, snap = true, reverse = false, effect = false;
    // convert divides both by 127 before they reach the table, so the defaults 1 and 11 go in as
    // about 0.008 and 0.087.
    int attack = 1, release = 11; // envelope table indices
    float start = 0.0f, length = 1.0f, loopStart = 0.0f, fade = 0.1f;
    int level = 150, pan = 0, pitch = 0;
};

// A whole program before scaling: the six pads and the settings they share. Both the spec path and
// the Init path end in this form, so convert needs to know only one layout. The defaults matter on
// their own, because Init keeps those of every shared setting.
struct ProgramPlan {
    std::string name;
    std::array<PadPlan, pad::kPads> pads;
    int lofi = kBypass, routing = kDry, effectType = fx::kBypass;
    float edit1 = 0.5f, edit2 = 0.5f;
    int output = kProgramOutput;
};

// What a program spec asks of its pads, by bit masks over the six pads.
struct Spec {
    // The table fills these fields by position, so their order is part of every entry. An entry
    // may stop early and take the defaults for the rest, but to reach a late field it must spell
    // out those before it: a custom fade needs reverse, free, pitched and pitch written as zeros
    // first.
    const char* name;
    std::array<const char*, pad::kPads> samples;
    int lofi, routing, effectType;
    float edit1, edit2;
    // Bit i stands for pad i, so the rightmost binary digit is the first pad. In House Floor the
    // send mask 0b011000 has bits 3 and 4 set, which puts Chord Stabs and Clap Room on the bus and
    // leaves the other four pads off it.
    unsigned send = 0, reverse = 0, free = 0; // pads on the send bus, played backward, not synced
    unsigned pitched = 0;
    // One amount shared by the pads of the mask above. It does nothing while that mask is zero,
    // and two pads of one program cannot be shifted by different amounts.
    int pitch = 0;       // semitones of the pitched pads
    float fade = 0.1f;   // loop crossfade of every looped pad
    float loopStart = 0; // of every looped pad
    int output = kProgramOutput; // output level 0..127
};

// Fixed place of each pad in the stereo field by its slot, whatever sample it holds. The first and
// last pads stay centred and the four between form two mirrored pairs, so the offsets add up to
// zero.
constexpr int kPans[pad::kPads] = {0, -18, 18, -32, 32, 0};

// Gives a pad its starting settings from the sample path and slot alone. Both builders call it
// first and then override fields, so a change to these defaults reaches Init as well as the bank.
PadPlan padFor(const std::string& sample, int index) {
    PadPlan p;
    p.sample = sample;
    p.pan = kPans[index];
    // Searching backward from position 0 can match only at the very start, which makes this a
    // prefix test. "One-Shots/Zap.wav" passes, while a loop such as "Drums/092 Dusty Break.wav"
    // keeps the synced, looping defaults.
    if (sample.rfind("One-Shots/", 0) == 0) {
        // A one-shot plays whole once, at its own speed.
        p.sync = false;
        p.oneshot = true;
        p.loop = false;
        p.fade = 0.0f;
    }
    return p;
}

// Expands one spec into a plan. The masks are applied after padFor so that they refine its choice,
// and the order matters for the loop settings, which depend on the loop flag padFor has already
// settled.
ProgramPlan fromSpec(const Spec& spec) {
    ProgramPlan plan;
    plan.name = spec.name;
    for (int i = 0; i < pad::kPads; ++i) {
        PadPlan p = padFor(spec.samples[size_t(i)], i);
        // Unsigned one shifted by the pad index picks this pad's digit out of each mask: pad 2
        // gives 0b000100. Bits above the sixth are never looked at.
        const unsigned bit = 1u << i;
        p.effect = (spec.send & bit) != 0;
        p.reverse = (spec.reverse & bit) != 0;
        // The mask can only take sync away. A one-shot already has it off, so a clear bit must not
        // be read as a request to turn it on.
        if (spec.free & bit)
            p.sync = false;
        // Vox Shots shows the masks at work on one sample: its first three pads all hold Vox Ah,
        // the pitched mask 0b000010 lifts the second by 7 semitones, and the reverse mask 0b000100
        // turns the third around.
        if (spec.pitched & bit)
            p.pitch = spec.pitch;
        // One-shots skip this and keep the zero fade from padFor. In Hit Kit the first five pads
        // are one-shots, so the spec's default fade of 0.1 reaches only the sixth, the Dusty Break
        // loop.
        if (p.loop) {
            p.fade = spec.fade;
            p.loopStart = spec.loopStart;
        }
        plan.pads[size_t(i)] = p;
    }
    plan.lofi = spec.lofi;
    plan.routing = spec.routing;
    plan.effectType = spec.effectType;
    plan.edit1 = spec.edit1;
    plan.edit2 = spec.edit2;
    plan.output = spec.output;
    return plan;
}

// Writes a plan into the flat form: one float per table row, with sample paths kept in a separate
// list. The table must hold every row addressed here, at the index given by padRow or the plugin's
// parameter numbers, since the indexing is not checked.
PadProgram convert(const std::vector<MacroRow>& table, const ProgramPlan& plan) {
    PadProgram program;
    program.name = plan.name;
    // The values run parallel to the table, so entry n belongs to row n. Filling with zeros first
    // gives a defined value to rows that nothing below writes, including the wave rows, whose
    // content travels as a path in the samples list.
    program.values.assign(table.size(), 0.0f);
    // Callers pass the setting in the plan's units, and macroValue gets the row's own table entry
    // to turn it into the stored number. Booleans arrive as 1 or 0 through the implicit conversion
    // to float.
    auto set = [&](int row, float value) {
        program.values[size_t(row)] = macroValue(table[size_t(row)], value);
    };
    for (int i = 0; i < pad::kPads; ++i) {
        const PadPlan& p = plan.pads[size_t(i)];
        // Captures the pad index by value, so the settings below name only the parameter and
        // padRow finds the row that belongs to this pad.
        const auto row = [i](int n) { return padRow(i, n); };
        if (!p.sample.empty())
            program.samples.push_back({row(pad::kWave), p.sample});
        set(row(pad::kBpm), float(sampleTempo(p.sample)));
        set(row(pad::kBpmSync), p.sync);
        set(row(pad::kEgMode), p.oneshot);
        set(row(pad::kEgAttack), float(p.attack) / 127.0f);
        set(row(pad::kEgRelease), float(p.release) / 127.0f);
        set(row(pad::kStart), p.start);
        set(row(pad::kLength), p.length);
        set(row(pad::kLoopStart), p.loopStart);
        set(row(pad::kLoopOn), p.loop);
        set(row(pad::kSnapOn), p.snap);
        set(row(pad::kFade), p.fade);
        set(row(pad::kDirection), p.reverse);
        set(row(pad::kLevel), float(p.level));
        set(row(pad::kPan), float(p.pan));
        set(row(pad::kPitch), float(p.pitch));
        set(row(pad::kLofiOn), 0.0f); // read by nothing: left off
        set(row(pad::kEffectOn), p.effect);
    }
    set(TolvarPlugin::kEffectType, float(plan.effectType));
    // The two edits are stored exactly as the spec gives them and do not pass through macroValue,
    // unlike the effect type, lo-fi, routing and output rows around them.
    program.values[TolvarPlugin::kEffectEdit1] = plan.edit1;
    program.values[TolvarPlugin::kEffectEdit2] = plan.edit2;
    set(TolvarPlugin::kLofiType, float(plan.lofi));
    set(TolvarPlugin::kFxRouting, float(plan.routing));
    set(TolvarPlugin::kOutputLevel, float(plan.output));
    return program;
}

// Sample paths by their short names.
#define DRUMS(n) "Drums/" n ".wav"
// These macros join neighbouring string literals, so the argument has to be a literal: PERC("096
// Shaker Bed") becomes "Percussion/096 Shaker Bed.wav". The result must match a path built in
// TolvarFactorySamples.cpp to the letter, as both sides spell the names separately.
#define PERC(n) "Percussion/" n ".wav"
#define BASS(n) "Bass/" n ".wav"
#define KEYS(n) "Keys/" n ".wav"
#define SYNTH(n) "Synth/" n ".wav"
#define VOCAL(n) "Vocal/" n ".wav"
#define TEXT(n) "Textures/" n ".wav"
// The folder written here is the one padFor tests for. Renaming it in one place alone would make
// these hits loop and follow the host tempo.
#define SHOT(n) "One-Shots/" n ".wav"

// Digital 2's 8-bit truncation offsets the signal by half a step, so its programs send the
// chain through the effect slot's high pass at its lowest cutoff, which takes the offset out.
// Wide Pad Drift's slow pad swells past the level measure's quarter second: its output level
// sits lower.
const Spec kSpecs[] = {
    // Drums.
    {"Dusty Break Kit",
     {DRUMS("092 Dusty Break"), DRUMS("100 Lo-Fi Swing"), PERC("096 Shaker Bed"), SHOT("Kick Deep"),
      SHOT("Snare Crack"), SHOT("Hat Tight")},
     kTape1,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b000011},
    {"House Floor",
     {DRUMS("120 House Floor"), PERC("125 Bell Drive"), BASS("128 Acid Line"), KEYS("092 Chord Stabs"),
      SHOT("Clap Room"), SHOT("Hat Tight")},
     kDigital1,
     kLofiEffect,
     fx::kRoomReverb,
     0.4f,
     0.3f,
     0b011000},
    {"Techno Pulse",
     {DRUMS("128 Techno Pulse"), BASS("128 Acid Line"), SYNTH("128 Pluck Sequence"), PERC("125 Bell Drive"),
      SHOT("Zap"), SHOT("Kick Deep")},
     kDigital2,
     kEffect,
     fx::kBpmDelay,
     0.5f,
     0.4f,
     0b000100},
    {"Jungle Pressure",
     {DRUMS("174 Jungle Roll"), SYNTH("174 Reese Stab"), DRUMS("140 Breaks"), TEXT("070 Vinyl Air"),
      SHOT("Sub Drop"), SHOT("Snare Crack")},
     kTape2,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b001101},
    {"Slow Boom Tape",
     {DRUMS("070 Slow Boom"), BASS("085 Dub Bass"), KEYS("080 Dusty Keys"), VOCAL("075 Hum Line"),
      TEXT("080 Rain Drone"), SHOT("Vox Ah")},
     kTape3,
     kLofiEffect,
     fx::kHallReverb,
     0.5f,
     0.35f,
     0b111111},
    {"Breaks Backward",
     {DRUMS("140 Breaks"), DRUMS("092 Dusty Break"), DRUMS("128 Techno Pulse"), PERC("110 Conga Circle"),
      SHOT("Clap Room"), SHOT("Kick Deep")},
     kWarm1,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b000111,
     0b000111},
    // Percussion.
    {"Conga Circle",
     {PERC("110 Conga Circle"), PERC("096 Shaker Bed"), PERC("125 Bell Drive"), DRUMS("120 House Floor"),
      SHOT("Bell Hit"), SHOT("Clap Room")},
     kWarm2,
     kLofiEffect,
     fx::kAutoPan,
     0.3f,
     0.6f,
     0b000111},
    {"Shaker Bed Up",
     {PERC("096 Shaker Bed"), PERC("110 Conga Circle"), DRUMS("100 Lo-Fi Swing"), BASS("092 Round Bass"),
      SHOT("Hat Tight"), SHOT("Bell Hit")},
     kBypass,
     kEffect,
     fx::kShortDelay,
     0.4f,
     0.4f,
     0b000011,
     0,
     0,
     0b000011,
     5},
    {"Bell Drive",
     {PERC("125 Bell Drive"), DRUMS("128 Techno Pulse"), SYNTH("128 Pluck Sequence"), BASS("128 Acid Line"),
      SHOT("Bell Hit"), SHOT("Zap")},
     kDigital1,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b001001},
    // Bass.
    {"Round Bass",
     {BASS("092 Round Bass"), DRUMS("092 Dusty Break"), KEYS("092 Chord Stabs"), PERC("096 Shaker Bed"),
      SHOT("Bass Hit"), SHOT("Snare Crack")},
     kWarm1,
     kLofiEffect,
     fx::kChorusFlanger,
     0.3f,
     0.4f,
     0b000101},
    {"Acid Line Down",
     {BASS("128 Acid Line"), DRUMS("128 Techno Pulse"), SYNTH("120 Arp Cascade"), PERC("125 Bell Drive"),
      SHOT("Zap"), SHOT("Kick Deep")},
     kDigital2,
     kLofiEffect,
     fx::kHpf,
     0.0f,
     0.0f,
     0b000001,
     0,
     0,
     0b000001,
     -3},
    {"Sub Wobble",
     {BASS("140 Sub Wobble"), DRUMS("140 Breaks"), SYNTH("174 Reese Stab"), TEXT("100 Tape Hiss Pad"),
      SHOT("Sub Drop"), SHOT("Clap Room")},
     kTape1,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b000011},
    {"Dub Bass",
     {BASS("085 Dub Bass"), DRUMS("070 Slow Boom"), KEYS("080 Dusty Keys"), TEXT("080 Rain Drone"),
      SHOT("Bass Hit"), SHOT("Snare Crack")},
     kWarm2,
     kLofiEffect,
     fx::kBpmDelay,
     0.4f,
     0.5f,
     0b001110,
     0,
     0,
     0,
     0,
     0.25f},
    // Keys.
    {"Dusty Keys",
     {KEYS("080 Dusty Keys"), DRUMS("092 Dusty Break"), BASS("085 Dub Bass"), VOCAL("090 Ooh Choir"),
      SHOT("Chord Stab"), SHOT("Kick Deep")},
     kTape3,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b001111},
    {"Chord Stabs",
     {KEYS("092 Chord Stabs"), DRUMS("092 Dusty Break"), BASS("092 Round Bass"), PERC("096 Shaker Bed"),
      SHOT("Chord Stab"), SHOT("Brass Stab")},
     kTape2,
     kLofiEffect,
     fx::kRoomReverb,
     0.35f,
     0.35f,
     0b010001},
    {"Rhodes Walk",
     {KEYS("110 Rhodes Walk"), PERC("110 Conga Circle"), BASS("092 Round Bass"), VOCAL("090 Ooh Choir"),
      SHOT("Bell Hit"), SHOT("Vox Ah")},
     kBypass,
     kEffect,
     fx::kPhaser,
     0.3f,
     0.5f,
     0b000001,
     0,
     0,
     0b000100,
     7},
    {"Keys In Reverse",
     {KEYS("080 Dusty Keys"), KEYS("110 Rhodes Walk"), KEYS("092 Chord Stabs"), DRUMS("100 Lo-Fi Swing"),
      SHOT("Chord Stab"), SHOT("Bell Hit")},
     kWarm1,
     kLofiEffect,
     fx::kHallReverb,
     0.6f,
     0.4f,
     0b000111,
     0b000011},
    // Synth.
    {"Arp Cascade",
     {SYNTH("120 Arp Cascade"), DRUMS("120 House Floor"), SYNTH("100 Wide Pad"), BASS("128 Acid Line"),
      SHOT("Zap"), SHOT("Clap Room")},
     kDigital1,
     kEffect,
     fx::kBpmDelay,
     0.5f,
     0.45f,
     0b000001},
    {"Pluck Sequence",
     {SYNTH("128 Pluck Sequence"), DRUMS("128 Techno Pulse"), BASS("140 Sub Wobble"), PERC("125 Bell Drive"),
      SHOT("Bell Hit"), SHOT("Kick Deep")},
     kDigital2,
     kLofiEffect,
     fx::kHpf,
     0.0f,
     0.0f,
     0b000101,
     0,
     0,
     0b000001,
     12},
    {"Wide Pad Drift",
     {SYNTH("100 Wide Pad"), TEXT("100 Tape Hiss Pad"), VOCAL("090 Ooh Choir"), KEYS("080 Dusty Keys"),
      SHOT("Vox Ah"), SHOT("Sub Drop")},
     kWarm2,
     kLofiEffect,
     fx::kChorusFlanger,
     0.2f,
     0.7f,
     0b001111,
     0,
     0,
     0,
     0,
     0.5f,
     0.25f,
     84},
    {"Reese Roller",
     {SYNTH("174 Reese Stab"), DRUMS("174 Jungle Roll"), BASS("140 Sub Wobble"), TEXT("070 Vinyl Air"),
      SHOT("Sub Drop"), SHOT("Snare Crack")},
     kTape2,
     kLofiEffect,
     fx::kDrive,
     0.4f,
     0.5f,
     0b000011},
    // Vocal.
    {"Ooh Choir",
     {VOCAL("090 Ooh Choir"), VOCAL("075 Hum Line"), KEYS("080 Dusty Keys"), DRUMS("092 Dusty Break"),
      SHOT("Vox Ah"), SHOT("Bell Hit")},
     kTape1,
     kLofiEffect,
     fx::kHallReverb,
     0.6f,
     0.45f,
     0b000011,
     0,
     0,
     0,
     0,
     0.3f},
    {"Chop Vowels",
     {VOCAL("120 Chop Vowels"), DRUMS("120 House Floor"), SYNTH("120 Arp Cascade"), BASS("128 Acid Line"),
      SHOT("Vox Ah"), SHOT("Clap Room")},
     kDigital2,
     kEffect,
     fx::kSlicer,
     0.5f,
     0.5f,
     0b000001,
     0b000100},
    {"Hum Line Up",
     {VOCAL("075 Hum Line"), VOCAL("090 Ooh Choir"), TEXT("080 Rain Drone"), DRUMS("070 Slow Boom"),
      SHOT("Vox Ah"), SHOT("Kick Deep")},
     kWarm1,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b000111,
     0,
     0,
     0b000001,
     4},
    // Textures.
    {"Vinyl Air",
     {TEXT("070 Vinyl Air"), DRUMS("070 Slow Boom"), KEYS("080 Dusty Keys"), VOCAL("075 Hum Line"),
      SHOT("Vox Ah"), SHOT("Kick Deep")},
     kTape3,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b111111,
     0,
     0,
     0,
     0,
     0.4f},
    {"Rain Drone",
     {TEXT("080 Rain Drone"), TEXT("070 Vinyl Air"), SYNTH("100 Wide Pad"), BASS("085 Dub Bass"),
      SHOT("Sub Drop"), SHOT("Bell Hit")},
     kWarm2,
     kLofiEffect,
     fx::kHallReverb,
     0.7f,
     0.5f,
     0b000111,
     0,
     0,
     0,
     0,
     0.5f,
     0.1f},
    {"Tape Hiss Pad",
     {TEXT("100 Tape Hiss Pad"), SYNTH("100 Wide Pad"), DRUMS("100 Lo-Fi Swing"), VOCAL("090 Ooh Choir"),
      SHOT("Chord Stab"), SHOT("Snare Crack")},
     kTape2,
     kLofiEffect,
     fx::kPhaser,
     0.4f,
     0.4f,
     0b000001},
    {"Free Textures",
     {TEXT("070 Vinyl Air"), TEXT("080 Rain Drone"), TEXT("100 Tape Hiss Pad"), SYNTH("100 Wide Pad"),
      SHOT("Bell Hit"), SHOT("Vox Ah")},
     kDigital1,
     kLofi,
     fx::kBypass,
     0.5f,
     0.5f,
     0b001111,
     0b000010,
     0b001111,
     0b000100,
     -5,
     0.4f},
    // One-shots.
    {"Hit Kit",
     {SHOT("Kick Deep"), SHOT("Snare Crack"), SHOT("Clap Room"), SHOT("Hat Tight"), SHOT("Zap"),
      DRUMS("092 Dusty Break")},
     kDigital2,
     kLofiEffect,
     fx::kHpf,
     0.0f,
     0.0f,
     0b011111},
    {"Stab Kit",
     {SHOT("Chord Stab"), SHOT("Brass Stab"), SHOT("Orchestra Hit"), SHOT("Bass Hit"), SHOT("Bell Hit"),
      KEYS("092 Chord Stabs")},
     kTape1,
     kLofiEffect,
     fx::kRoomReverb,
     0.4f,
     0.4f,
     0b000111},
    {"Vox Shots",
     {SHOT("Vox Ah"), SHOT("Vox Ah"), SHOT("Vox Ah"), SHOT("Bell Hit"), SHOT("Sub Drop"),
      VOCAL("120 Chop Vowels")},
     kWarm1,
     kEffect,
     fx::kShortDelay,
     0.5f,
     0.5f,
     0b000111,
     0b000100,
     0,
     0b000010,
     7},
    {"Backward Shots",
     {SHOT("Orchestra Hit"), SHOT("Snare Crack"), SHOT("Bell Hit"), SHOT("Brass Stab"), SHOT("Kick Deep"),
      DRUMS("140 Breaks")},
     kTape3,
     kLofiEffect,
     fx::kGateReverb,
     0.5f,
     0.5f,
     0b001111,
     0b001111},
};

#undef DRUMS
#undef PERC
#undef BASS
#undef KEYS
#undef SYNTH
#undef VOCAL
#undef TEXT
#undef SHOT

} // namespace

// Builds the Init program without a spec, so its lo-fi, effect, routing and output settings are
// the ProgramPlan defaults: both effects bypassed, dry routing and output 60.
PadProgram tolvarInitProgram(const std::vector<MacroRow>& table) {
    // Six loops, each played once from a tap at the host tempo: every pad sounds, and the
    // length of each follows the tempo.
    ProgramPlan plan;
    plan.name = "Init";
    // Full paths are spelled out because the short-name macros are undefined by this point. Each
    // of the six comes from a different folder, and the order sets the pad and so its pan.
    const char* const loops[pad::kPads] = {"Drums/092 Dusty Break.wav", "Bass/092 Round Bass.wav",
                                           "Keys/080 Dusty Keys.wav",   "Synth/120 Arp Cascade.wav",
                                           "Vocal/090 Ooh Choir.wav",   "Percussion/110 Conga Circle.wav"};
    for (int i = 0; i < pad::kPads; ++i) {
        PadPlan p = padFor(loops[i], i);
        // padFor sees loops here and leaves sync on, which is wanted. Only the play mode is
        // changed, so these pads differ from real one-shots, which run unsynced at their own
        // speed.
        p.oneshot = true;
        p.loop = false;
        plan.pads[size_t(i)] = p;
    }
    return convert(table, plan);
}

// Converts the specs in table order, so the position of an entry in kSpecs is its place in the
// returned bank. Init is not part of this list and has to be asked for separately.
std::vector<PadProgram> tolvarFactoryPrograms(const std::vector<MacroRow>& table) {
    std::vector<PadProgram> bank;
    for (const Spec& spec : kSpecs)
        bank.push_back(convert(table, fromSpec(spec)));
    return bank;
}

} // namespace tolvar_resources
