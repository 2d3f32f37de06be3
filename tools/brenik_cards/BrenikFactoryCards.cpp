#include "BrenikFactoryCards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fx/BrenikFx.h"
#include "fx/BrenikFxParamConverter.h"
#include "host/BrenikHost.h"

namespace velmar::brenik::cards {

namespace {

constexpr size_t kImageSize = 12'303'192;
// The all-data chunk holds the banks where the card library has them; what follows them
// in the chunk (the edit body) is not part of the library.
constexpr size_t kBanksEnd = 12'303'160;

// --- waves ---

// The one place that says which PCM multisample plays each kind of step: waves of the
// factory bank "GuitarPCM" (wave w is its multisample w - 32). A one-shot that ends before
// its step is silence until the next step (the voice lives on while its sequence runs), so
// the chucks play the short Mute Chuck and Dead Strum.
struct WaveChoice {
    WaveKind kind;
    const char* name;
    uint16_t wave[2];
};
constexpr WaveChoice kWaves[kWaveKinds] = {
    {WaveKind::PluckedNote, "plucked note", {32, 33}}, // Steel Gtr Pluck, Nylon Gtr Pluck
    {WaveKind::StrumChord, "strum chord", {39, 50}},   // Major Strum, Up Strum Sus2
    {WaveKind::Chuck, "chuck", {52, 54}},              // Mute Chuck, Dead Strum
    {WaveKind::Harmonic, "harmonic", {36, 61}},        // Steel Harmonics, Harmonics Ping
    {WaveKind::PowerChord, "power chord", {37, 57}},   // Power Chord, Power Stab
    {WaveKind::Slide, "slide", {59, 60}},              // Gtr Slide Up, Gtr Slide Down
    {WaveKind::Knock, "knock", {55, 55}},              // Body Knock
    {WaveKind::Keys, "keys", {42, 44}},                // E.Piano Tine, Clav Keys
    {WaveKind::Bass, "bass", {40, 51}},                // Finger Bass, Pick Bass
    {WaveKind::Pad, "pad", {45, 47}},                  // String Pad, Glass Pad
};

// --- the rhythm patterns ---

using K = WaveKind;

// One variation of a pattern: the wave sequence of one oscillator. Each character of
// `steps` is one step of the pattern's grid:
//   X x o  the lane's kind, variant 0, accented / normal / ghost
//   U u    the lane's kind, variant 1 (the up stroke), accented / normal
//   C c  K k  H h  L l  P p  S s  W w  B b   chuck, knock, harmonic, slide, plucked note,
//          strum chord, power chord, bass: accented / normal
//   .      a rest (the lane's kind at level 0)
//   -      holds the step before for one more grid step
// `semis` gives the semitones of the sounding steps in turn, repeated ("" plays all at 0).
struct Lane {
    WaveKind kind;
    const char* steps;
    const char* semis;
    int8_t octave; // the oscillator's transposition in semitones
};

// Velocity (source 4) on amplitude source 1 shapes every step's level before the amp, beside
// the voice level's own velocity term (about 4 dB): at the usual amount velocity 30 reaches
// the amp about 12 dB under velocity 127, velocity 100 about 2 dB under. A high-gain amp
// flattens that much, so the patterns the driven programs play take the full amount:
// velocity 30 then reaches the amp about 30 dB under (velocity 100 about 5 dB), where the
// amp cleans up and the soft note sounds darker. The filter stays the mod wheel's.
constexpr int8_t kVelocitySource = 4;
constexpr int kVelocityDepth = 64;
constexpr int kDrivenVelocityDepth = 127;

enum class Mix : uint8_t {
    Still,  // the mix rests on variation 0; the joystick moves it to the others
    Sweep,  // two oscillators: variation 1 glides in to half the mix and out again
    Circle, // four oscillators: the mix glides from variation 0 through 1 to all four and back
};

struct FxValue {
    int8_t slot, k;
    int16_t value;
};

struct Pattern {
    const char* name; // at most 15 characters
    const char* tag;  // at most 7 characters: the wave sequences are named "<tag> A" to "<tag> D"
    int lanes;        // 1, 2 or 4 oscillators
    int grid;         // ticks of one step character (24 ticks a quarter note at 1.0x)
    int ratio;        // step ratio: 0 to 3 are 0.5x, 1.0x, 2.0x, 4.0x
    int xfade;        // crossfade of every step, in ticks
    int loopStart;    // position of the step the loop returns to (the loop ends at the last step)
    bool backForth;   // the loop plays forward and backward
    Mix mix;
    int darken;       // filter cutoff below the open 99
    int fx1, fx2;     // multi-effect types of the two slots
    FxValue fx[3];    // packed values that differ from the types' defaults (k -1: none)
    Lane lane[4];     // variations 0 to lanes - 1
    int partLevel = 96;
    int velocityDepth = kVelocityDepth; // velocity's amount on every step's level (see above)
};

constexpr FxValue kNoFx = {0, -1, 0};

// clang-format off
const Pattern kPatterns[] = {
    {"Folk Strum 8", "Folk", 1, 12, 1, 2, 0, false, Mix::Still, 0, 4, 21, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "X-XU-UXU", "", 0}}},
    {"Pop Strum 16", "PopStr", 2, 6, 1, 2, 0, false, Mix::Still, 0, 1, 22, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "X-x-U-xuX-x-U-xu", "", 0}, {K::StrumChord, "X--xX-uxX--xU-ux", "", 0}}},
    {"Campfire Waltz", "Waltz", 1, 12, 1, 2, 0, false, Mix::Still, 5, 6, 0, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "P-S-s-P-S-s-", "-12 0 0 -5 0 0", 0}}, 96, kDrivenVelocityDepth},
    {"Funk Chop 16", "FunkCh", 2, 6, 1, 1, 0, false, Mix::Still, 10, 49, 31, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "XcX.c.Xc.cX.ccX.", "", 0}, {K::StrumChord, "XccxCcxcXccxCcxc", "", 0}}},
    {"Talkbox Scratch", "TalkSc", 4, 6, 1, 1, 0, false, Mix::Still, 15, 51, 32, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "CcccXcccCcccXccc", "", 0}, {K::StrumChord, "C.cXc.Cc.cXcC.cc", "", 0},
      {K::StrumChord, "X.cc.cX.ccX.c.Xc", "", 0}, {K::StrumChord, "CccCccCcXxXxCccc", "", 0}}},
    {"Reggae Skank", "Skank", 2, 12, 1, 1, 0, false, Mix::Still, 10, 16, 7, {{0, 6, 250}, {0, 0, 30}, kNoFx},
     {{K::StrumChord, "c.X.c.X.", "", 0}, {K::StrumChord, ".U.U.U.U", "", 0}}},
    {"One Drop Chuck", "OneDrp", 1, 6, 1, 1, 0, false, Mix::Still, 20, 15, 9, {{0, 6, 375}, {0, 0, 30}, kNoFx},
     {{K::Chuck, "o...X...o...X..o", "", 0}}},
    {"Ballad Arpeggio", "Ballad", 2, 12, 1, 4, 0, false, Mix::Sweep, 0, 3, 24, {kNoFx, kNoFx, kNoFx},
     {{K::PluckedNote, "XxxxXxxx", "0 7 12 16 19 16 12 7", 0},
      {K::PluckedNote, "XoxoXoxo", "-12 7 12 15 -7 5 12 14", 0}}},
    {"Travis Picking", "Travis", 4, 12, 1, 2, 0, false, Mix::Still, 5, 8, 28, {kNoFx, kNoFx, kNoFx},
     {{K::PluckedNote, "XxXxXxXx", "-12 12 -5 16", 0}, {K::PluckedNote, "XxXxXxXx", "-12 7 -8 12", 0},
      {K::PluckedNote, "XxxxXxxx", "-12 4 7 12", 0}, {K::PluckedNote, "XoxoXoxo", "-12 19 -5 16 -12 14 -5 12", 0}}},
    {"Metal Chug 16", "Chug", 2, 6, 1, 1, 0, false, Mix::Still, 0, 29, 13, {kNoFx, kNoFx, kNoFx},
     {{K::PowerChord, "XcccXcccXcXcXccc", "", -12}, {K::PowerChord, "X.ccX.ccX.cX.ccc", "0 0 0 0 0 0 0 1 1 1 1", -12}},
     96, kDrivenVelocityDepth},
    {"Gallop Chug", "Gallop", 1, 6, 1, 1, 0, false, Mix::Still, 0, 43, 14, {{0, 1, 375}, kNoFx, kNoFx},
     {{K::PowerChord, "X-ccX-ccX-ccX-cc", "", -12}}, 96, kDrivenVelocityDepth},
    {"Palm Mute Drive", "PalmMt", 4, 6, 1, 1, 0, false, Mix::Still, 10, 44, 12, {kNoFx, kNoFx, kNoFx},
     {{K::PowerChord, "cccccccccccccccc", "", 0}, {K::PowerChord, "cc.ccc.ccc.cc.cc", "", 0},
      {K::PowerChord, "WcccWcccWccWcWcc", "", 0}, {K::PowerChord, "W.c.c.c.W.c.cccc", "0 0 0 0 5 5 5 5 5", 0}},
     96, kDrivenVelocityDepth},
    {"Power Rock 8", "PwrRck", 2, 12, 1, 2, 0, false, Mix::Still, 0, 30, 5, {kNoFx, kNoFx, kNoFx},
     {{K::PowerChord, "WwWwWwWw", "0 0 0 0 5 5 3 3", 0}, {K::PowerChord, "W.wwW.ww", "0 0 0 5 5 5", 0}}},
    {"Harmonic Bells", "Harmon", 1, 12, 2, 6, 1, false, Mix::Still, 0, 47, 39, {kNoFx, kNoFx, kNoFx},
     {{K::Harmonic, "X---x-X-xx", "12 19 24 19 12", 0}}},
    {"Slide Blues", "Slide", 2, 8, 1, 3, 0, false, Mix::Still, 10, 33, 10, {kNoFx, kNoFx, kNoFx},
     {{K::Slide, "X-xX-xX-xX-x", "0 0 5 5 7 7 5 5", 0}, {K::Slide, "L-pp-pL-pp-p", "0 12 10 12 5 17 15 17", 0}},
     96, kDrivenVelocityDepth},
    {"Body Knock Perc", "Knock", 1, 6, 1, 0, 0, false, Mix::Still, 0, 11, 36, {kNoFx, kNoFx, kNoFx},
     {{K::Knock, "X..kX.k.X..kX.kk", "", 0}}},
    {"Vocoder Groove", "VocGrv", 4, 6, 1, 1, 0, false, Mix::Still, 25, 53, 40, {kNoFx, kNoFx, kNoFx},
     {{K::Chuck, "Xc.cXc.cXc.cXcc.", "", 0}, {K::Chuck, "X.cXc.cX.cXc.cXc", "", 0},
      {K::Chuck, "x.x.X.x.x.x.X.xx", "", 0}, {K::Chuck, "XcccCcccXcXcCccc", "", 0}}},
    {"Bossa Comp", "Bossa", 2, 6, 1, 2, 0, false, Mix::Still, 10, 34, 2, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "X..X..X...X..X..", "", 0}, {K::StrumChord, "P.X.P.X.P.X.P.X.", "-12 0 -5 0", 0}}},
    {"Rasgueado", "Rasgue", 4, 4, 1, 1, 0, false, Mix::Still, 0, 12, 25, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "XuXuXuX---XuXuX-", "", 0}, {K::StrumChord, "X---XuXuXuX-XuXu", "", 0},
      {K::StrumChord, "XxxxX---XxxxXxX-", "", 0}, {K::StrumChord, "X-XuXuX-X-XuXuX-", "", 0}}},
    {"Boom Chick", "BoomCh", 2, 12, 1, 2, 0, false, Mix::Still, 5, 17, 4, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "PsS-PsS-", "-12 0 0 -5 0 0", 0}, {K::StrumChord, "P-SsP-Ss", "-12 0 0 -7 0 0", 0}}},
    {"Ska Upstroke", "Ska", 1, 12, 1, 1, 0, false, Mix::Still, 0, 18, 35, {kNoFx, kNoFx, kNoFx},
     {{K::StrumChord, "cU.U.U.U", "", 0}}},
    {"Dream Arp", "Dream", 4, 6, 2, 3, 0, true, Mix::Circle, 0, 19, 26, {kNoFx, kNoFx, kNoFx},
     {{K::PluckedNote, "XxxxXxxx", "-12 -5 0 4 7 12 16 19", 0}, {K::PluckedNote, "XxxxXxxx", "-12 -7 0 5 9 12 17 21", 0},
      {K::PluckedNote, "XxxxXxxx", "-15 -8 -3 4 9 12 16 21", 0}, {K::PluckedNote, "XxXxXxXx", "-12 0 -5 7 0 12 7 19", 0}}},
    {"Tremolo Shimmer", "Tremlo", 2, 6, 0, 1, 0, false, Mix::Sweep, 0, 38, 3, {kNoFx, kNoFx, kNoFx},
     {{K::PluckedNote, "XxxxXxxxXxxxXxxx", "0 0 0 0 0 0 0 0 5 5 5 5 7 7 7 7", 12},
      {K::Harmonic, "XoXoXoXoXoXoXoXo", "12 12 12 12 17 17 19 19", 0}}},
    {"80s Chorus Arp", "Arp80s", 2, 6, 1, 2, 0, false, Mix::Still, 0, 37, 1, {kNoFx, kNoFx, kNoFx},
     {{K::PluckedNote, "XxxxxxxxXxxxxxxx", "0 7 12 7 16 7 12 7", 0}, {K::PluckedNote, "X.x.X.x.X.x.X.x.", "0 12 7 12", 0}}},
    {"Surf Pick", "Surf", 1, 6, 0, 0, 0, false, Mix::Still, 0, 9, 20, {kNoFx, kNoFx, kNoFx},
     {{K::PluckedNote, "XxxxXxxxXxxxXxxx", "0 0 0 0 3 3 3 3 5 5 5 5 3 3 3 3", -12}}},
    {"Rotary Shuffle", "RotShf", 2, 8, 1, 2, 0, false, Mix::Still, 0, 46, 6, {kNoFx, kNoFx, kNoFx},
     {{K::Keys, "X-xX-xX-xX-x", "", 0}, {K::Keys, "X--XxxX-xX-x", "0 0 5 5 0 7", 0}}},
    {"EP Comp Keys", "EPComp", 4, 6, 1, 2, 0, false, Mix::Still, 5, 45, 23, {kNoFx, kNoFx, kNoFx},
     {{K::Keys, "X..x..X...x.X...", "", 0}, {K::Keys, "..X...X...X...Xx", "", 0},
      {K::Keys, "XxxxX.x.X.x.Xxxx", "", 0}, {K::Keys, "X.....x.X.....xx", "", 0}}},
    {"Clav Funk Keys", "Clav", 1, 6, 1, 1, 0, false, Mix::Still, 0, 42, 27, {kNoFx, kNoFx, kNoFx},
     {{K::Keys, "XxoxXoxoXxoxXoxx", "0 0 12 0 0 10 0 12", 0}}, 60},
    {"Synth Bass 16", "SynBas", 2, 6, 1, 1, 0, false, Mix::Still, 20, 41, 48, {kNoFx, kNoFx, kNoFx},
     {{K::Bass, "XxXxXxXxXxXxXxXx", "0 12", -12}, {K::Bass, "X.xX.xX.X.xX.xXx", "0 0 12 0 0 7 0 0 12 0", -12}}},
    {"Walking Bass", "Walk", 1, 48, 0, 2, 0, true, Mix::Still, 15, 36, 8, {kNoFx, kNoFx, kNoFx},
     {{K::Bass, "XxxxXxxx", "0 2 4 5 7 9 10 12", -12}}},
    {"Vector Swells", "PadVec", 4, 6, 3, 12, 0, false, Mix::Circle, 0, 48, 7, {kNoFx, kNoFx, kNoFx},
     {{K::Pad, "X-x-X-x-", "", 0}, {K::Pad, "X-x-X-x-", "0 5 0 5", 0}, {K::Pad, "X-x-X-x-", "0 7 12 7", 0},
      {K::Pad, "X-x-X-x-", "12 7 5 7", 0}}},
    {"Vocoder Strum", "VocStr", 2, 6, 1, 2, 0, false, Mix::Still, 0, 54, 0, {{0, 2, 0}, {0, 1, 90}, {0, 3, 90}},
     {{K::StrumChord, "X-xuX-xuX-xuX-xu", "", 0}, {K::Pad, "X-xxX-xxX-xxX-xx", "0 5", 0}}},
    {"Vocoder Pad", "VocPad", 1, 12, 3, 12, 0, false, Mix::Still, 0, 55, 0, {{0, 1, 100}, {0, 3, 100}, kNoFx},
     {{K::Pad, "X-x-", "0 5", 0}}},
    {"Talk Chuck", "TalkCh", 2, 6, 1, 1, 0, false, Mix::Still, 0, 50, 5, {kNoFx, kNoFx, kNoFx},
     {{K::Chuck, "XcccXcXcXcccXcXc", "", 0}, {K::StrumChord, "C.cXc.Cc.cXcC.cc", "", 0}}},
    {"Robot Keys", "Robot", 4, 6, 1, 1, 0, false, Mix::Still, 0, 52, 2, {kNoFx, kNoFx, kNoFx},
     {{K::Keys, "X.xxX.xxX.xxX.xx", "", 0}, {K::Keys, "XxXxXxXxXxXxXxXx", "0 12", 0},
      {K::Keys, "X.x.XxxxX.x.Xxxx", "0 3 5 7", 0}, {K::Keys, "X.X.X.X.XxXxXxXx", "", 0}}},
};
// clang-format on
constexpr int kPatternCount = int(std::size(kPatterns));
static_assert(kPatternCount >= 32 && kPatternCount <= NUM_BRENIK_PATCHES);

