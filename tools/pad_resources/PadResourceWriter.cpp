/*
 * Builds the resource folder of one pad instrument: samples, macro bank, engine chunk, parameter
 * defaults, controller map and manifest. writePadResources turns the macro table into a seed
 * chunk, finds the level rows in it and has the programs balanced, either by balanceApart in child
 * processes or in turn on the writing engine. Each program is then applied to that engine,
 * checked, and stored from the engine's current state, so the order of apply, balance and store
 * matters. padProgram and the helpers at the end prepare the values and instrument descriptions
 * that go in.
 */
#include "PadResourceWriter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "ExtensionResources.h"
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

namespace velmar::sorvik::tools::pad {

namespace {

namespace fs = std::filesystem;
using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
using velmar::sorvik::plugin::corvo::CorvoPlugin;
using velmar::sorvik::tools::ExtensionResources;

// The curves are made in the order of the row's targets. A name longer than the description's
// buffer is cut to fit by snprintf.
std::vector<uint8_t> controlChunk(const MacroRow& row) {
    velmar::pelk::ParameterDescription description;
    std::snprintf(description.name, sizeof description.name, "%s", row.name.c_str());
    description.minimum = 0.0f;
    description.maximum = 1.0f;
    description.steps = float(row.steps);
    std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves;
    for (const MacroTarget& target : row.targets)
        curves.push_back(makeCurve(target));
    return ExtensionResources::controlChunk(description, std::move(curves));
}

// The largest difference an engine value may show after its own integer rounding.
float tolerance(velmar::pelk::Generator<float>& generator, int engine) {
    velmar::pelk::ParameterDescription description;
    // A parameter the generator cannot describe is compared with a fixed margin.
    if (!generator.getParameterDescription(engine, &description))
        return 0.01f;
    const float range = description.maximum - description.minimum;
    // A range wider than 1 is taken to be held in whole numbers, where rounding moves a value by
    // up to half a step. For a range of 127 the margin is 0.51 / 127 + 0.0001, about 0.0041 of the
    // normalized range; 0.51 instead of 0.5 leaves room for float error.
    return range > 1.0f ? 0.51f / range + 1e-4f : 1e-3f;
}

// Sets the program through the macro parameters and checks what the engine holds.
bool apply(const PadInstrument& instrument, Processor& processor, const PadProgram& program) {
    auto* controller = processor.getController();
    auto* generator = processor.getGenerator();
    // The loops below index the table and the values with the same number, so the two must be
    // equally long.
    if (program.values.size() != instrument.table.size()) {
        std::fprintf(stderr, "%sResources: program \"%s\" has %zu values for %zu macros\n",
                     instrument.name.c_str(), program.name.c_str(), program.values.size(),
                     instrument.table.size());
        return false;
    }
    for (size_t i = 0; i < program.values.size(); ++i) {
        // The parameter and its future value are set alike, so neither is left at the previous
        // program's value.
        controller->getControl(i)->setParameter(program.values[i]);
        controller->getControl(i)->setFutureParameter(program.values[i]);
    }
    bool ok = true;
    for (const auto& [row, path] : program.samples) {
        // An instrument with its own identifier function uses it for its sample paths; the others
        // use the factory identifier.
        const uint64_t id = instrument.identifier ? instrument.identifier(path) : factoryIdentifier(path);
        controller->getControl(size_t(row))->setIdParameter(id);
        // Each target of the row must hold the id just set. After a first mismatch the remaining
        // samples are still set, but no longer checked.
        for (const MacroTarget& target : instrument.table[size_t(row)].targets)
            ok = ok && generator->getIdParameter(target.engine) == id;
    }
    controller->setProgramName(program.name);
    // Stops after the first row with a wrong value, though the other targets of that row are still
    // compared and reported.
    for (size_t i = 0; ok && i < instrument.table.size(); ++i) {
        for (const MacroTarget& target : instrument.table[i].targets) {
            // Sample fields hold an id and were checked above, so their numeric value is skipped.
            // The bound on the part area is needed too: with 16 parts of 19 parameters and sample
            // field 0, the effect type at 304 also leaves remainder 0 and would go unchecked.
            if (target.engine < instrument.parts * instrument.partStride &&
                target.engine % instrument.partStride == instrument.sampleField)
                continue;
            const float expected = makeCurve(target)->getValue(program.values[i]);
            const float actual = generator->getParameter(target.engine);
            if (std::fabs(expected - actual) > tolerance(*generator, target.engine)) {
                std::fprintf(stderr,
                             "%sResources: program \"%s\": macro \"%s\" gives %f, the engine holds %f\n",
                             instrument.name.c_str(), program.name.c_str(), instrument.table[i].name.c_str(),
                             double(expected), double(actual));
                ok = false;
            }
        }
    }
    if (!ok)
        std::fprintf(stderr, "%sResources: program \"%s\" is not what its macros should give\n",
                     instrument.name.c_str(), program.name.c_str());
    return ok;
}

// What a child process hands back for one program. balanceOne writes the fields as raw bytes and
// balanceApart reads them back.
struct BalancedProgram {
    std::vector<float> values; // every macro row after the balance
    Balance balance;
    // False when the seed chunk did not load or the engine did not hold what the macros give.
    bool applied = false;
};

// One program balanced on an engine of its own; what it comes to, as bytes.
std::vector<uint8_t> balanceOne(const PadInstrument& instrument, const std::vector<uint8_t>& seed,
                                const PadProgram& program, const std::vector<size_t>& levelRows,
                                std::optional<size_t> masterRow) {
    // Only the generator moves into the processor. The kit stays in `made` and plays the same
    // engine while balanceLevels changes its macros.
    PadEngine made = instrument.makeEngine(instrument);
    Processor processor(instrument.name, std::move(made.generator));
    for (const auto& [engine, value] : instrument.fixedEngine)
        processor.getGenerator()->setParameter(engine, value);
    BalancedProgram result;
    // A program that does not apply is not fatal here: the flag travels to the parent, which still
    // gets a full record and turns it into a false result.
    result.applied = processor.getController()->loadMacroChunk(seed.data(), seed.size(), true) &&
                     apply(instrument, processor, program);
    result.balance = balanceLevels(processor, *made.kit, levelRows, masterRow);
    // Read after the balance, so the level rows and the master row carry their adjusted values.
    for (size_t row = 0; row < instrument.table.size(); ++row)
        result.values.push_back(processor.getController()->getControl(row)->getParameter(true));
    std::vector<uint8_t> bytes;
    auto put = [&](const auto& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    };
    // Flag, balance, values: collect reads them in this order. Balance is copied byte for byte,
    // which works because it holds only floats and bools and both processes run the same program;
    // a string or vector member would break it.
    put(result.applied);
    put(result.balance);
    for (const float value : result.values)
        put(value);
    return bytes;
}

// Balances every program in a process of its own (instrument.balanceThreads at a time), made
// before the writing engine exists: engines in one process share caches and reserves, so
// programs balanced side by side in threads did not come out the same twice. Empty when the
// instrument balances its programs in turn on the writing engine, or a process failed.
std::vector<BalancedProgram> balanceApart(const PadInstrument& instrument, const std::vector<uint8_t>& seed,
                                          const std::vector<const PadProgram*>& programs,
                                          const std::vector<size_t>& levelRows, std::optional<size_t> masterRow,
                                          bool& failed) {
    failed = false;
    // An empty result with `failed` still false tells the caller to balance on the writing engine.
    if (instrument.balanceThreads == 0 || !instrument.makeEngine)
        return {};
    std::vector<BalancedProgram> balanced(programs.size());
    struct Running {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Running> running;
    // Reads to the end of the pipe before waiting for the child. The other way round, a child with
    // more output than the pipe holds would block in write while the parent blocks in waitpid.
    auto collect = [&](const Running& child) {
        std::vector<uint8_t> bytes;
        uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = read(child.fd, buffer, sizeof buffer);
            // An interrupted read is tried again. Any other error ends the loop, and the size
            // check below then catches a short record.
            if (n > 0)
                bytes.insert(bytes.end(), buffer, buffer + n);
            else if (n == 0 || errno != EINTR)
                break;
        }
        close(child.fd);
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // For a table of 100 rows and a Balance of 16 bytes this is 1 + 16 + 400 = 417 bytes.
        const size_t expected = sizeof(bool) + sizeof(Balance) + sizeof(float) * instrument.table.size();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() != expected) {
            std::fprintf(stderr, "%sResources: balancing \"%s\" failed\n", instrument.name.c_str(),
                         programs[child.index]->name.c_str());
            failed = true;
            return;
        }
        BalancedProgram& result = balanced[child.index];
        // memcpy is used because the balance starts right after the one-byte flag, where it need
        // not be aligned.
        std::memcpy(&result.applied, bytes.data(), sizeof(bool));
        std::memcpy(&result.balance, bytes.data() + sizeof(bool), sizeof(Balance));
        result.values.resize(instrument.table.size());
        std::memcpy(result.values.data(), bytes.data() + sizeof(bool) + sizeof(Balance),
                    sizeof(float) * result.values.size());
    };
    // Text still in the stdio buffers would be copied into each child and could be printed again
    // from there.
    std::fflush(nullptr);
    // Each pass either starts a child or collects the oldest one. With 4 at a time and 6 programs,
    // programs 0 to 3 start, 0 is collected, 4 starts, 1 is collected, 5 starts, and the rest are
    // collected in order.
    for (size_t next = 0; next < programs.size() || !running.empty();) {
        if (next < programs.size() && running.size() < instrument.balanceThreads && !failed) {
            int fds[2];
            if (pipe(fds) != 0) {
                failed = true;
                continue;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                // The child inherits the instrument, seed and programs with the parent's memory,
                // so only the result has to cross the pipe.
                close(fds[0]);
                const std::vector<uint8_t> bytes = balanceOne(instrument, seed, *programs[next], levelRows, masterRow);
                size_t written = 0;
                // write may take fewer bytes than it is given, so it is repeated from where it
                // stopped.
                while (written < bytes.size()) {
                    const ssize_t n = write(fds[1], bytes.data() + written, bytes.size() - written);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n <= 0)
                        _exit(1);
                    written += size_t(n);
                }
                // _exit skips the exit handlers, static destructors and stdio buffers inherited
                // from the parent, which are the parent's to run and flush.
                _exit(0);
            }
            // The parent must close its copy of the write end, or its read would never see the end
            // of the data. Closing it before the next fork also keeps it out of later children.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                failed = true;
                continue;
            }
            // `next` moves on only once the child is running; its index puts the result in the
            // program's own place.
            running.push_back({pid, fds[0], next++});
            continue;
        }
        // After a failure no more children start, but those running are still collected. This ends
        // the loop when none is left while programs remain.
        if (running.empty())
            break;
        collect(running.front());
        running.erase(running.begin());
    }
    // One failed program discards the whole set, so the caller gets either all programs or none.
    if (failed)
        return {};
    return balanced;
}

} // namespace

