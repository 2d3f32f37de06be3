/*
 * Builds the ordered list of macro rows, each tying a name to one processor parameter and to the
 * way its range is spread. Rows are appended in a fixed order, so a row's place in the vector is
 * its macro number, and inserting one shifts those after it. Small helpers choose the shape
 * (selector, switch, linear or logarithmic), and a probe processor, created once per call,
 * supplies the texts of the board's own choices.
 */
#include "BrenikMacroTable.h"

#include <string>

#include "MacroRows.h"
#include "SorvikBrenikWrapper.h"
#include "models/BrenikEffectBoard.h"

namespace brenik_resources {

namespace {

using namespace velmar::sorvik::tools;

// A selector over the first `used` of a parameter's `steps` choices, named by the board.
MacroRow boardSelector(velmar::brenik::SorvikBrenikWrapper& probe, const std::string& name, int flat, int steps,
                       int used) {
    // The table starts empty and the loop fills it with the values k / (steps - 1): choice 5 of 21
    // steps gives 0.25. The spacing follows `steps` even where fewer choices are listed, so
    // `steps` must be at least 2 and `used` no larger than `steps`.
    MacroTarget target = macro_rows::choices(flat, steps, {});
    std::vector<std::string> texts;
    for (int k = 0; k < used; ++k) {
        const float value = float(k) / float(steps - 1);
        target.table.push_back(value);
        const int fx = velmar::brenik::SorvikBrenikWrapper::ParamIndexConversionToEffects(flat);
        // The display call takes no value, so the probe has to be moved to a choice before its
        // text can be read. It stays on the last choice named.
        probe.effectBoard()->SetFloatParameter(fx, value, 0);
        texts.push_back(probe.effectBoard()->GetParameterDisplay(fx));
    }
    return macro_rows::selector(name, target, texts);
}

MacroRow onOff(const std::string& name, int flat) {
    return macro_rows::selector(name, macro_rows::allChoices(flat, 2), macro_rows::kOffOn);
}

MacroRow linear(const std::string& name, int flat) {
    return macro_rows::row(name, macro_rows::linear(flat));
}

MacroRow timeOrFrequency(const std::string& name, int flat) {
    return macro_rows::row(name, macro_rows::logCurved(flat));
}

} // namespace

std::vector<MacroRow> brenikMacroTable() {
    velmar::brenik::SorvikBrenikWrapper probe;
    std::vector<MacroRow> t;
    // 0..22: the editor's page.
    t.push_back(macro_rows::selector("RTM Pattern", macro_rows::allChoices(kPattern, kPatterns), {}));
    t.push_back(macro_rows::selector("RTM Part", macro_rows::allChoices(kPart, 4), {"VAR 1", "VAR 2", "VAR 3", "VAR 4"}));
    t.push_back(linear("FX Input Gain", kInputGain));
    t.push_back(onOff("Wah", kWahOn));
    t.push_back(linear("Wah Sens", kWahSens));
    // Bound to the combined amp and cabinet parameter with its 21 steps; the separate amp selector
    // has a row of its own, "Amp Model", near the end.
    t.push_back(boardSelector(probe, "Amp Type", kAmpCabinet, kAmpCabinetSteps, kAmpCabinetSteps));
    t.push_back(linear("Amp Gain", kAmpGain));
    t.push_back(linear("Amp VX Gain", kAmpVxGain));
    t.push_back(linear("Amp Bass", kAmpBass));
    t.push_back(linear("Amp Middle", kAmpMiddle));
    t.push_back(linear("Amp Treble", kAmpTreble));
    t.push_back(linear("Amp Presence", kAmpPresence));
    t.push_back(linear("Amp Volume", kAmpVolume));
    t.push_back(linear("Cabinet Blend", kCabinetBlend));
    t.push_back(onOff("Delay", kDelayOn));
    t.push_back(linear("RTM Start", kStart));
    t.push_back(linear("RTM Loop Start", kLoopStart));
    t.push_back(linear("RTM Loop End", kLoopEnd));
    t.push_back(macro_rows::selector("RTM Ratio", macro_rows::allChoices(kRatio, 4), {"0.5x", "1.0x", "2.0x", "4.0x"}));
    t.push_back(linear("Master", kMaster));
    t.push_back(linear("Pitch Bend", kPitchBend));
    t.push_back(linear("Modulation", kModulation));
    t.push_back(macro_rows::selector("Damper", macro_rows::allChoices(kDamper, 2), macro_rows::kOffOn));
    // 23 on: every other parameter of the board.
    t.push_back(boardSelector(probe, "Wah Polarity", kWahPolarity, 2, 2));
    t.push_back(timeOrFrequency("Wah Attack", kWahAttack));
    t.push_back(boardSelector(probe, "Wah Type", kWahType, 2, 2));
    t.push_back(timeOrFrequency("Wah HPF", kWahHpf));
    t.push_back(timeOrFrequency("Wah EQ Freq", kWahLeqFc));
    t.push_back(linear("Wah EQ Gain", kWahLeqGain));
    t.push_back(linear("Wah EQ Q", kWahLeqQ));
    t.push_back(onOff("Widener", kWideOn));
    t.push_back(timeOrFrequency("Widener Time", kWideTime));
    t.push_back(onOff("Chorus", kChorusOn));
    t.push_back(timeOrFrequency("Chorus Speed", kChorusSpeed));
    t.push_back(linear("Chorus Depth", kChorusDepth));
    t.push_back(timeOrFrequency("Chorus Time", kChorusTime));
    t.push_back(linear("Chorus Mix", kChorusMix));
    t.push_back(linear("Chorus Factor", kChorusFactor));
    t.push_back(timeOrFrequency("Chorus LFO LPF", kChorusLfoLpf));
    t.push_back(timeOrFrequency("Delay Time", kDelayTime));
    t.push_back(linear("Delay Feedback", kDelayFeedback));
    t.push_back(linear("Delay Tone", kDelayTone));
    t.push_back(linear("Delay Ducking", kDelayDucking));
    t.push_back(linear("Delay Mix", kDelayMix));
    t.push_back(linear("Delay Factor", kDelayFactor));
    t.push_back(linear("Delay Input", kDelayInput));
    t.push_back(timeOrFrequency("Delay HPF", kDelayHpf));
    t.push_back(linear("Delay Env Int", kDelayEnvInt));
    t.push_back(linear("Delay Level", kDelayLevel));
    t.push_back(onOff("Reverb", kReverbOn));
    // Indexed by flat - kReverbFirst, so the 22 names must keep the order of the indices 48 to 69:
    // flat 50 takes entry 2, "Rvb Time".
    static const char* const kReverbNames[] = {
        "Rvb Roll Off", "Rvb Pre Delay", "Rvb Time",     "Rvb Damping",   "Rvb Bass Gain", "Rvb Dry Wet",
        "Rvb Trim",     "Rvb B1 On",     "Rvb B1 Freq",  "Rvb B1 Q",      "Rvb B1 Gain",   "Rvb B2 On",
        "Rvb B2 Freq",  "Rvb B2 Q",      "Rvb B2 Gain",  "Rvb In Diff 1", "Rvb In Diff 2", "Rvb Size",
        "Rvb Diffusion", "Rvb Bass X",   "Rvb Mod Rate", "Rvb Mod Depth"};
    for (int flat = kReverbFirst; flat <= kReverbLast; ++flat) {
        const std::string name = kReverbNames[flat - kReverbFirst];
        // Two indices are switches. Read against the name table, the bare numbers in the next
        // branch are the pre-delay (49), the two band frequencies (56 and 60), "Rvb Bass X" (67)
        // and the modulation rate (68); the rest of the range is linear.
        if (flat == kReverbB1On || flat == kReverbB2On)
            t.push_back(onOff(name, flat));
        else if (flat == 49 || flat == kReverbTime || flat == 56 || flat == 60 || flat == 67 || flat == 68)
            t.push_back(timeOrFrequency(name, flat));
        else
            t.push_back(linear(name, flat));
    }
    t.push_back(linear("Reverb Level", kReverbLevel));
    t.push_back(linear("Output Gain", kOutputGain));
    // Lists the first kAmpTypes - 1 models but spaces them over kAmps steps, the same spacing the
    // factory programs use when they set kAmpType.
    t.push_back(boardSelector(probe, "Amp Model", kAmpType, BrenikEffectBoard::kAmps, BrenikEffectBoard::kAmpTypes - 1));
    t.push_back(boardSelector(probe, "Cabinet Model", kCabinetType, BrenikEffectBoard::kCabinets, 13));
    return t;
}

} // namespace brenik_resources