// Oscillator of each variation: the joystick's left, top, right and bottom (variations 0 to
// 3) are oscillators 0, 3, 2 and 1 of the vector mix; two-oscillator patches use 0 and 2.
constexpr int kOscOfVariation[2][4] = {{0, 2, -1, -1}, {0, 3, 2, 1}};

int oscOf(int lanes, int variation) { return lanes == 1 ? 0 : kOscOfVariation[lanes == 4][variation]; }

struct StepCode {
    char c;
    int kind;    // -1: the lane's kind
    int variant; // of the kind
    int level;
};
constexpr StepCode kStepCodes[] = {
    {'X', -1, 0, 99}, {'x', -1, 0, 80}, {'o', -1, 0, 56}, {'U', -1, 1, 92}, {'u', -1, 1, 72}, {'.', -1, 0, 0},
    {'C', int(K::Chuck), 0, 95}, {'c', int(K::Chuck), 1, 72}, {'K', int(K::Knock), 0, 95},
    {'k', int(K::Knock), 1, 70}, {'H', int(K::Harmonic), 0, 95}, {'h', int(K::Harmonic), 1, 70},
    {'L', int(K::Slide), 0, 95}, {'l', int(K::Slide), 1, 70}, {'P', int(K::PluckedNote), 0, 95},
    {'p', int(K::PluckedNote), 1, 72}, {'S', int(K::StrumChord), 0, 95}, {'s', int(K::StrumChord), 1, 72},
    {'W', int(K::PowerChord), 0, 97}, {'w', int(K::PowerChord), 1, 78}, {'B', int(K::Bass), 0, 95},
    {'b', int(K::Bass), 1, 72},
};

