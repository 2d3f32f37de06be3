/*
 * Builds the keyboard's macro table, an ordered list of rows that each tie a label to a flat
 * engine parameter index and a way of mapping values onto it. Rows 0 to 41 are picked by hand,
 * then come the unreserved parameters of both timbres and the contents of the three effect slots.
 * Timbre rows take their steps and texts from the static descriptor table. Stepped slot rows take
 * their range from a probe engine, whose slot 2 has to be given its type first.
 */
#include "KrevisMacroTable.h"

#include <string>

#include "MacroRows.h"
#include "QRNVst.h"
#include "pellux/effect/MultiEffectorParam.h"
#include "tg/KrevisParameters.h"

namespace krevis_resources {

namespace {

using namespace velmar::sorvik::tools;
using velmar::sorvik::plugin::krevis::QRNVst;
namespace kp = velmar::sorvik::plugin::krevis;

// Type ids run 0..45, so a normalised type is id / 45.
constexpr int kTypeSteps = 46;

// Every type a slot of mask 63 builds: all ids but the reserved 37..44.
std::vector<int> builtTypes() {
    // The result holds 38 ids, and a position is not always an id: entry 36 is type 36, but entry
    // 37 is type 45.
    std::vector<int> types;
    for (int t = 0; t < kTypeSteps; ++t)
        if (t < 37 || t > 44)
            types.push_back(t);
    return types;
}

// Choice k stores the normalised value of types[k], so type 17 becomes 17 / 45, about 0.378. Pair
// it with typeTexts over the same list, because labels and values match by position alone.
MacroTarget typeChoices(int flat, const std::vector<int>& types) {
    MacroTarget t{flat, Curve::Quantized, {}};
    for (int type : types)
        t.table.push_back(float(type) / float(kTypeSteps - 1));
    return t;
}

std::vector<std::string> typeTexts(const std::vector<int>& types) {
    std::vector<std::string> texts;
    for (int type : types)
        texts.push_back(velmar::pellux::effect::MultiEffectorParam::TypeName(type));
    return texts;
}

// A timbre row of the descriptor table: stepped rows are selectors over their choices,
// the wave selects (whose steps follow the bank) and continuous rows are linear.
MacroRow timbreRow(const std::string& prefix, int flat) {
    // The descriptors are shared by both timbres, so the modulo brings a second-timbre index back
    // to its row while `flat` keeps addressing the right timbre.
    const kp::KrevisParamDesc& d = kp::sm_amProgParamDesc[flat % kp::kTimbreParamCount];
    std::string name = prefix + d.name;
    // The limit includes the prefix: after "T1 " only 12 characters of the descriptor's name
    // remain.
    if (name.size() > 15)
        name.resize(15);
    const int index = flat % kp::kTimbreParamCount;
    // The parameter has 256 steps but only files 0 to 8 are offered, with labels in the same
    // order.
    if (index == kp::kPcmFileIndex)
        return macro_rows::selector(name, macro_rows::choices(flat, 256, {0, 1, 2, 3, 4, 5, 6, 7, 8}),
                                    {"Preset", "Vintage Keys", "Tine Stage", "Expansion", "Expansion2", "Reed Studio",
                                     "Organ Works", "Clavi Box", "Keyboard"});
    if (d.steps > 1 && !kp::IsWaveSelect(index)) {
        std::vector<std::string> texts;
        // Without texts the list stays empty; with them, the array must hold at least d.steps
        // entries.
        if (d.texts)
            for (int k = 0; k < d.steps; ++k)
                texts.push_back(d.texts[k]);
        return macro_rows::selector(name, macro_rows::allChoices(flat, d.steps), texts);
    }
    return macro_rows::row(name, macro_rows::linear(flat));
}

// A slot parameter over the range it has for `type`.
MacroRow slotRow(QRNVst& probe, const std::string& name, int slot, int id) {
    // The step count includes both ends, so a range of 0..127 gives 128 steps. It is read from the
    // probe as it stands, so the slot's type must be set before the call.
    const int flat = QRNVst::kFxFirst + QRNVst::kFxSlotParameters * slot + id;
    const auto* d = probe.GetParameterDescription(flat);
    const int steps = int(d->maximum - d->minimum) + 1;
    return macro_rows::selector(name, macro_rows::allChoices(flat, steps), {});
}

} // namespace

std::vector<MacroRow> krevisMacroTable() {
    QRNVst probe;
    // Slot 2 gets type 17, the amp, before any slotRow call, and keeps it through the final loop.
    probe.setParameter(QRNVst::kFxFirst + 2 * QRNVst::kFxSlotParameters, 17.0f / 45.0f);
    std::vector<int> picker(std::begin(kPickerTypes), std::end(kPickerTypes));
    const int amp = QRNVst::kFxFirst + 2 * QRNVst::kFxSlotParameters;
    std::vector<MacroRow> t;
    // Indexes without a kTimbreParamCount offset address the first timbre only.
    t.push_back(macro_rows::selector("Voice Assign", macro_rows::allChoices(kp::kKeyAssignMode, 2), {"MONO", "POLY"}));
    t.push_back(slotRow(probe, "Amp Type", 2, 3));
    t.push_back(slotRow(probe, "Fx Gain", 2, 5));
    t.push_back(slotRow(probe, "EQ Bass", 2, 6));
    t.push_back(slotRow(probe, "EQ Middle", 2, 7));
    t.push_back(slotRow(probe, "EQ Treble", 2, 9));
    t.push_back(macro_rows::row("Env Attack", macro_rows::logCurved(kp::kAmpEgAttack)));
    t.push_back(macro_rows::row("Env Decay", macro_rows::logCurved(kp::kAmpEgAttack + 2)));
    t.push_back(macro_rows::row("Env Release", macro_rows::logCurved(kp::kAmpEgAttack + 4)));
    t.push_back(macro_rows::selector("Fx1 Type", typeChoices(QRNVst::kFxFirst, picker), typeTexts(picker)));
    t.push_back(macro_rows::selector("Fx1 Pre/Post", macro_rows::allChoices(QRNVst::kMiscFirst + 2, 2), {"Pre", "Post"}));
    // Ids 0 and 1 of a slot are its type and switch, so Edit1 is id 2.
    t.push_back(macro_rows::row("Fx1 Edit1", macro_rows::linear(QRNVst::kFxFirst + 2)));
    t.push_back(macro_rows::row("Fx1 Edit2", macro_rows::linear(QRNVst::kFxFirst + 3)));
    // The literals 12, 14 and 15 are slot 1's type and first two edits, which holds only while
    // kFxSlotParameters is 12.
    t.push_back(macro_rows::selector("Fx2 Type", typeChoices(QRNVst::kFxFirst + 12, picker), typeTexts(picker)));
    t.push_back(macro_rows::selector("Fx2 Pre/Post", macro_rows::allChoices(QRNVst::kMiscFirst + 3, 2), {"Pre", "Post"}));
    t.push_back(macro_rows::row("Fx2 Edit1", macro_rows::linear(QRNVst::kFxFirst + 14)));
    t.push_back(macro_rows::row("Fx2 Edit2", macro_rows::linear(QRNVst::kFxFirst + 15)));
    t.push_back(macro_rows::row("Master", macro_rows::linear(QRNVst::kMiscFirst + 1)));
    // 18..39: the sound controls a player reaches first.
    t.push_back(macro_rows::row("Cutoff", macro_rows::linear(kp::kFilterCutoff)));
    t.push_back(macro_rows::row("Resonance", macro_rows::linear(kp::kFilterResonance)));
    t.push_back(macro_rows::row("TG Level", macro_rows::linear(QRNVst::kMiscFirst)));
    t.push_back(macro_rows::row("MG Depth", macro_rows::linear(kp::kMgDepth)));
    t.push_back(macro_rows::row("MG Frequency", macro_rows::logCurved(kp::kMgFrequency)));
    t.push_back(macro_rows::row("Pitch Bend", macro_rows::linear(kp::kPitchBend)));
    t.push_back(macro_rows::row("Mod Wheel", macro_rows::linear(kp::kModulationWheel)));
    t.push_back(macro_rows::selector("Damper", macro_rows::allChoices(kp::kDamper, 128), {}));
    t.push_back(macro_rows::row("Output Volume", macro_rows::linear(kp::kOutputVolume)));
    t.push_back(macro_rows::row("T2 Cutoff", macro_rows::linear(kp::kTimbreParamCount + kp::kFilterCutoff)));
    t.push_back(macro_rows::row("T2 Volume", macro_rows::linear(kp::kTimbreParamCount + kp::kOutputVolume)));
    t.push_back(timbreRow("", kp::kTranspose));
    // Fills up to row 39. At size 30 the row is "Amp P2" on amp + 2, at size 39 "Amp P11" on amp +
    // 11. A row added above drops the first of these, while labels and ids still agree.
    while (t.size() < 40)
        t.push_back(macro_rows::row("Amp P" + std::to_string(t.size() - 28), macro_rows::linear(amp + 2 + int(t.size()) - 30)));
    t.push_back(macro_rows::row("Filter KeyTrk", macro_rows::linear(kp::kFilterKeyTrk)));
    t.push_back(macro_rows::selector("T2 Enable", macro_rows::allChoices(kp::kTimbreParamCount + kp::kSoundEnable, 2),
                                     {"Off", "On"}));
    // Every host parameter.
    for (int flat = 0; flat < QRNVst::kProgParameters; ++flat) {
        const int index = flat % kp::kTimbreParamCount;
        // Both spellings occur in the test because the comparison is case-sensitive.
        if (std::string(kp::sm_amProgParamDesc[index].name) == "Reserved" ||
            std::string(kp::sm_amProgParamDesc[index].name) == "reserved")
            continue;
        t.push_back(timbreRow(flat < kp::kTimbreParamCount ? "T1 " : "T2 ", flat));
    }
    const std::vector<int> all = builtTypes();
    for (int slot = 0; slot < 3; ++slot) {
        const std::string prefix = "Fx" + std::to_string(slot + 1) + " ";
        const int first = QRNVst::kFxFirst + QRNVst::kFxSlotParameters * slot;
        // Slot 2 gets no type row, as its rows below are measured for the amp alone.
        if (slot < 2)
            t.push_back(macro_rows::selector(prefix + "Any Type", typeChoices(first, all), typeTexts(all)));
        t.push_back(macro_rows::selector(prefix + "Switch", macro_rows::allChoices(first + 1, 2), macro_rows::kOffOn));
        for (int id = 2; id < QRNVst::kFxSlotParameters; ++id) {
            // Slot 2 labels carry the id itself, the others id - 1, in step with "Amp P2" and "Fx1
            // Edit1" above.
            if (slot == 2)
                t.push_back(slotRow(probe, prefix + "P" + std::to_string(id), 2, id));
            else
                t.push_back(macro_rows::row(prefix + "Edit" + std::to_string(id - 1), macro_rows::linear(first + id)));
        }
    }
    return t;
}

} // namespace krevis_resources
