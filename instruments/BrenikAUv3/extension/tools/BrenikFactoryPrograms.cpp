#include "BrenikFactoryPrograms.h"

#include <initializer_list>
#include <string>

#include "BrenikMacroTable.h"
#include "SorvikBrenikWrapper.h"
#include "models/BrenikEffectBoard.h"

namespace brenik_resources {

namespace {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

enum Effect : unsigned { kWah = 1, kWide = 2, kChorus = 4, kDelay = 8, kReverb = 16 };

// One program: a rhythm pattern (performance of bank 0) and its variation, an amp-type
// step (amp and cabinet pair) with its gain, and the effects it switches on; `extra`
// settles what the style changes beyond that.
struct Recipe {
    const char* name;
    int pattern;
    int variation;
    int ampType;
    float gain;
    unsigned effects;
    std::initializer_list<Setting> extra;
};

FactoryProgram build(const Recipe& r) {
    FactoryProgram p;
    p.name = r.name;
    auto set = [&p](int flat, float value) { p.settings.push_back({flat, value}); };
    set(kPattern, float(r.pattern) / float(kPatterns - 1));
    set(kPart, float(r.variation) / 3.0f);
    // The pair, and the amp and cabinet selectors that follow it (they apply after it).
    set(kAmpCabinet, float(r.ampType) / float(kAmpCabinetSteps - 1));
    set(kAmpType, float(BrenikEffectBoard::AmpOfType(r.ampType)) / float(BrenikEffectBoard::kAmps - 1));
    set(kCabinetType, float(BrenikEffectBoard::CabinetOfType(r.ampType)) / float(BrenikEffectBoard::kCabinets - 1));
    set(kAmpGain, r.gain);
    set(kWahOn, r.effects & kWah ? 1.0f : 0.0f);
    set(kWideOn, r.effects & kWide ? 1.0f : 0.0f);
    set(kChorusOn, r.effects & kChorus ? 1.0f : 0.0f);
    set(kDelayOn, r.effects & kDelay ? 1.0f : 0.0f);
    set(kReverbOn, r.effects & kReverb ? 1.0f : 0.0f);
    for (const Setting& s : r.extra)
        p.settings.push_back(s);
    return p;
}

} // namespace

std::vector<Setting> brenikProgramBase() {
    // Every board parameter starts where the board starts, then the program's sound: the
    // first pattern with its own loop, the amp bypassed, every effect off. The delay is a
    // send beside the dry signal (its stage adds level x ((mix - 1) x dry + mix x echo)):
    // at full mix the dry passes whole and the level alone sets the echo; a lower mix
    // would take the dry away with it.
    velmar::brenik::SorvikBrenikWrapper probe;
    std::vector<Setting> base;
    for (int flat = 0; flat < velmar::brenik::SorvikBrenikWrapper::kParameters; ++flat)
        if (velmar::brenik::SorvikBrenikWrapper::ParamIndexConversionToEffects(flat) >= 0)
            base.push_back({flat, probe.getParameter(flat)});
    const std::initializer_list<Setting> own = {
        {kPattern, 1.0f / 49}, {kPart, 0.0f},        {kStart, 0.0f},      {kLoopStart, 0.0f},   {kLoopEnd, 1.0f},
        {kRatio, 2.0f / 3}, {kMaster, 0.8f},      {kInputGain, 1.0f},  {kAmpCabinet, 0.0f},  {kAmpType, 0.0f},
        {kCabinetType, 0.0f}, {kAmpGain, 0.5f},   {kAmpVxGain, 0.5f},  {kAmpBass, 0.5f},     {kAmpMiddle, 0.5f},
        {kAmpTreble, 0.5f}, {kAmpVolume, 0.6f},   {kAmpPresence, 0.5f}, {kCabinetBlend, 1.0f}, {kWahOn, 0.0f},
        {kWideOn, 0.0f},    {kChorusOn, 0.0f},    {kDelayOn, 0.0f},    {kReverbOn, 0.0f},    {kDelayMix, 1.0f},
        {kDelayLevel, 0.3f}, {kReverbDryWet, 0.3f}, {kReverbLevel, 0.8f}, {kOutputGain, 0.5f},
        {kPitchBend, 0.5f}, {kModulation, 0.0f},  {kDamper, 0.0f},
    };
    base.insert(base.end(), own.begin(), own.end());
    return base;
}

std::vector<FactoryProgram> brenikFactoryPrograms() {
    const Recipe recipes[] = {
        // Clean: the clean amps, chorus and room. Clean Glass's harmonics sound an octave and
        // more above the key, where the Lumira's treble at its centre lifts the melody's
        // register 14 dB over the middle of the keyboard; at 0.25, 8 dB.
        {"Clean Glass", 22, 1, 14, 0.3f, kChorus | kReverb, {{kAmpTreble, 0.25f}}},
        {"Clean Keys", 26, 2, 1, 0.25f, kReverb, {{kAmpTreble, 0.6f}, {kAmpVolume, 0.8f}}},
        {"Clean Silver", 23, 0, 12, 0.3f, kChorus | kDelay, {{kDelayTime, 0.25f}, {kAmpVolume, 0.8f}}},
        // Part of the amp passes beside the cabinet, so CC 74 (the treble) is heard.
        {"Clean Velvet", 7, 0, 13, 0.35f, kReverb,
         {{kAmpBass, 0.6f}, {kReverbTime, 0.5f}, {kCabinetBlend, 0.85f}}},
        {"Clean Crystal", 13, 0, 14, 0.3f, kWide | kReverb, {{kAmpPresence, 0.7f}}},
        {"Clean Warm", 17, 1, 2, 0.3f, kReverb, {{kAmpTreble, 0.35f}, {kAmpBass, 0.65f}, {kAmpVolume, 0.8f}}},
        // Crunch: the amps pushed into their first break-up.
        {"Crunch Grand", 1, 0, 7, 0.6f, 0, {{kAmpMiddle, 0.6f}}},
        {"Crunch Pulse", 12, 1, 6, 0.6f, kDelay, {{kDelayTime, 0.3f}, {kDelayFeedback, 0.3f}}},
        {"Crunch Golden", 2, 0, 15, 0.55f, kReverb, {}},
        {"Crunch Bright", 18, 2, 4, 0.6f, 0, {{kAmpTreble, 0.7f}}},
        {"Crunch Keys", 25, 1, 11, 0.6f, kChorus, {{kChorusMix, 0.5f}}},
        {"Crunch Vector", 8, 3, 5, 0.65f, kDelay, {{kDelayTime, 0.15f}}},
        // Lead: high gain with delay and reverb behind it.
        {"Lead Deep", 9, 0, 10, 0.8f, kDelay | kReverb, {{kDelayTime, 0.35f}}},
        {"Lead Silver", 14, 1, 17, 0.85f, kDelay, {{kDelayFeedback, 0.5f}}},
        // Not the Skarn: its +13 dB low peak rings out the gallop's first chug twice as loud as the rest.
        // The Rundel's gain at 0.6: higher, a soft note drives it as hard as a full one.
        {"Lead Metal", 10, 0, 16, 0.6f, kDelay, {{kAmpMiddle, 0.3f}, {kAmpBass, 0.7f}}},
        {"Lead Modern", 11, 2, 18, 0.8f, kDelay, {{kAmpPresence, 0.7f}}},
        {"Lead Drive", 24, 0, 20, 0.75f, kChorus | kDelay, {}},
        {"Lead Dorvath", 19, 1, 8, 0.8f, kReverb, {{kReverbTime, 0.7f}}},
        // Funk: the wah in front of clean and crunch amps.
        {"Funk Wah", 3, 1, 14, 0.4f, kWah, {{kWahSens, 0.7f}}},
        {"Funk Auto Wah", 4, 2, 1, 0.35f, kWah | kReverb,
         {{kWahPolarity, 1.0f}, {kWahSens, 0.6f}, {kAmpVolume, 1.0f}}},
        {"Funk Quack", 27, 0, 6, 0.5f, kWah, {{kWahType, 0.0f}, {kWahSens, 0.8f}}},
        {"Funk Pallex", 4, 0, 9, 0.5f, kWah | kChorus, {{kWahAttack, 0.3f}, {kAmpVolume, 0.8f}}},
        // Washes: long delays and reverbs, widened, on clean amps (CC 74 moves the amp's treble).
        {"Wash Dream", 21, 0, 4, 0.3f, kChorus | kDelay | kReverb, {{kDelayTime, 0.5f}, {kReverbTime, 0.8f}}},
        {"Wash Space", 31, 1, 14, 0.3f, kWide | kDelay | kReverb,
         {{kDelayFeedback, 0.6f}, {kAmpVolume, 1.0f}}},
        {"Wash Ocean", 32, 0, 5, 0.3f, kReverb,
         {{kReverbTime, 0.95f}, {kReverbDryWet, 0.6f}, {kAmpVolume, 0.8f}}},
        {"Wash Nebula", 30, 2, 12, 0.3f, kChorus | kReverb, {{kChorusDepth, 1.0f}}},
        {"Wash Aurora", 22, 0, 3, 0.3f, kWide | kDelay | kReverb, {{kDelayTime, 0.45f}, {kAmpVolume, 0.8f}}},
        {"Wash Mist", 0, 0, 4, 0.3f, kChorus | kDelay | kReverb, {{kChorusSpeed, 0.3f}}},
        // Motion: the sequenced patterns at other step ratios.
        {"Motion Split", 28, 0, 16, 0.5f, kDelay, {{kRatio, 1.0f}}},
        {"Motion Layer", 8, 1, 4, 0.5f, kChorus, {{kRatio, 2.0f / 3}}},
        {"Motion Glass", 15, 0, 7, 0.45f, kDelay | kReverb, {{kRatio, 1.0f}}},
        {"Motion Tempo", 29, 0, 11, 0.5f, kDelay, {{kDelayFactor, 0.7f}}},
        {"Motion Stack", 34, 1, 15, 0.55f, kWide, {{kRatio, 0.0f}}},
        {"Motion Keys", 34, 3, 2, 0.4f, kChorus | kDelay, {{kRatio, 1.0f}, {kAmpVolume, 1.0f}}},
    };
    std::vector<FactoryProgram> programs;
    for (const Recipe& r : recipes)
        programs.push_back(build(r));
    return programs;
}

} // namespace brenik_resources