const StepCode* stepCode(char c) {
    for (const StepCode& s : kStepCodes)
        if (s.c == c) return &s;
    return nullptr;
}

std::vector<int> parseSemis(const char* text) {
    std::vector<int> semis;
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        semis.push_back(int(std::clamp(v, -24L, 24L)));
        p = end;
    }
    if (semis.empty()) semis.push_back(0);
    return semis;
}

void setName(char* field, size_t size, const std::string& name) {
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), std::min(size, name.size()));
}

// The wave sequence of one lane, its steps added by the engine's step insertion (which runs
// the marker, count and modulation passes); false when the engine refuses a step.
bool buildLane(const Pattern& p, const Lane& lane, char letter, tagmvblockbrenik& block) {
    block = tagmvblockbrenik{};
    for (auto& step : block.Steps)
        step.NextLink.set(0xFFFF);
    block.Header.LoopDirRepeats = 127;
    block.Header.StepRatio = 2;
    const std::vector<int> semis = parseSemis(lane.semis);
    size_t sounding = 0;
    int position = 1;
    for (const char* c = lane.steps; *c; ++c) {
        if (*c == '-') continue;
        const StepCode* code = stepCode(*c);
        if (!code) return false;
        int ticks = p.grid;
        for (const char* t = c + 1; *t == '-'; ++t)
            ticks += p.grid;
        const WaveKind kind = code->kind < 0 ? lane.kind : WaveKind(code->kind);
        const int semi = code->level > 0 ? semis[sounding++ % semis.size()] : 0;
        if (!BrenikHost::InsertWaveSeqStep(block.Header, block.Steps, position++, 3, WaveOf(kind, code->variant), ticks,
                                           p.xfade, code->level, semi, 0, 0))
            return false;
    }
    setName(block.Name, sizeof block.Name, std::string(p.tag) + " " + letter);
    return position > 1;
}