uint64_t factoryIdentifier(const std::string& path) {
    return velmar::pelk::ListItem::identifierFor(velmar::pelk::ListItem::kDomainFactory, path);
}

// Returns false at once when a step the rest depends on fails. From the first program on, failures
// are gathered in `ok` and the remaining files are still attempted, so false can also come with
// files written.
bool writePadResources(const fs::path& resources, const PadInstrument& instrument,
                       const std::vector<pad_samples::FactorySample>& samples, const PadProgram& init,
                       const std::vector<PadProgram>& bank) {
    const std::string stem = instrument.name;
    const fs::path folder = resources / stem;
    const ExtensionResources files(stem + "Resources");
    if (!files.createFolder(folder))
        return false;
    // A sample dropped from the set must not stay behind in the bundle.
    const fs::path sampleFolder = resources / "factory samples" / stem;
    // The error code keeps remove_all from throwing; a folder that does not exist yet is no error.
    std::error_code removed;
    fs::remove_all(sampleFolder, removed);
    if (!pad_samples::writeFactorySamples(sampleFolder.string(), samples))
        return false;

    // The engine made here lists folders: it gets a scratch container of its own.
    const fs::path scratch = resources.parent_path() / "generator-scratch";
    fs::create_directories(scratch);
    // Set before balanceApart forks, so the engines in the children see the same folders as the
    // writing engine.
    fnd::Containers::setRoot(scratch.string());
    fnd::Bundle::setMain(resources.parent_path().string());
    // Its catalogue finds the factory samples where the extension installs them.
    velmar::sorvik::plugin::corvo::installPadFactorySamples(
        stem, resources.string(), SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));

    std::vector<std::vector<uint8_t>> controls;
    for (const MacroRow& row : instrument.table)
        controls.push_back(controlChunk(row));
    // Both the children and the writing engine load this chunk before applying a program, so they
    // start from the same state.
    const std::vector<uint8_t> seed = ExtensionResources::seedMacroChunk(controls, init.values, init.name);

    // Every program sits at the reference loudness, and keeps its kit below full scale on a
    // drum groove.
    std::vector<size_t> levelRows;
    std::optional<size_t> masterRow;
    // balanceLevels expects one level row per pad in pad order. The rows are gathered in table
    // order, so the table has to list its pads in that order.
    for (size_t i = 0; i < instrument.table.size(); ++i)
        for (const MacroTarget& target : instrument.table[i].targets) {
            // The bound keeps later parameters out: with parts of 19 and level field 16, the
            // repeat switch of part 7 at 320 leaves remainder 16 as well.
            if (target.engine < instrument.parts * instrument.partStride &&
                target.engine % instrument.partStride == instrument.levelField)
                levelRows.push_back(i);
            // Without such a target masterRow stays empty and the balance works on the pad levels
            // alone.
            if (target.engine == instrument.masterLevel)
                masterRow = i;
        }
    // Init, then the bank.
    std::vector<const PadProgram*> programs = {&init};
    for (const PadProgram& program : bank)
        programs.push_back(&program);
    bool balanceFailed = false;
    const std::vector<BalancedProgram> balanced =
        balanceApart(instrument, seed, programs, levelRows, masterRow, balanceFailed);
    if (balanceFailed)
        return false;

    PadEngine made;
    if (instrument.makeEngine) {
        made = instrument.makeEngine(instrument);
    } else {
        auto corvo = std::make_unique<CorvoPlugin>(stem, instrument.times, instrument.backwardRange,
                                                   instrument.maximumSeconds);
        // The kit keeps a reference to the engine inside the plugin. Moving the unique_ptr on the
        // next line leaves the plugin object where it is, so the reference stays valid.
        made.kit = std::make_unique<CorvoKit>(corvo->engine());
        made.generator = std::move(corvo);
    }
    KitEngine& engine = *made.kit;
    Processor processor(stem, std::move(made.generator));
    auto* controller = processor.getController();
    auto* generator = processor.getGenerator();
    for (const auto& [engine, value] : instrument.fixedEngine)
        generator->setParameter(engine, value);

    // Rows are addressed by their table index from here on, so the controller must have exactly
    // one parameter per row.
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != instrument.table.size()) {
        std::fprintf(stderr, "%sResources: the macro chunk did not load\n", stem.c_str());
        return false;
    }

    auto applyWithHeadroom = [&](const PadProgram& program) {
        // The index comes from the program's address: Init is 0 and bank[2] is 3, matching the
        // list given to balanceApart. It holds only for references to `init` or to elements of
        // `bank`, not for copies.
        const size_t index = &program == &init ? 0 : size_t(&program - bank.data()) + 1;
        if (!balanced.empty()) {
            // The values the program's own engine was balanced to.
            PadProgram levelled = program;
            levelled.values = balanced[index].values;
            // Both engines must have taken the program: the one here and the child's.
            const bool applied = apply(instrument, processor, levelled) && balanced[index].applied;
            reportBalance(stem + "Resources", program.name, balanced[index].balance);
            return applied;
        }
        // The balance runs after the program is applied and changes the level rows in place, so
        // the state stored next is the balanced one.
        const bool applied = apply(instrument, processor, program);
        reportBalance(stem + "Resources", program.name, balanceLevels(processor, engine, levelRows, masterRow));
        return applied;
    };

    // Bank 0, the bank the program browser opens on: Init, then the factory programs. No
    // factory file: a bank 1 would only repeat them under a second tab.
    bool ok = applyWithHeadroom(init);
    controller->addProgramWithCurrentState(0);
    for (const PadProgram& program : bank) {
        // The call stands left of && so that a program is still applied and stored after an
        // earlier one failed.
        ok = applyWithHeadroom(program) && ok;
        controller->addProgramWithCurrentState(0);
    }
    std::error_code stale;
    fs::remove(resources / "Factory2.prog", stale); // left by an older build

    // Init is applied again because the engine still holds the last program of the bank, and the
    // defaults and chunks below are taken from its current state.
    ok = applyWithHeadroom(init) && ok;
    std::vector<float> initValues;
    for (size_t i = 0; i < instrument.table.size(); ++i)
        initValues.push_back(controller->getControl(i)->getParameter(true));
    controller->setProgramIndex({0, 0});
    ok = files.write(folder / (stem + ".macro"), controller->getMacroChunk()) && ok;
    void* chunk = nullptr;
    unsigned long chunkSize = 0;
    generator->getChunk(&chunk, chunkSize);
    const auto* chunkBytes = static_cast<const uint8_t*>(chunk);
    // An empty chunk counts as a failure only for an instrument that declares an engine chunk.
    ok = (chunkSize > 0 || !instrument.engineChunk) &&
         files.write(folder / (stem + ".chunk"), std::vector<uint8_t>(chunkBytes, chunkBytes + chunkSize)) &&
         ok;
    ok = files.write(folder / (stem + ".misc"), ExtensionResources::miscChunk()) && ok;
    ok = files.writeText(folder / "parameters.json",
                         fnd::writeJson(ExtensionResources::parameterDefaults(initValues))) &&
         ok;
    ok = files.writeText(folder / (stem + ".ccmap"), fnd::writeJson(instrument.ccMap)) && ok;

    const nlohmann::json manifest =
        ExtensionResources::setupManifest(stem, instrument.table, instrument.blacklist);
    ok = files.writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return ok;
}

