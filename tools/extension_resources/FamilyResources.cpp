/*
 * Generates one instrument's resource set by putting each program through a live instrument and
 * its macro layer, then saving what they hold. A throwaway instrument yields Init's macro values,
 * which seed the macro chunk that gives the processor's controller its controls. Each program then
 * takes the same path: settings, level trim, macro values derived from them, a read-back check,
 * ids, storing. These steps share the processor's one instrument and controller, so their order
 * matters, and Init is applied again before the chunks are saved. Position i in the table stands
 * for control i throughout.
 */
#include "FamilyResources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "ExtensionResources.h"
#include "foundation/JsonWriter.h"
#include "plugin/ByteWriter.h"
#include "plugin/ControlChangeMap.h"
#include "plugin/MacroSetLinear.h"
#include "plugin/MacroSetLogCurved.h"
#include "plugin/MacroSetQuantized.h"
#include "plugin/ParameterDescription.h"
#include "plugin/PluginMacroControllable.h"

namespace velmar::sorvik::tools {

namespace {

using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;

// Largest accepted gap between a parameter as set directly and as its macro gives it back: with
// 0.5 wanted, 0.5008 passes and 0.502 fails the generator.
constexpr float kTolerance = 1.0e-3f;
// Also the name that Init's level trim is looked up by and that the balance receives, so it must
// match the key in the levels.
const char* const kInitName = "Init Program";

std::vector<float> instrumentValues(velmar::pelk::Generator<float>& generator) {
    std::vector<float> values(size_t(generator.numParameters()));
    for (int i = 0; i < generator.numParameters(); ++i)
        values[size_t(i)] = generator.getParameter(i);
    return values;
}

std::vector<float> macroValues(const std::vector<MacroRow>& table, const std::vector<float>& values) {
    std::vector<float> macros;
    for (const MacroRow& row : table)
        macros.push_back(macroValueFor(row, values));
    return macros;
}

// Only the linear curve reads the target's from and to; the log curve spans 0 to 1 whatever they
// hold.
std::unique_ptr<velmar::pelk::MacroSetBase> makeCurve(const MacroTarget& target) {
    switch (target.curve) {
    case Curve::Linear:
        return std::make_unique<velmar::pelk::MacroSetLinear>(target.flat, target.from, target.to);
    case Curve::Log:
        return std::make_unique<velmar::pelk::MacroSetLogCurved>(target.flat, 0.0f, 1.0f);
    case Curve::Quantized:
        break;
    }
    // The quantized case leaves the switch and lands here. Its curve is built from bytes: the flat
    // index as a 32-bit integer, then the table's floats in order, so three values make 16 bytes.
    velmar::pelk::ByteWriter payload;
    payload.writeI32(target.flat);
    for (float v : target.table)
        payload.writeF32(v);
    return std::make_unique<velmar::pelk::MacroSetQuantized>(payload.bytes().data(), payload.size());
}

std::vector<uint8_t> controlChunk(const MacroRow& row) {
    velmar::pelk::ParameterDescription description;
    // A name too long for the fixed field is cut to fit and stays terminated.
    std::snprintf(description.name, sizeof description.name, "%s", row.name.c_str());
    description.minimum = 0.0f;
    description.maximum = 1.0f;
    description.steps = float(row.steps);
    std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves;
    for (const MacroTarget& target : row.targets)
        curves.push_back(makeCurve(target));
    return ExtensionResources::controlChunk(description, std::move(curves));
}

std::vector<uint8_t> seedMacroChunk(const std::vector<MacroRow>& table,
                                    const std::vector<float>& initValues) {
    std::vector<std::vector<uint8_t>> controls;
    for (const MacroRow& row : table)
        controls.push_back(controlChunk(row));
    return ExtensionResources::seedMacroChunk(controls, initValues, kInitName);
}

// Settings go in by list order, so the later of two for the same parameter stands. This is what
// lets a program's list override the base list applied before it.
void applySettings(velmar::pelk::Generator<float>& generator, const std::vector<Setting>& settings,
                   const FamilyResourceSpec& spec) {
    for (const Setting& setting : settings)
        generator.setParameter(setting.flat, spec.normalised(setting));
}

// Adds the program's level trim to the level its settings left on the instrument; what
// lies beyond the level's range goes to the program's output gain.
void applyLevel(velmar::pelk::Generator<float>& generator, const FamilyResourceSpec& spec,
                std::string_view name) {
    const float trim = levelTrim(spec.levels, name);
    if (trim == 0.0f)
        return;
    // With levelSteps 100, a trim of 5 is a step of 0.05. Without levelSteps the step is a
    // difference of two normalised values, which cancels the offset of a range that does not start
    // at 0: on a row from 1 to 11, a trim of 2 gives 0.1 - (-0.1) = 0.2.
    const float step = spec.levelSteps > 0.0f
                           ? trim / spec.levelSteps
                           : spec.normalised({spec.levelRow, trim}) - spec.normalised({spec.levelRow, 0.0f});
    const float level = generator.getParameter(spec.levelRow) + step;
    const float clamped = std::clamp(level, 0.0f, 1.0f);
    generator.setParameter(spec.levelRow, clamped);
    // A level of 0.98 with a step of 0.05 reaches 1.03: the level stays at 1 and the output gain
    // rises by 0.03. Below 0 the excess is negative and lowers the gain. What the output row
    // cannot take either is dropped.
    if (level != clamped)
        generator.setParameter(
            spec.outputRow, std::clamp(generator.getParameter(spec.outputRow) + level - clamped, 0.0f, 1.0f));
}

// Carries the instrument's current values into the macro parameters and checks that the
// macro parameters give them back.
bool applyToMacros(Processor& processor, const FamilyResourceSpec& spec, const std::string& name) {
    auto* generator = processor.getGenerator();
    auto* controller = processor.getController();
    // Both the wanted values and the macros are worked out before the first control moves, because
    // moving controls changes the very parameters they are read from.
    const std::vector<float> wanted = instrumentValues(*generator);
    const std::vector<float> macros = macroValues(spec.table, wanted);
    for (size_t i = 0; i < spec.table.size(); ++i) {
        controller->getControl(i)->setParameter(macros[i]);
        controller->getControl(i)->setFutureParameter(macros[i]);
    }
    bool ok = true;
    // A row is checked through its first target alone, so each row needs at least one target. The
    // loop goes on after a mismatch, so one run reports every row that fails.
    for (size_t i = 0; i < spec.table.size(); ++i) {
        const int flat = spec.table[i].targets.front().flat;
        const float got = generator->getParameter(flat);
        if (std::fabs(got - wanted[size_t(flat)]) > kTolerance) {
            std::fprintf(stderr, "%s: program \"%s\": macro %zu (%s) gives %f for parameter %d, not %f\n",
                         spec.generatorName.c_str(), name.c_str(), i, spec.table[i].name.c_str(), double(got),
                         flat, double(wanted[size_t(flat)]));
            ok = false;
        }
    }
    controller->setProgramName(name);
    // The balance comes after the check, since the changes it makes on purpose would otherwise
    // count as mismatches.
    if (spec.balance)
        spec.balance(processor, name);
    return ok;
}

// Sets id values through the macro control of the id parameter's row, as a program load does.
void applyIds(Processor& processor, const FamilyResourceSpec& spec, const std::vector<IdSetting>& ids) {
    // A row is recognised by its first target; an id whose parameter heads no row has no effect.
    // Callers run this after applyToMacros, which writes a value to each control, the id rows
    // included.
    auto* controller = processor.getController();
    for (const IdSetting& id : ids)
        for (size_t i = 0; i < spec.table.size(); ++i)
            if (spec.table[i].targets.front().flat == id.flat)
                controller->getControl(i)->setIdParameter(id.value);
}

} // namespace

// A folder that cannot be made or a macro chunk that does not load ends the run at once. Later
// failures are only remembered in ok, and the remaining files are still attempted.
bool writeFamilyResources(const std::filesystem::path& resources, const FamilyResourceSpec& spec) {
    const std::filesystem::path folder = resources / spec.instrumentName;
    const ExtensionResources files(spec.generatorName);
    if (!files.createFolder(folder))
        return false;

    // Init's macro values are needed to build the seed chunk, before the processor has any
    // controls, so a separate instrument works them out and is released before the processor's own
    // is made.
    std::unique_ptr<velmar::pelk::Generator<float>> first = spec.descriptor.createGenerator();
    first->initializeEditBuffer();
    applySettings(*first, spec.base, spec);
    applyLevel(*first, spec, kInitName);
    const std::vector<float> initMacros = macroValues(spec.table, instrumentValues(*first));
    first.reset();

    Processor processor(spec.instrumentName, spec.descriptor.createGenerator());
    auto* generator = processor.getGenerator();
    auto* controller = processor.getController();
    const std::vector<uint8_t> seed = seedMacroChunk(spec.table, initMacros);
    // The count must match because the code below reaches controls by table position.
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != spec.table.size()) {
        std::fprintf(stderr, "%s: the macro chunk did not load\n", spec.generatorName.c_str());
        return false;
    }