// Bits of a slot's eight parameter bytes as the converter reads them under one layout:
// the value each bit belongs to and what it adds (a sign bit adds a negative power of two).
struct SlotLayout {
    int value[64];
    int weight[64];
};

SlotLayout probeLayout(int code) {
    SlotLayout layout{};
    for (int bit = 0; bit < 64; ++bit) {
        uint8_t block[BrenikFxParamConverter::kBlockSize] = {};
        block[5 + bit / 8] = uint8_t(1u << (bit % 8));
        BRENIK_FX_PARAM param{};
        BrenikFxParamConverter::UnpackEffectParams(block, &param, 0, code);
        layout.value[bit] = -1;
        for (int k = 0; k < 14; ++k)
            if (param.fx1Values[k] != 0) layout.value[bit] = k, layout.weight[bit] = param.fx1Values[k];
    }
    return layout;
}

void packMix(uint8_t* block, const Pattern& p) {
    // Series: FX1 into FX2, both mixes fully through the effects, as the template performance.
    block[0] = uint8_t(0x80 | (p.fx1 + 2));
    block[1] = uint8_t(p.fx2 + 2);
    block[2] = 0xBB;
    block[3] = block[4] = 0;
}

bool packEffects(BrenikFx& rack, const Pattern& p, uint8_t* block) {
    std::memset(block, 0, BrenikFxParamConverter::kBlockSize);
    packMix(block, p);
    for (int slot = 0; slot < 2; ++slot) {
        const int type = slot == 0 ? p.fx1 : p.fx2;
        std::array<int, 14> values = DefaultEffectValues(rack, type);
        for (const FxValue& v : p.fx)
            if (v.k >= 0 && v.slot == slot) values[size_t(v.k)] = v.value;
        if (!PackEffectSlot(block, slot, type, values)) {
            std::fprintf(stderr, "brenik_factory_cards: the effect values of \"%s\" do not fit effect %d\n", p.name, type);
            return false;
        }
    }
    return true;
}

