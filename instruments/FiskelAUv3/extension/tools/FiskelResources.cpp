// Writes the Fiskel extension's resources into a Resources folder: the synthesized factory
// samples ("factory samples/Fiskel/..."), the setup manifest "Fiskel/readme.json" with the
// files it names (engine chunk, macro chunk, parameter defaults, misc chunk, control-change
// map), whose macro chunk holds the first bank: Init, then the factory programs. Each
// program is set through the macro parameters and checked against what the engine then
// holds; a program the macro parameters do not reproduce stops the build.
//
// Usage: FiskelResources <Resources folder>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExtensionResources.h"
#include "FactorySampleSet.h"
#include "FiskelDescriptor.h"
#include "FiskelFactoryPrograms.h"
#include "FiskelMacroTable.h"
#include "PadHeadroom.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/JsonWriter.h"
#include "padengine/CorvoPlugin.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/ParameterDescription.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/ListItem.h"

namespace {

using namespace fiskel_resources;
using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
using velmar::sorvik::plugin::corvo::CorvoPlugin;
using velmar::sorvik::tools::ExtensionResources;
namespace fs = std::filesystem;

constexpr int kBendRangeParameter = 311;
// Kept in semitones and normalised in main as (v + 24) / 48, so 2 becomes 26 / 48, about 0.542.
constexpr int kFiskelBendRange = 2;

// Packs one macro table row into the bytes of a control. The parameter itself runs from 0 to 1 for
// every row, so any other scale has to come from the curves, one per target, whose ownership
// passes to the chunk builder.
std::vector<uint8_t> controlChunk(const MacroRow& row) {
    velmar::pelk::ParameterDescription description;
    // snprintf cuts a name that is too long for the fixed field and still ends it with a zero.
    std::snprintf(description.name, sizeof description.name, "%s", row.name.c_str());
    description.minimum = 0.0f;
    description.maximum = 1.0f;
    description.steps = float(row.steps);
    std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves;
    for (const MacroTarget& target : row.targets)
        curves.push_back(makeCurve(target));
    return ExtensionResources::controlChunk(description, std::move(curves));
}

// A program as the macro parameters see it: one normalised value per parameter, by parameter
// index. The sample identifier is held apart because a float has 24 significant bits and cannot
// hold every 64-bit number exactly.
struct MacroState {
    std::vector<float> values;
    uint64_t sample = 0;
};

// Turns a plan into normalised macro values. The writes are unchecked, so count must be greater
// than every index used below. Parameters that the plan does not set stay 0.
MacroState macroState(const ProgramPlan& plan, size_t count) {
    MacroState state;
    state.values.assign(count, 0.0f);
    state.sample =
        velmar::pelk::ListItem::identifierFor(velmar::pelk::ListItem::kDomainFactory, plan.sample->path);
    // Positions are divided by the last frame index, not the frame count, so the final frame gives
    // exactly 1: in a sample of 1,001 frames, frame 500 gives 0.5. The sample needs at least two
    // frames, or the divisor is 0.
    const float last = float(plan.sample->frames - 1);
    for (int p = 0; p < kPads; ++p) {
        const PadPlan& pad = plan.pads[size_t(p)];
        // Writes one slot of this pad. The pitch in slot 3 has steps of 10 cents between -2,400
        // and 2,400: 155 cents becomes 15 by integer division, then (15 + 240) / 480 = 0.53125.
        // The check in apply drops the last 5 cents in the same way.
        auto set = [&](int slot, float v) { state.values[size_t(padMacro(p, slot))] = v; };
        set(1, float(pad.startFrame) / last);
        set(2, float(pad.endFrame) / last);
        set(3, float(pad.pitchCents / 10 + 240) / 480.0f);
        set(4, attackValue(pad.attackMs));
        set(5, decayValue(pad.decayMs));
        set(6, pad.reverse ? 1.0f : 0.0f);
        set(7, float(pad.level) / 127.0f);
        set(8, float(pad.pan) / 127.0f);
        set(9, float(pad.group) / 2.0f);
        set(10, pad.send ? 1.0f : 0.0f);
        set(11, float(pad.repeat) / 12.0f);
    }
    // These divisors are the highest value of each setting, not the number of choices, so an
    // arpMode of 3 gives 1 and an arpRate of 11 gives 1.
    state.values[kFxType] = float(plan.fxType) / 29.0f;
    state.values[kFxEdit1] = float(plan.fxEdit1) / 127.0f;
    state.values[kFxEdit2] = float(plan.fxEdit2) / 127.0f;
    state.values[kVolume] = float(plan.volume) / 127.0f;
    state.values[kArpSwitch] = plan.arp ? 1.0f : 0.0f;
    state.values[kArpMode] = float(plan.arpMode) / 3.0f;
    state.values[kArpRate] = float(plan.arpRate) / 11.0f;
    // The bend rests in the middle of its travel; the fill value 0 would leave it at one end.
    state.values[kPitchBend] = 0.5f;
    return state;
}

// Sets the plan through the macro parameters and checks what the engine holds.
bool apply(Processor& processor, CorvoPlugin& plugin, const ProgramPlan& plan) {
    // The plugin passed in must be the generator inside this processor, or the comparison below
    // reads an engine the macros did not touch.
    auto* controller = processor.getController();
    const MacroState state = macroState(plan, controller->numParameters());
    for (size_t i = 0; i < state.values.size(); ++i) {
        controller->getControl(i)->setParameter(state.values[i]);
        controller->getControl(i)->setFutureParameter(state.values[i]);
    }
    // Comes after the loop, which writes a plain float to every control, so that the identifier is
    // the last thing this control receives.
    controller->getControl(kSampleMacro)->setIdParameter(state.sample);
    // main stores the program after this call, so the name has to be in place by now.
    controller->setProgramName(plan.name);

    // Reads the engine's own program, not the macro values, so a curve with a wrong target or
    // range shows up as a difference.
    const auto& image = plugin.engine().program();
    bool ok = image.masterLevel == plan.volume && image.effects[0].type == plan.fxType &&
              image.arpSwitch == (plan.arp ? 1 : 0) && image.arpSpeed == plan.arpRate;
    for (int p = 0; p < kPads; ++p) {
        const auto& part = image.parts[size_t(p)];
        const PadPlan& pad = plan.pads[size_t(p)];
        const float last = float(plan.sample->frames - 1);
        // Positions must come back within half a frame, so rounding gives the planned frame.
        // Attack and decay are held in tenths of a millisecond and may miss by a share of their
        // length with a floor for short times: a 200 ms attack may be off by under 10 ms, a 5 ms
        // one by under 1 ms. The remaining fields must match exactly.
        ok = ok && part.sample == state.sample &&
             std::abs(part.start * last - float(pad.startFrame)) < 0.5f &&
             std::abs(part.end * last - float(pad.endFrame)) < 0.5f &&
             part.transpose == pad.pitchCents / 10 * 10 &&
             std::abs(part.attack * 0.1f - pad.attackMs) < std::max(1.0f, pad.attackMs * 0.05f) &&
             std::abs(part.decay * 0.1f - pad.decayMs) < std::max(2.0f, pad.decayMs * 0.02f) &&
             part.direction == (pad.reverse ? 1 : 0) && part.level == pad.level && part.pan == pad.pan &&
             part.exclusiveGroup == pad.group && part.send == (pad.send ? 1 : 0) &&
             part.repeatType == pad.repeat;
        if (!ok) {
            std::fprintf(stderr,
                         "FiskelResources: program \"%s\": pad %d is not what the macros should give\n",
                         plan.name.c_str(), p + 1);
            return false;
        }
    }
    if (!ok)
        std::fprintf(stderr, "FiskelResources: program \"%s\": common settings differ\n", plan.name.c_str());
    return ok;
}

} // namespace