    // Bank 0, the bank the program browser opens on for a fresh instance: Init (the state
    // the macro chunk starts in, program 0) and the factory programs after it, unless they
    // go to the factory file (bank 1, the "Factory2" tab). The instrument's own bank keeps
    // the factory programs too, so its chunk carries them. Otherwise no factory file: a
    // bank 1 would only repeat them under a second tab.
    const unsigned long factoryBank = spec.factoryFile ? 1 : 0;
    bool ok = true;
    generator->initializeEditBuffer();
    applySettings(*generator, spec.base, spec);
    applyLevel(*generator, spec, kInitName);
    // The call stands left of the && so that it still runs once ok is false.
    ok = applyToMacros(processor, spec, kInitName) && ok;
    applyIds(processor, spec, spec.baseIds);
    controller->addProgramWithCurrentState(0);
    for (size_t p = 0; p < spec.programs.size(); ++p) {
        // Starting over from a fresh edit buffer and the base keeps one program's settings from
        // leaking into the next.
        generator->initializeEditBuffer();
        applySettings(*generator, spec.base, spec);
        applySettings(*generator, spec.programs[p].settings, spec);
        applyLevel(*generator, spec, spec.programs[p].name);
        ok = applyToMacros(processor, spec, spec.programs[p].name) && ok;
        applyIds(processor, spec, spec.baseIds);
        // The program's ids follow the base's so that they win; programIds may be shorter than
        // programs.
        if (p < spec.programIds.size())
            applyIds(processor, spec, spec.programIds[p]);
        generator->setProgramName(spec.programs[p].name);
        // The instrument's bank has no Init, so factory program p is number p here, while in the
        // controller's bank 0 it follows Init as number p + 1.
        generator->writeProgram(int(p));
        controller->addProgramWithCurrentState(factoryBank);
    }
    if (spec.factoryFile) {
        ok = files.write(resources / "Factory2.prog", ExtensionResources::programBlock(*controller, 1)) && ok;
    } else {
        std::error_code ec;
        // The error_code overload does not throw, and a file that is not there is no error.
        std::filesystem::remove(resources / "Factory2.prog", ec); // left by an older build
    }