// Points and rates of the vector mix, set through the patch parameters (which derive the
// segment times and slopes).
void setMix(BrenikHost& host, const Pattern& p) {
    if (p.lanes == 1) return;
    // The tone generator moves a point as a signed byte (0x80 the left or bottom edge, 0 the
    // centre, 0x7F the right or top edge) by slopes taken between the unsigned bytes, so a
    // moving axis keeps to one side of the 0x7F/0x80 boundary.
    constexpr int kLeft = 0x80, kNearCentre = 0xFF, kHalfLeft = 0xC0, kCentre = 0, kTop = 0x7F;
    int x[5] = {kLeft, kLeft, kLeft, kLeft, kLeft}, y[5] = {kCentre, kCentre, kCentre, kCentre, kCentre};
    int loop = 0;
    if (p.mix == Mix::Sweep) { // variation 0, then half of variation 1 comes in, and back
        const int xs[5] = {kLeft, kHalfLeft, kNearCentre, kNearCentre, kNearCentre};
        std::copy(xs, xs + 5, x), loop = 4;
    } else if (p.mix == Mix::Circle) { // variation 0, 0 and 1, 1, all four, and back
        const int xs[5] = {kLeft, kLeft, kNearCentre, kNearCentre, kNearCentre}, ys[5] = {kCentre, kTop, kTop, kCentre, kCentre};
        std::copy(xs, xs + 5, x), std::copy(ys, ys + 5, y), loop = 4;
    }
    for (int k = 0; k < 4; ++k)
        host.setPatchParameter(0, k, loop ? 84 : 10);
    for (int k = 0; k < 5; ++k)
        host.setPatchParameter(0, 4 + k, x[k]), host.setPatchParameter(0, 9 + k, y[k]);
    host.setPatchParameter(0, 14, 127);
    host.setPatchParameter(0, 15, loop);
}