// The keys are MIDI controller numbers, written as strings because JSON object keys are strings.
// Controllers 7 and 11 share the volume, 2 and 74 the second effect edit.
nlohmann::json padControllerMap(int fxEdit1, int fxEdit2, int volume, int pitchBend) {
    return {{"cc_map", {{"1", fxEdit1}, {"2", fxEdit2}, {"7", volume}, {"11", volume}, {"74", fxEdit2}}},
            {"pitch_bend", pitchBend}};
}

// The first row of each pad, where padProgram puts the sample: 16 pads with a stride of 8 give 0,
// 8, ... 120.
std::vector<int> sampleRows(int count, int stride) {
    std::vector<int> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(stride * i);
    return rows;
}

// Sets what is passed in; the other fields keep their defaults, for the caller to change.
PadInstrument padInstrument(std::string name, const velmar::sorvik::plugin::corvo::Corvo::EGTimeSettings& times,
                            bool backwardRange, float maximumSeconds, std::vector<MacroRow> table) {
    PadInstrument instrument;
    instrument.name = std::move(name);
    instrument.times = times;
    instrument.backwardRange = backwardRange;
    instrument.maximumSeconds = maximumSeconds;
    instrument.table = std::move(table);
    return instrument;
}

PadProgram padProgram(const std::string& name, const PadRowLayout& layout, const std::vector<PartPlan>& parts,
                      const PadProgramTail& tail,
                      const std::function<void(const PartPlan&, const PadSlotSetter&)>& setPart) {
    PadProgram program;
    program.name = name;
    // With 16 parts of 8 slots the pads take values 0 to 127 and the five closing rows 128 to 132.
    // Pads without a plan stay at 0.
    const int first = layout.parts * layout.slots;
    program.values.assign(size_t(first + 5), 0.0f);
    for (int p = 0; p < layout.parts && size_t(p) < parts.size(); ++p) {
        const PartPlan& part = parts[size_t(p)];
        // Part 2, slot 3 of 8 is value 19. A slot at or past layout.slots would land in the next
        // pad's values. The setter refers to the loop's variables, so setPart must not keep it.
        const PadSlotSetter set = [&](int slot, float v) { program.values[size_t(layout.slots * p + slot)] = v; };
        // Slot 0 belongs to the sample, which goes in as a path and leaves the value at 0. Slots 1
        // to 4 are start, hold, decay and pitch, where -2400 cents gives 0, no shift 0.5 and +1200
        // cents 0.75.
        if (!part.sample.empty())
            program.samples.emplace_back(layout.slots * p, part.sample);
        set(1, part.start);
        set(2, quarticValue(part.holdMs, layout.timeRange));
        set(3, quarticValue(part.decayMs, layout.timeRange));
        set(4, float(part.pitchCents + 2400) / 4800.0f);
        // Runs after the common slots, so an instrument can fill its own slots and also replace
        // one set above.
        setPart(part, set);
    }
    program.values[size_t(first)] = effectValue(tail.fxType);
    program.values[size_t(first + 1)] = float(tail.fxEdit1) / 127.0f;
    program.values[size_t(first + 2)] = float(tail.fxEdit2) / 127.0f;
    program.values[size_t(first + 3)] = float(tail.master) / 127.0f;
    // The middle of the pitch bend row's range, its rest position.
    program.values[size_t(first + 4)] = 0.5f;
    return program;
}

} // namespace velmar::sorvik::tools::pad