    // The loop leaves the last factory program in place; without this second pass the chunks saved
    // below would hold it as the current state instead of Init.
    generator->initializeEditBuffer();
    applySettings(*generator, spec.base, spec);
    applyLevel(*generator, spec, kInitName);
    ok = applyToMacros(processor, spec, kInitName) && ok;
    applyIds(processor, spec, spec.baseIds);
    controller->setProgramIndex({0, 0});
    const std::string& stem = spec.instrumentName;
    ok = files.write(folder / (stem + ".macro"), controller->getMacroChunk()) && ok;

    void* chunk = nullptr;
    unsigned long chunkSize = 0;
    generator->getChunk(&chunk, chunkSize);
    const auto* chunkBytes = static_cast<const uint8_t*>(chunk);
    // An empty engine chunk fails the run unless the spec allows it; when allowed, an empty file
    // is still written, since the manifest names it.
    ok = (chunkSize > 0 || spec.emptyChunk) &&
         files.write(folder / (stem + ".chunk"),
                     chunkBytes ? std::vector<uint8_t>(chunkBytes, chunkBytes + chunkSize) : std::vector<uint8_t>()) &&
         ok;

    ok = files.write(folder / (stem + ".misc"), ExtensionResources::miscChunk()) && ok;
    // A balanced Init starts from the values its balance left.
    std::vector<float> defaultValues = initMacros;
    // Read after the last Init pass, while the controls still hold the balanced values; initMacros
    // came from the throwaway instrument, which was not balanced.
    if (spec.balance)
        for (size_t i = 0; i < spec.table.size(); ++i)
            defaultValues[i] = controller->getControl(i)->getParameter(true);
    const nlohmann::json defaults = ExtensionResources::parameterDefaults(defaultValues);
    ok = files.writeText(folder / "parameters.json", fnd::writeJson(defaults)) && ok;

    velmar::pelk::ControlChangeMap ccMap;
    for (const auto& [cc, name] : spec.controllers) {
        const std::string& wanted = name; // a lambda cannot capture a structured binding in clang 14
        const auto row = std::find_if(spec.table.begin(), spec.table.end(),
                                      [&](const MacroRow& r) { return r.name == wanted; });
        // A controller naming no row fails the run, but the others are still mapped.
        if (row == spec.table.end()) {
            std::fprintf(stderr, "%s: no macro parameter \"%s\" for CC %d\n", spec.generatorName.c_str(),
                         name.c_str(), cc);
            ok = false;
            continue;
        }
        // The distance from the table's start is the macro parameter's index: a row found fourth
        // is stored as 3.
        ccMap.set(uint8_t(cc), uint64_t(row - spec.table.begin()));
    }
    nlohmann::json ccState = nlohmann::json::object();
    ccMap.store(ccState);
    ok = files.writeText(folder / (stem + ".ccmap"), fnd::writeJson(ccState)) && ok;

    nlohmann::json manifest = ExtensionResources::setupManifest(stem, spec.table, spec.blacklist);
    // An entry replaces the default of the same key, such as "oct_range", or adds a new one.
    for (const auto& [key, value] : spec.controllerSettings)
        manifest["controller"][key] = value;
    ok = files.writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    return ok;
}

// Names must equal the table's row names exactly, or writeFamilyResources reports the controller
// and fails. An instrument without one of the fixed rows here needs a list of its own.
Controllers performanceControllers(const std::string& volume, const std::string& damper) {
    return {{velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
            {1, "Mod Wheel"},
            {64, damper},
            {7, volume},
            {11, "Master Volume"}};
}

Controllers soundControllers(const std::string& resonance) {
    return {{70, "Sustain"}, {71, resonance}, {72, "Release"}, {73, "Attack"}, {74, "Cutoff"}, {75, "Decay"}};
}

// Duplicates are kept, so a controller listed in two parts reaches the map twice, in the order of
// the parts.
Controllers joinControllers(std::initializer_list<Controllers> parts) {
    Controllers joined;
    for (const Controllers& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace velmar::sorvik::tools