// The tone generator's modulation source 9 is the mod wheel (CC 1). A filter source moves
// the filter coefficient by amount x value / 16384, the wheel's value going up to 127.
constexpr int8_t kModWheelSource = 9;
constexpr float kModWheelClosing = 0.75f; // the part of the coefficient full wheel takes away

int8_t ModWheelFilterAmount(int cutoff) {
    const float amount = -kModWheelClosing * BrenikTG::LevelCurve(cutoff) * 16384.0f / 127.0f;
    return int8_t(std::clamp(std::lround(amount), -128L, 0L));
}

struct SequenceSlot {
    int bank, index;
};

// Builds pattern `i` in the host's edit performance and stores it as performance i and
// patch i of bank 0, its wave sequences from `next` on; false when the engine refuses it.
bool storePattern(BrenikHost& host, int i, int& next) {
    const Pattern& p = kPatterns[i];
    if (std::strlen(p.name) > 15 || std::strlen(p.tag) > 7) return false;
    tagPATCH_BRENIK patch = InitProgramPatch();
    setName(patch.Name, 15, p.name);
    patch.Name[15] = 0;
    patch.OscFlags = 0;
    SequenceSlot slots[4] = {};
    for (int v = 0; v < p.lanes; ++v) {
        const int o = oscOf(p.lanes, v);
        INDIV_BRENIK& osc = patch.Osc[o];
        slots[v] = {next / NUM_BRENIK_WAVESEQS, next % NUM_BRENIK_WAVESEQS};
        ++next;
        if (slots[v].bank > 2 || !buildLane(p, p.lane[v], char('A' + v), osc.WaveSeq)) return false;
        osc.WaveBank = uint8_t(7 + slots[v].bank);
        osc.WaveNum.set(uint16_t(slots[v].index));
        osc.WaveNumExt = 0;
        osc.WaveSemi = p.lane[v].octave;
        osc.FilterCutoff = uint8_t(osc.FilterCutoff - p.darken);
        // The mod wheel closes the filter: full wheel takes its coefficient down to a quarter
        // of where the pattern sets it, a muted, darker tone that never falls silent.
        osc.FilterSrc2Type = kModWheelSource;
        osc.FilterSrc2Amt = ModWheelFilterAmount(osc.FilterCutoff);
        osc.AmpSrc1Type = kVelocitySource;
        osc.AmpSrc1Amt = int8_t(p.velocityDepth);
        patch.OscFlags = uint8_t(patch.OscFlags | 1 << o | 1 << (o + 4));
    }
    auto perf = std::make_unique<progbrenik>();
    MakeInitStoredPerformance(*perf, patch);
    setName(perf->Name, 16, p.name);
    perf->Part[0].PatchNum = int8_t(i);
    if (!packEffects(host.Fx(), p, perf->FxBlock) || !host.StoreEditPerformance(*perf)) return false;

    host.setPatchParameter(0, 24, p.lanes == 1 ? 0 : p.lanes == 2 ? 1 : 2);
    setMix(host, p);
    host.setPartParameter(0, 2, p.partLevel);
    // The instrument's start, loop and ratio controls set every oscillator alike, so the
    // variations of a pattern have the same number of steps.
    const int steps = host.getWaveSeqStepNum(0, 0);
    for (int v = 0; v < p.lanes; ++v) {
        const int o = oscOf(p.lanes, v);
        const int last = host.getWaveSeqStepNum(0, o) - 1;
        if (last + 1 != steps) return false;
        host.setWaveSeqParameter(0, o, 8, p.ratio);
        host.setWaveSeqParameter(0, o, 1, last);
        host.setWaveSeqParameter(0, o, 0, std::min(p.loopStart, last));
        host.setWaveSeqParameter(0, o, 2, p.backForth ? 1 : 0);
        host.setWaveSeqParameter(0, o, 4, 0);
    }
    const progbrenik& built = host.EditPerformance();
    for (int v = 0; v < p.lanes; ++v)
        if (!host.StoreWaveSequence(slots[v].bank, slots[v].index, built.Patch[0].Osc[oscOf(p.lanes, v)].WaveSeq))
            return false;
    return host.StorePatch(0, i, built.Patch[0]) && host.StorePerformance(0, i, built);
}

} // namespace