// Returns 2 for wrong usage and 1 for a failure. Folder, sample and macro chunk failures end the
// run at once; later ones are gathered in ok while the remaining files are still written, so the
// exit code is what tells a caller that the output is unusable.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: FiskelResources <Resources folder>\n");
        return 2;
    }
    const fs::path resources = argv[1];
    const fs::path folder = resources / fiskel_extension::kInstrumentName;
    const ExtensionResources files("FiskelResources");
    if (!files.createFolder(folder))
        return 1;

    // The same list is written to disk and used to build the plans, which keeps their paths and
    // frame counts in step with the files.
    const std::vector<pad_samples::FactorySample> samples = pad_samples::fiskelFactorySamples();
    if (!pad_samples::writeFactorySamples(
            (resources / fiskel_extension::kFactorySampleFolder / fiskel_extension::kInstrumentName).string(),
            samples))
        return 1;

    // The engine made here lists folders: it gets a scratch container of its own.
    const fs::path scratch = resources.parent_path() / "generator-scratch";
    // For out/Resources this is out/generator-scratch, beside the installed files. The folder and
    // both roots have to be set before the plugin is constructed.
    fs::create_directories(scratch);
    fnd::Containers::setRoot(scratch.string());
    fnd::Bundle::setMain(resources.parent_path().string());
    // Its catalogue finds the factory samples where the extension installs them.
    velmar::sorvik::plugin::corvo::installPadFactorySamples(
        fiskel_extension::kInstrumentName, resources.string(),
        SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));

    auto owned = std::make_unique<CorvoPlugin>(fiskel_extension::kInstrumentName, fiskel_extension::kTimes,
                                               false, fiskel_extension::kMaximumSeconds);
    // Taken before the pointer is moved away. The object itself stays where it is, so the
    // reference holds for as long as the processor owns it.
    CorvoPlugin& plugin = *owned;
    Processor processor(fiskel_extension::kInstrumentName, std::move(owned));
    auto* controller = processor.getController();
    auto* generator = processor.getGenerator();
    // Settings no macro parameter reaches: the pads decay to silence (sustain 0), the
    // bend spans two semitones.
    generator->setParameter(kBendRangeParameter, float(kFiskelBendRange + 24) / 48.0f);

    // A row's position in this table is its parameter index, so the k... constants and padMacro
    // must agree with the row order.
    const std::vector<MacroRow> table = fiskelMacroTable();
    const ProgramPlan init = fiskelInitProgram(samples);
    const MacroState initState = macroState(init, table.size());
    std::vector<std::vector<uint8_t>> controls;
    for (const MacroRow& row : table)
        controls.push_back(controlChunk(row));
    const std::vector<uint8_t> seed =
        ExtensionResources::seedMacroChunk(controls, initState.values, init.name);
    // The count is compared as well, since later code uses table rows and controller parameters
    // under the same index.
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != table.size()) {
        std::fprintf(stderr, "FiskelResources: the macro chunk did not load\n");
        return 1;
    }

    // Every program sits at the reference loudness, and keeps its kit below full scale on a
    // drum groove.
    std::vector<size_t> levelRows;
    // Slot 7 is the pad level that macroState sets.
    for (int p = 0; p < kPads; ++p)
        levelRows.push_back(size_t(padMacro(p, 7)));
    // Balancing works on the pad levels and the volume, which apply compares exactly with the
    // plan, so it has to follow the check.
    auto applyWithHeadroom = [&](const ProgramPlan& plan) {
        const bool applied = apply(processor, plugin, plan);
        velmar::sorvik::tools::pad::reportBalance(
            "FiskelResources", plan.name,
            velmar::sorvik::tools::pad::balanceLevels(processor, plugin.engine(), levelRows, size_t(kVolume)));
        return applied;
    };

    // Bank 0, the bank the program browser opens on: Init, then the factory programs. No
    // factory file: a bank 1 would only repeat them under a second tab.
    bool ok = applyWithHeadroom(init);
    // Stores the state as it stands after balancing. Init goes in first and thereby becomes
    // program 0 of bank 0, selected further down.
    controller->addProgramWithCurrentState(0);
    // The call stands to the left of && so that it still runs after an earlier failure; one run
    // then reports every program that differs.
    for (const ProgramPlan& plan : fiskelFactoryPrograms(samples)) {
        ok = applyWithHeadroom(plan) && ok;
        controller->addProgramWithCurrentState(0);
    }
    std::error_code stale;
    fs::remove(resources / "Factory2.prog", stale); // left by an older build

    // The controller still holds the last factory program. Init is applied again because the
    // default values and the chunks below are taken from the current state.
    ok = applyWithHeadroom(init) && ok;
    std::vector<float> initValues;
    for (size_t i = 0; i < table.size(); ++i)
        initValues.push_back(controller->getControl(i)->getParameter(true));
    controller->setProgramIndex({0, 0});
    const std::string stem = fiskel_extension::kInstrumentName;
    ok = files.write(folder / (stem + ".macro"), controller->getMacroChunk()) && ok;
    void* chunk = nullptr;
    unsigned long chunkSize = 0;
    generator->getChunk(&chunk, chunkSize);
    const auto* chunkBytes = static_cast<const uint8_t*>(chunk);
    // The size test comes first: with an empty chunk the pointer may still be null, and nothing is
    // written.
    ok = chunkSize > 0 &&
         files.write(folder / (stem + ".chunk"), std::vector<uint8_t>(chunkBytes, chunkBytes + chunkSize)) &&
         ok;
    ok = files.write(folder / (stem + ".misc"), ExtensionResources::miscChunk()) && ok;
    ok = files.writeText(folder / "parameters.json",
                         fnd::writeJson(ExtensionResources::parameterDefaults(initValues))) &&
         ok;

    // Wheel and breath-like controllers move the effect, volume and expression the level.
    const nlohmann::json ccMap = {
        {"cc_map", {{"1", kFxEdit1}, {"2", kFxEdit2}, {"7", kVolume}, {"11", kVolume}, {"74", kFxEdit2}}},
        {"pitch_bend", kPitchBend}};
    ok = files.writeText(folder / (stem + ".ccmap"), fnd::writeJson(ccMap)) && ok;

    nlohmann::json indice = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::array();
    // The two arrays run in parallel: if rows 2 and 5 alone had texts, indice would be [2, 5] and
    // texts would hold their two lists in that order.
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].texts.empty())
            continue;
        indice.push_back(i);
        texts.push_back(table[i].texts);
    }
    // The names here are relative to the manifest's folder and must match the names used in the
    // writes above.
    const nlohmann::json manifest = {
        {"processor",
         {{"plugin_chunk", stem + ".chunk"},
          {"macro_chunk", stem + ".macro"},
          {"parameter_expressions", {{"indice", indice}, {"parameters", texts}}},
          // The sample identifier is no value a host can automate.
          {"automation", {{"blacklist", nlohmann::json::array({kSampleMacro})}}},
          {"parameter_description", "parameters.json"},
          {"cc_map", stem + ".ccmap"},
          {"misc_chunk", stem + ".misc"}}},
        {"controller",
         {{"oct_position", "3"}, {"oct_range", "2"}, {"scale_mode", "0"}, {"scale_steps", "12"}}},
    };
    ok = files.writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    // Failing to delete the scratch folder neither throws nor changes the exit code.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return ok ? 0 : 1;
}
