/*
 * Applies the readme.json of a resource folder to a plugin. Its "processor" object names chunk
 * files and carries settings, which are applied in a fixed order: plugin chunk, macro chunk with
 * its texts, exclusions, maps and defaults, misc chunk, patches. The publisher is then told that
 * parameters changed, and last the "controller" member goes to the plugin's controller. Files
 * named in the manifest go through resolve, which keeps them inside the folder. A manifest that is
 * no JSON object makes the call return false; trouble with a single item leaves that item out and
 * the rest goes on.
 */
#include "plugin/SetupManifest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "foundation/JsonReader.h"
#include "plugin/ByteReader.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace velmar::pelk {

namespace {

using Processor = PluginMacroControllable<Generator<float>>;
using json = nlohmann::json;

constexpr char kManifestName[] = "readme.json";
constexpr char kMiscTag[4] = {'c', 's', 'i', 'm'};
constexpr uint32_t kMiscVersion100 = 0x100;
constexpr uint32_t kMiscVersion200 = 0x200;
constexpr uint32_t kPatchesVersion = 0x300;
// Counts the whole header: the 16 bytes of version, program count and two block sizes, plus 28
// bytes that are skipped.
constexpr size_t kPatchesHeaderSize = 44;

void warn(const std::string& text) {
    std::cerr << "setup manifest: " << text << "\n";
}

// The path of a file the manifest names, or nothing when the name would reach
// outside the resource folder.
std::optional<std::string> resolve(const std::string& folder, const std::string& name) {
    const std::string path = SorvikPath::Utility::Join(folder, name);
    // The name must not be empty, since front() is undefined then; both callers return early for
    // an empty name. A name with a leading slash is refused whatever Join makes of it.
    if (name.front() == '/' || !SorvikPath::Utility::IsSubpathOf(folder, path)) {
        warn("\"" + name + "\" lies outside the resource folder; skipped");
        return std::nullopt;
    }
    return path;
}

// Whole file; empty when the name is empty, leaves the folder or cannot be read.
std::vector<uint8_t> readFile(const std::string& folder, const std::string& name) {
    if (name.empty())
        return {};
    const std::optional<std::string> path = resolve(folder, name);
    return path ? SorvikPath::Utility::ReadAll(*path) : std::vector<uint8_t>();
}

// A member that must be a string; a wrong type is reported and reads as absent.
std::optional<std::string> stringMember(const json& object, const char* key, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        // The flag decides just whether absence is reported; a wrong type is reported either way.
        if (required)
            warn(std::string("\"") + key + "\" is missing; skipped");
        return std::nullopt;
    }
    if (!it->is_string()) {
        warn(std::string("\"") + key + "\" is not a string; skipped");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Rounded half away from zero; nothing for non-numbers and values below 0 or at/above `limit`.
std::optional<uint64_t> roundedIndex(const json& value, uint64_t limit) {
    if (!value.is_number())
        return std::nullopt;
    const double rounded = std::round(value.get<double>());
    // Range is tested after rounding: with limit 8, 7.4 gives 7 but 7.5 becomes 8 and is refused,
    // while -0.4 gives 0. The negated comparison also turns NaN away, and the upper test keeps the
    // cast within uint64_t.
    if (!(rounded >= 0.0) || rounded >= double(limit))
        return std::nullopt;
    return uint64_t(rounded);
}

// The two arrays run in parallel: the number at position k of "indice" picks the parameter that
// receives the list of texts at position k of "parameters".
void applyParameterExpressions(MacroControllerBase& controller, const json& expressions) {
    const auto indices = expressions.find("indice");
    const auto texts = expressions.find("parameters");
    if (indices == expressions.end() || texts == expressions.end() || !indices->is_array() ||
        !texts->is_array())
        return;
    if (indices->size() != texts->size())
        warn("\"parameter_expressions\" lists differ in length; the extra entries are skipped");
    const size_t count = std::min(indices->size(), texts->size());
    for (size_t k = 0; k < count; ++k) {
        // Limiting the index to the parameter count keeps getControl below from being asked for a
        // control past the last.
        const std::optional<uint64_t> index = roundedIndex((*indices)[k], controller.numParameters());
        const json& list = (*texts)[k];
        if (!index || !list.is_array()) {
            warn("\"parameter_expressions\" entry " + std::to_string(k) +
                 " names no parameter or has no texts; skipped");
            continue;
        }
        // The control keeps its texts unless every element is a string.
        controller.getControl(*index)->setParameterExpression(std::vector<json>(list.begin(), list.end()));
    }
}

void applyBlacklist(MacroControllerBase& controller, const json& automation) {
    const auto blacklist = automation.find("blacklist");
    if (blacklist == automation.end() || !blacklist->is_array())
        return;
    std::vector<uint64_t> excluded;
    for (const json& entry : *blacklist) {
        // No parameter count is applied here, so numbers above the controller's range are passed
        // on too.
        if (const std::optional<uint64_t> index = roundedIndex(entry, UINT64_MAX))
            excluded.push_back(*index);
        else
            warn("a \"blacklist\" entry is not a parameter number; skipped");
    }
    // Hands over the whole list in one call. An empty array therefore sets an empty list, while a
    // missing or mistyped "blacklist" returned above and leaves the exclusions alone.
    controller.setExcludedParameters(std::move(excluded));
}

void applyParameterDescription(MacroControllerBase& controller, const std::string& folder,
                               const std::string& name) {
    if (name.empty())
        return;
    const std::optional<std::string> path = resolve(folder, name);
    if (!path)
        return;
    const std::vector<uint8_t> bytes = SorvikPath::Utility::ReadAll(*path);
    if (bytes.empty())
        return;
    const json root = fnd::readJson(bytes);
    const auto parameters = root.is_object() ? root.find("parameters") : root.end();
    if (!root.is_object() || parameters == root.end() || !parameters->is_array()) {
        warn("\"" + name + "\" is not an object with a \"parameters\" array; defaults unchanged");
        return;
    }
    for (const json& entry : *parameters) {
        // Element 0 is the parameter number and element 2 its default; element 1 is neither used
        // nor checked. [3, 0, 1.7] sets the default of parameter 3 to 1.0 after clamping.
        if (!entry.is_array() || entry.size() < 3 || !entry[0].is_number() || !entry[2].is_number()) {
            warn("a parameter description entry is not three numbers; skipped");
            continue;
        }
        // Truncated, unlike the rounding in roundedIndex: 3.9 means parameter 3 here but would be
        // 4 there.
        const double index = std::trunc(entry[0].get<double>());
        const float value = entry[2].get<float>();
        // NaN needs its own test because clamp would let it through. Entries dropped here are not
        // reported.
        if (!(index >= 0.0) || index >= double(controller.numParameters()) || std::isnan(value))
            continue;
        controller.getControl(uint64_t(index))->setDefaultValue(std::clamp(value, 0.0f, 1.0f));
    }
}

} // namespace

void readPluginChunk(Processor& processor, const std::string& folder, const json& processorValue) {
    // Looked up before the generator is tested, so a missing name is reported even for a processor
    // without one.
    const std::optional<std::string> name = stringMember(processorValue, "plugin_chunk", true);
    if (!name || name->empty() || !processor.getGenerator())
        return;
    std::vector<uint8_t> bytes = readFile(folder, *name);
    if (!bytes.empty())
        processor.getGenerator()->setChunk(bytes.data(), bytes.size());
}

// Needs a processor that has a controller, as the pointer is dereferenced directly.
void readMacroChunk(Processor& processor, const std::string& folder, const json& processorValue,
                    bool createControls) {
    MacroController<Generator<float>>& controller = *processor.getController();
    // The chunk comes first because loading it with createControls may change the set of controls,
    // and the steps below check their indices against numParameters().
    if (const std::optional<std::string> name = stringMember(processorValue, "macro_chunk", true)) {
        const std::vector<uint8_t> bytes = readFile(folder, *name);
        if (!bytes.empty())
            controller.loadMacroChunk(bytes.data(), bytes.size(), createControls);
    }
    // Without createControls the chunk is all that is applied; texts, exclusions, maps and default
    // values stay as they are.
    if (!createControls)
        return;

    if (const auto it = processorValue.find("parameter_expressions");
        it != processorValue.end() && it->is_object())
        applyParameterExpressions(controller, *it);
    if (const auto it = processorValue.find("automation"); it != processorValue.end() && it->is_object())
        applyBlacklist(controller, *it);
    // The text of these two plays no part: their presence as strings asks for the maps.
    if (const auto it = processorValue.find("cc_map"); it != processorValue.end() && it->is_string()) {
        // The path is found by the processor's name, not in the resource folder, so resolve plays
        // no part. An empty path means there is no map to load.
        const std::string path = SorvikPath::GetPathForKey(nsSorvikPath_ActiveCCMap, processor.getName());
        if (!path.empty())
            controller.loadControlChangeMap(path, processor.getName());
    }
    if (const auto it = processorValue.find("native_mode_map");
        it != processorValue.end() && it->is_string()) {
        const std::string path =
            SorvikPath::GetPathForKey(nsSorvikPath_FactoryNativeMap, processor.getName());
        if (!path.empty())
            controller.loadNativeModeMap(path);
    }
    if (const auto it = processorValue.find("parameter_description");
        it != processorValue.end() && it->is_string())
        applyParameterDescription(controller, folder, it->get<std::string>());
}

// This chunk is optional, so an absent or mistyped member is passed over without a warning, unlike
// the names fetched through stringMember.
void readMiscChunk(Processor& processor, const std::string& folder, const json& processorValue) {
    const auto it = processorValue.find("misc_chunk");
    if (it == processorValue.end() || !it->is_string())
        return;
    const std::string name = it->get<std::string>();
    const std::vector<uint8_t> bytes = readFile(folder, name);
    if (bytes.empty())
        return;

    ByteReader reader(bytes.data(), bytes.size());
    uint32_t version = 0;
    char tag[4] = {};
    // The layout is a 4-byte version, a 4-byte tag and a 4-byte processing value, 12 bytes in all;
    // version 0x200 adds a 4-byte flag, making 16.
    if (!reader.readU32(version) || !reader.readBytes(tag, sizeof tag)) {
        warn("misc chunk \"" + name + "\" is too short; processing flags unchanged");
        return;
    }
    // A different tag or version is ignored silently and changes nothing.
    if (std::memcmp(tag, kMiscTag, sizeof tag) != 0 ||
        (version != kMiscVersion100 && version != kMiscVersion200))
        return;
    uint32_t processing = 0;
    uint32_t flag = 0;
    // Both values are read before either is applied, so a chunk that ends early changes neither.
    if (!reader.readU32(processing) || (version == kMiscVersion200 && !reader.readU32(flag))) {
        warn("misc chunk \"" + name + "\" is too short; processing flags unchanged");
        return;
    }
    processor.setProcessing(processing != 0);
    // Version 0x100 carries no flag, so flag is still 0 and the processor's flag is cleared.
    processor.setMiscFlag(flag != 0);
}

void readPatches(Processor& processor, const std::string& folder, const json& processorValue) {
    const auto patches = processorValue.find("patches");
    if (patches == processorValue.end() || !patches->is_array())
        return;
    // Files are taken in list order, and since each is appended, that order becomes the order of
    // the programs in the bank. An unusable file is skipped and the next one still loads.
    for (const json& entry : *patches) {
        if (!entry.is_string()) {
            warn("a \"patches\" entry is not a file name; skipped");
            continue;
        }
        const std::string name = entry.get<std::string>();
        const std::vector<uint8_t> bytes = readFile(folder, name);
        if (bytes.empty())
            continue;

        ByteReader reader(bytes.data(), bytes.size());
        uint32_t version = 0;
        int32_t count = 0;
        uint32_t controlsSize = 0;
        uint32_t programsSize = 0;
        if (!reader.readU32(version)) {
            warn("patches file \"" + name + "\" is too short; skipped");
            continue;
        }
        if (version != kPatchesVersion)
            continue;
        // Will point into bytes rather than at a copy, so bytes must live until loadProgramChunk
        // returns.
        const uint8_t* programs = nullptr;
        // Skips the remaining 28 header bytes and the controls block: with controlsSize 100 the
        // programs start at 44 + 100 = 144. A negative count is refused here because the cast to
        // unsigned long below would turn -1 into a huge number.
        if (!reader.readI32(count) || !reader.readU32(controlsSize) || !reader.readU32(programsSize) ||
            !reader.skip(kPatchesHeaderSize - 16) || !reader.skip(controlsSize) ||
            !reader.readView(programs, programsSize) || count < 0) {
            warn("patches file \"" + name + "\" is shorter than its header says or corrupt; skipped");
            continue;
        }
        // Appended behind what bank 0 already holds.
        processor.getController()->loadProgramChunk(0, programs, static_cast<unsigned long>(count),
                                                    programsSize, true);
    }
}

bool readSetupManifest(PluginComponent<Processor, EditInterface, SVController>& plugin,
                       const std::string& folder, bool readPluginChunkFlag, bool createControls) {
    const std::string path = SorvikPath::Utility::Join(folder, kManifestName);
    const std::vector<uint8_t> text = SorvikPath::Utility::ReadAll(path);
    std::string reason = "missing";
    // Without any bytes root is a null value and reason stays "missing", so an absent file and
    // unusable text meet in the single check below.
    const json root = text.empty() ? json() : fnd::readJson(text, &reason);
    if (!root.is_object()) {
        warn("\"" + path + "\" is not a JSON object (" + reason + "); nothing applied");
        return false;
    }

    Processor* processor = plugin.getProcessor();
    const auto processorValue = root.find("processor");
    if (processorValue == root.end() || !processorValue->is_object()) {
        warn("\"processor\" is missing or not an object; the processor keeps its defaults");
    } else if (processor) {
        // A false flag leaves the generator's state alone while the other three steps still run.
        if (readPluginChunkFlag)
            readPluginChunk(*processor, folder, *processorValue);
        readMacroChunk(*processor, folder, *processorValue, createControls);
        readMiscChunk(*processor, folder, *processorValue);
        readPatches(*processor, folder, *processorValue);
    }

    // Open editors re-read every parameter.
    if (processor && processor->getPublisher())
        processor->getPublisher()->pluginParameterUpdated();

    // Runs even when "processor" was unusable. Without a "controller" member the model receives a
    // null value, which SVMockController ignores because it is not an object.
    if (SVController* controller = plugin.getController()) {
        const auto settings = root.find("controller");
        controller->build(folder, settings != root.end() ? *settings : json());
    }
    return true;
}

} // namespace velmar::pelk