int WaveOf(WaveKind kind, int variant) { return kWaves[size_t(kind)].wave[variant & 1]; }
const char* WaveKindName(WaveKind kind) { return kWaves[size_t(kind)].name; }
int RhythmPatternCount() { return kPatternCount; }

std::array<int, 14> DefaultEffectValues(BrenikFx& rack, int type) {
    std::array<int, 14> values{};
    for (int k = 0; k < 14; ++k) {
        const int index = BrenikHost::GetFxParamIndex(type, k);
        if (index >= 0) values[size_t(k)] = rack.GetFxDefaultParameter(type, index);
    }
    return values;
}

bool PackEffectSlot(uint8_t* block, int slot, int type, const std::array<int, 14>& values) {
    const int code = type + 2;
    const SlotLayout layout = probeLayout(code);
    uint8_t* bytes = block + 5 + 8 * slot;
    std::memset(bytes, 0, 8);
    for (int k = 0; k < 14; ++k) {
        int rest = values[size_t(k)];
        for (int bit = 0; bit < 64; ++bit) // the sign bit first, then the magnitude bits
            if (layout.value[bit] == k && layout.weight[bit] < 0 && rest < 0)
                rest -= layout.weight[bit], bytes[bit / 8] = uint8_t(bytes[bit / 8] | 1u << (bit % 8));
        for (int bit = 0; bit < 64; ++bit) // the weights are distinct powers of two
            if (layout.value[bit] == k && layout.weight[bit] > 0 && rest > 0 && (rest & layout.weight[bit]))
                bytes[bit / 8] = uint8_t(bytes[bit / 8] | 1u << (bit % 8));
    }
    BRENIK_FX_PARAM param{};
    BrenikFxParamConverter::UnpackEffectParams(block, &param, slot, code);
    const int32_t* got = slot == 0 ? param.fx1Values : param.fx2Values;
    for (int k = 0; k < 14; ++k)
        if (BrenikHost::GetFxParamIndex(type, k) >= 0 && got[k] != values[size_t(k)]) return false;
    return true;
}

