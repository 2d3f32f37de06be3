#include "plugin/ControlChangeMap.h"

#include "foundation/JsonReader.h"
#include "plugin/SorvikPath.h"

#include <cmath>
#include <iostream>

namespace velmar::pelk {

namespace {

// Instruments whose bender always drives parameter 54 and whose mod wheel
// defaults to parameter 55.
constexpr const char* kFixedBendInstruments[] = {"Harbane", "Nerrin", "Quellin", "Pallis", "Ruvane"};
constexpr uint64_t kFixedBendParameter = 54;
constexpr uint64_t kFixedModWheelParameter = 55;

// Rounded half away from zero; negatives give 0. Values beyond 32 bits name
// no parameter, so they are held at the 32-bit limit.
uint64_t roundToIndex(double number) {
    const double r = std::round(number);
    if (!(r > 0.0))
        return 0;
    if (r >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint64_t>(r);
}

// Rounded half away from zero to a signed 32-bit index; false for a negative
// result, which names no parameter.
bool roundToSignedIndex(double number, uint64_t& out) {
    const double r = std::round(number);
    if (!(r >= 0.0) || r > 2147483647.0)
        return false;
    out = static_cast<uint64_t>(r);
    return true;
}

} // namespace

ControlChangeMap::ControlChangeMap() {
    map_.parameters.fill(kUnassigned);
    for (auto& table : buffers_)
        table.parameters.fill(kUnassigned);
}

int ControlChangeMap::keyOf_(const Table& table, uint64_t parameter) noexcept {
    if (parameter == kUnassigned)
        return -1;
    for (int k = 0; k < int(table.parameters.size()); ++k) {
        if (table.parameters[k] == parameter)
            return k;
    }
    return -1;
}

bool ControlChangeMap::apply_(Table& table, int cc, uint64_t parameter) noexcept {
    const int key = keyOf_(table, parameter);
    if (key >= 0 && key == cc)
        return false;
    if (key < 0 && cc < 0)
        return false;
    if (key >= 0)
        table.parameters[key] = kUnassigned;
    if (cc >= 0)
        table.parameters[cc] = parameter;
    return true;
}

void ControlChangeMap::drain_() {
    Learn learn;
    bool any = false;
    while (learns_.pop(learn)) {
        apply_(map_, learn.cc, learn.parameter);
        ++map_.learnsConsumed;
        any = true;
    }
    // The render side counts on every learn it sent being in a later table.
    if (any)
        publish_();
}

void ControlChangeMap::publish_() {
    buffers_[back_] = map_;
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & 3u;
}

void ControlChangeMap::adopt_() noexcept {
    if ((middle_.load(std::memory_order_acquire) & kFresh) == 0)
        return;
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & 3u;
    Table& table = buffers_[front_];
    // Learns the main thread had not yet taken in when it made this table are
    // applied again, so an assignment never flickers away.
    for (uint64_t n = table.learnsConsumed + 1; n <= learnsProduced_; ++n) {
        const Learn& learn = learnLog_[n % kLearnCapacity];
        apply_(table, learn.cc, learn.parameter);
    }
    learnsAdopted_ = table.learnsConsumed;
}

std::map<uint8_t, uint64_t> ControlChangeMap::entries() {
    drain_();
    std::map<uint8_t, uint64_t> out;
    for (size_t k = 0; k < map_.parameters.size(); ++k) {
        if (map_.parameters[k] != kUnassigned)
            out.emplace(uint8_t(k), map_.parameters[k]);
    }
    return out;
}

uint64_t ControlChangeMap::parameterForKey(uint8_t key) {
    drain_();
    return map_.parameters[key];
}

int ControlChangeMap::keyForParameter(uint64_t parameter) {
    drain_();
    return keyOf_(map_, parameter);
}

void ControlChangeMap::clear() {
    drain_();
    map_.parameters.fill(kUnassigned);
    publish_();
}

void ControlChangeMap::set(uint8_t key, uint64_t parameter) {
    drain_();
    map_.parameters[key] = parameter;
    publish_();
}

void ControlChangeMap::remove(uint8_t key) {
    set(key, kUnassigned);
}

void ControlChangeMap::setFromJson(const nlohmann::json& value) {
    drain_();
    if (!value.is_object())
        return;
    // Key 127 is read as well, so that a learned CC 127 survives a saved state.
    for (int key = 0; key <= 127; ++key) {
        const auto member = value.find(std::to_string(key));
        if (member != value.end() && member->is_number())
            map_.parameters[key] = roundToIndex(member->get<double>());
    }
    publish_();
}

void ControlChangeMap::store(nlohmann::json& state) {
    drain_();
    nlohmann::json ccMap = nlohmann::json::object();
    for (int key = 0; key < int(map_.parameters.size()); ++key) {
        if (key != kPitchBendKey && map_.parameters[key] != kUnassigned)
            ccMap[std::to_string(key)] = map_.parameters[key];
    }
    state["cc_map"] = std::move(ccMap);
    const uint64_t bend = map_.parameters[kPitchBendKey];
    state["pitch_bend"] = bend == kUnassigned ? nlohmann::json(nullptr) : nlohmann::json(bend);
}

void ControlChangeMap::restore(const nlohmann::json& state) {
    if (!state.is_object())
        return;
    drain_();
    // Each section replaces what it describes; a missing section keeps what is there.
    if (const auto ccMap = state.find("cc_map"); ccMap != state.end()) {
        const uint64_t bend = map_.parameters[kPitchBendKey];
        map_.parameters.fill(kUnassigned);
        map_.parameters[kPitchBendKey] = bend;
        setFromJson(*ccMap);
    }
    if (const auto pb = state.find("pitch_bend"); pb != state.end()) {
        uint64_t bend = 0;
        map_.parameters[kPitchBendKey] =
            pb->is_number() && roundToSignedIndex(pb->get<double>(), bend) ? bend : kUnassigned;
    }
    publish_();
}

bool ControlChangeMap::load(const std::string& path, const std::string& instrumentName) {
    if (path.empty())
        return false;
    const std::vector<uint8_t> bytes = SorvikPath::Utility::ReadAll(path);
    if (bytes.empty()) {
        std::cerr << "control-change map: cannot read \"" << path << "\"; the map is left as it was\n";
        return false;
    }
    std::string reason = "a JSON value of another kind";
    const nlohmann::json root = fnd::readJson(bytes, &reason);
    if (root.is_discarded() || !root.is_object()) {
        std::cerr << "control-change map: \"" << path << "\" is not a JSON object (" << reason
                  << "); the map is left as it was\n";
        return false;
    }

    const auto ccMapIt = root.find("cc_map");
    const auto bendIt = root.find("pitch_bend");
    nlohmann::json ccMap = ccMapIt != root.end() ? *ccMapIt : nlohmann::json();
    nlohmann::json bend = bendIt != root.end() ? *bendIt : nlohmann::json();
    for (const char* name : kFixedBendInstruments) {
        if (instrumentName != name)
            continue;
        if (!ccMap.is_object())
            ccMap = nlohmann::json::object();
        if (!ccMap.contains("1"))
            ccMap["1"] = kFixedModWheelParameter;
        bend = kFixedBendParameter;
    }

    drain_();
    map_.parameters.fill(kUnassigned);
    setFromJson(ccMap);
    uint64_t bendParameter = 0;
    if (bend.is_number() && roundToSignedIndex(bend.get<double>(), bendParameter))
        map_.parameters[kPitchBendKey] = bendParameter;
    publish_();
    return true;
}

bool ControlChangeMap::learn(int cc, uint64_t parameter) {
    if (cc > 127)
        return false;
    drain_();
    if (!apply_(map_, cc < 0 ? -1 : cc, parameter))
        return false;
    publish_();
    return true;
}

bool ControlChangeMap::isAssigned(uint8_t key) noexcept {
    adopt_();
    return buffers_[front_].parameters[key] != kUnassigned;
}

uint64_t ControlChangeMap::parameter(uint8_t key) noexcept {
    adopt_();
    return buffers_[front_].parameters[key];
}

bool ControlChangeMap::learnOnRender(uint8_t cc, uint64_t parameter) noexcept {
    if (cc > 127)
        return false;
    adopt_();
    // Every learn must stay in the log until a handed-over table holds it; when
    // the main thread lags that far behind, the learn waits for the next message.
    if (learnsProduced_ - learnsAdopted_ >= kLearnCapacity - 1)
        return false;
    Table& table = buffers_[front_];
    if (keyOf_(table, parameter) == int(cc))
        return false;
    const Learn learn{cc, parameter};
    if (!learns_.push(learn))
        return false;
    apply_(table, cc, parameter);
    ++learnsProduced_;
    learnLog_[learnsProduced_ % kLearnCapacity] = learn;
    return true;
}

} // namespace velmar::pelk