std::vector<uint8_t> FactoryCardsImage() {
    auto host = std::make_unique<BrenikHost>(nullptr, 16);
    int next = 0;
    for (int i = 0; i < kPatternCount; ++i)
        if (!storePattern(*host, i, next)) {
            std::fprintf(stderr, "brenik_factory_cards: the engine refused \"%s\"\n", kPatterns[i].name);
            return {};
        }
    // The user slots: "Init Program" playing the first pattern's patch, template patches.
    tagPATCH_BRENIK first;
    host->Commit();
    if (!host->ReadPatch(0, 0, first)) return {};
    auto init = std::make_unique<progbrenik>();
    MakeInitStoredPerformance(*init, first);
    for (int bank = 0; bank < 3; ++bank) {
        for (int i = bank == 0 ? kPatternCount : 0; i < NUM_BRENIK_PERFORMANCES; ++i)
            if (!host->StorePerformance(bank, i, *init)) return {};
        for (int i = bank == 0 ? kPatternCount : 0; i < NUM_BRENIK_PATCHES; ++i)
            if (!host->StorePatch(bank, i, InitProgramPatch())) return {};
    }
    host->Commit();
    void* data = nullptr;
    if (host->GetAllData(&data) != BrenikHost::kAllDataSize || !data) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> image(bytes, bytes + kBanksEnd);
    image.resize(kImageSize, 0);
    return image;
}

bool WriteFactoryCards(const std::string& path, std::string* why) {
    const std::vector<uint8_t> image = FactoryCardsImage();
    if (image.size() != kImageSize) {
        if (why)
            *why = "the engine refused the factory records";
        return false;
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        if (!out.flush()) {
            if (why)
                *why = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec && why)
        *why = "cannot rename " + temporary + ": " + ec.message();
    return !ec;
}

} // namespace velmar::brenik::cards
