/*
 * Runs one macro value through each connected curve and hands the results to the engine, either by
 * direct calls on the target or by changes pushed on a render block's queue. Two stored values tie
 * these paths together: value_ is the set one and effectiveValue_ the engine-side one, and a
 * difference between them marks a parameter moved by automation. A held id value, where 0 stands
 * for none, goes along to engine parameters that carry one. Stored chunks are parsed in full
 * before the control is altered, and a load itself sends no values to the target.
 */
#include "plugin/MacroParameterControl.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"
#include "plugin/MacroSetLinear.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace velmar::pelk {

namespace {

constexpr uint8_t kMagic[4] = {0x2E, 0x72, 0x65, 0x76}; // ".rev"
// The old header is the 16-byte name followed by 16 bytes that loadLegacy_ skips.
constexpr size_t kLegacyHeaderSize = 32;
constexpr size_t kLegacyRecordSize = 12;

void refuse(const char* why) {
    std::cerr << "MacroParameterControl: control chunk refused: " << why << "\n";
}

// Field order must match what getChunk writes. The single reads go unchecked because r.ok() at the
// end answers for all of them.
bool readDescription(ByteReader& r, ParameterDescription& d) {
    r.readBytes(d.name, sizeof d.name);
    r.readF32(d.minimum);
    r.readF32(d.maximum);
    r.readU32(d.value);
    r.readF32(d.steps);
    // The name is shown as a C string; never let it run past its 16 bytes.
    d.name[sizeof d.name - 1] = '\0';
    return r.ok();
}

} // namespace

// Both pointers may be null and neither is owned, so whatever they point to must outlive the
// control. The maximum is raised to 1 because the zeroed description would otherwise span an empty
// range.
MacroParameterControl::MacroParameterControl(MacroParameterControlTarget* target,
                                             MacroParameterControlListener* listener)
    : listener_(listener), target_(target) {
    description_.maximum = 1.0f;
}

MacroParameterControl::~MacroParameterControl() = default;

// The first curve for an index wins: a later one is destroyed on return and the listener hears
// nothing. Insertion order also matters, since enqueueParameterChanges asks only the front
// connection about its id value.
void MacroParameterControl::addConnection(std::unique_ptr<MacroSetBase> curve) {
    if (!curve)
        return;
    const int index = curve->getIndex();
    const bool taken = std::any_of(connections_.begin(), connections_.end(),
                                   [index](const auto& c) { return c->getIndex() == index; });
    if (taken)
        return;
    connections_.push_back(std::move(curve));
    if (listener_)
        listener_->macroParameterControlChanged();
}

// The value is stored and given to the curves unclamped. Where an engine parameter carries an id
// value, the plain value goes first and the id follows it.
void MacroParameterControl::setParameter(float value) {
    value_ = value;
    effectiveValue_ = value;
    if (!target_)
        return;
    const unsigned long long held = idParameter_.load(std::memory_order_relaxed);
    for (const auto& c : connections_) {
        target_->setParameter(c->getIndex(), c->getValue(value));
        if (held != 0 && target_->carriesIdValue(c->getIndex()))
            target_->setIdParameter(c->getIndex(), c->getIdValue(held));
    }
}

// Clamping happens on reading only: after setParameter(1.5) this returns 1.0, although the curves
// were given 1.5.
float MacroParameterControl::getParameter(bool effective) const {
    return std::clamp((effective ? effectiveValue_ : value_).load(std::memory_order_relaxed), 0.0f, 1.0f);
}

// Unlike setParameter, this sends the id to every connection without asking carriesIdValue, and it
// leaves the plain values alone.
void MacroParameterControl::setIdParameter(unsigned long long id) {
    idParameter_ = id;
    if (!target_)
        return;
    for (const auto& c : connections_)
        target_->setIdParameter(c->getIndex(), c->getIdValue(id));
}

// Shared by the plain, automation and return paths. It stores nothing itself, so callers must
// update the values, and drop an outdated id, before calling it.
void MacroParameterControl::pushAll_(float value, uint32_t offset,
                                     ProcessDataStructure<float>& data) noexcept {
    if (!data.parameterChanges)
        return;
    // An engine that keeps the parameter in its id value gets the held id value with it.
    const unsigned long long held = idParameter_.load(std::memory_order_relaxed);
    for (const auto& c : connections_) {
        // Without a target nobody can say whether the parameter carries an id, so the change goes
        // out with id 0.
        const bool carries = held != 0 && target_ && target_->carriesIdValue(c->getIndex());
        data.parameterChanges->push(
            ValueChange<float>{c->getIndex(), c->getValue(value), offset, carries ? c->getIdValue(held) : 0});
    }
}

void MacroParameterControl::prepareParameter(float value) const {
    if (target_ == nullptr)
        return;
    for (const auto& c : connections_)
        target_->prepareParameter(c->getIndex(), c->getValue(value));
}

// The stored values change even when the block has no queue, so later queries still see the new
// setting.
void MacroParameterControl::enqueueParameterChanges(float value, uint32_t offset,
                                                    ProcessDataStructure<float>& data) noexcept {
    value_ = value;
    effectiveValue_ = value;
    // This must come before pushAll_, which reads the held id. A plain change makes that id
    // outdated unless the first connection's engine parameter keeps its value there.
    if (!(target_ && !connections_.empty() && target_->carriesIdValue(connections_.front()->getIndex())))
        idParameter_ = 0;
    pushAll_(value, offset, data);
}

// The plain part of each pushed change is just 0.0; the id, passed through the curve, is the
// payload. The control's own plain values are not touched.
void MacroParameterControl::enqueueIdParameterChanges(unsigned long long id, uint32_t offset,
                                                      ProcessDataStructure<float>& data) noexcept {
    idParameter_ = id;
    if (!data.parameterChanges)
        return;
    for (const auto& c : connections_)
        data.parameterChanges->push(ValueChange<float>{c->getIndex(), 0.0f, offset, c->getIdValue(id)});
}

void MacroParameterControl::enqueueRestoredIdParameterChanges(unsigned long long id, float value,
                                                              uint32_t offset,
                                                              ProcessDataStructure<float>& data) noexcept {
    // All three plain values are set alike, so the restored control does not look automated. The
    // plain value is only remembered here, as the queue gets the id alone.
    value_ = value;
    effectiveValue_ = value;
    futureValue_ = value;
    enqueueIdParameterChanges(id, offset, data);
}

void MacroParameterControl::enqueueAutomationParameterChanges(float value, uint32_t offset,
                                                              ProcessDataStructure<float>& data) noexcept {
    // Leaving value_ alone is what lets enqueueParameterChangesIfAutomated find the difference
    // later.
    effectiveValue_ = value;
    pushAll_(value, offset, data);
}

// With 0.3 set and automation at 0.8, the first call pushes 0.3 and returns true. The values then
// match, so a second call pushes nothing and returns false.
bool MacroParameterControl::enqueueParameterChangesIfAutomated(uint32_t offset,
                                                               ProcessDataStructure<float>& data) noexcept {
    const float value = value_.load(std::memory_order_relaxed);
    if (effectiveValue_.load(std::memory_order_relaxed) == value)
        return false;
    effectiveValue_.store(value, std::memory_order_relaxed);
    pushAll_(value, offset, data);
    return true;
}

// Works only with exactly one curve, because a single inverse cannot satisfy several engine
// parameters at once. The early exit also requires that no automation is in force; otherwise both
// values must be brought together even if the set one already fits.
bool MacroParameterControl::followEngineValue(float engineValue) noexcept {
    if (connections_.size() != 1)
        return false;
    const MacroSetBase& curve = *connections_.front();
    // A value that already gives the engine's (one step of several equal ones, say) stays.
    if (std::fabs(curve.getValue(value_.load(std::memory_order_relaxed)) - engineValue) <= 1.0e-6f &&
        effectiveValue_.load(std::memory_order_relaxed) == value_.load(std::memory_order_relaxed))
        return false;
    const float value = curve.getInverse(engineValue);
    // Compared before the stores below, which would otherwise make the answer false every time.
    // The pending value is overwritten too but does not count as a change.
    const bool changed = value_.load(std::memory_order_relaxed) != value ||
                         effectiveValue_.load(std::memory_order_relaxed) != value;
    value_.store(value, std::memory_order_relaxed);
    effectiveValue_.store(value, std::memory_order_relaxed);
    futureValue_.store(value, std::memory_order_relaxed);
    return changed;
}

// Rounds the value to the nearest step. With 4 steps, last is 3 and 0.5 gives 3 * 0.5 + 0.5 = 2,
// so "2" is shown; with 0 steps, last is 127 and 0.5 gives 64.
std::string MacroParameterControl::getParameterDisplay(float value) const {
    // Continuous parameters show 0..127; stepped ones their step number. The
    // arithmetic stays in float until clamped, so odd step counts or values
    // (NaN, fractions below one step) cannot reach an undefined conversion.
    const float steps = description_.steps;
    float last = 127.0f;
    // The cap is 2^24, up to which a float holds every whole number, so subtracting 1 stays exact.
    // Step counts below 1, negative or NaN fail the >= test and leave step 0 as the only one.
    if (steps != 0.0f)
        last = steps >= 1.0f ? std::trunc(std::min(steps, 16777216.0f)) - 1.0f : 0.0f;
    float c = std::trunc(std::fma(last, value, 0.5f));
    // Written as a negated test because NaN fails every comparison, which sends it to 0 along with
    // negative results.
    if (!(c >= 0.0f))
        c = 0.0f;
    if (c > last)
        c = last;
    const size_t step = size_t(c);
    // With fewer texts than steps, the higher steps all show the last text.
    if (!texts_.empty())
        return texts_[std::min(step, texts_.size() - 1)];
    return std::to_string(step);
}

// Strings are gathered apart and moved in at the end, so a bad entry halfway changes nothing. An
// empty list clears the texts and brings the step numbers back.
void MacroParameterControl::setParameterExpression(const std::vector<nlohmann::json>& texts) {
    std::vector<std::string> strings;
    strings.reserve(texts.size());
    for (const auto& t : texts) {
        if (!t.is_string()) {
            std::cerr << "MacroParameterControl: display texts of \"" << description_.name
                      << "\" refused: an entry is not a string\n";
            return;
        }
        strings.push_back(t.get<std::string>());
    }
    texts_ = std::move(strings);
}

// The listener is told once after the clearing and again for each curve accepted, so it sees the
// set empty and then growing. Going through addConnection also drops curves that repeat an index
// within one chunk.
void MacroParameterControl::replaceConnections_(std::vector<std::unique_ptr<MacroSetBase>> curves) {
    connections_.clear();
    if (listener_)
        listener_->macroParameterControlChanged();
    for (auto& c : curves)
        addConnection(std::move(c));
}

bool MacroParameterControl::setChunk(const void* data, size_t size) {
    if (!data || size == 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The size test keeps memcmp inside the data. A chunk of under 4 bytes falls through to the
    // old form, which refuses it as too short.
    if (size >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0)
        return loadCurrent_(bytes, size);
    return loadLegacy_(bytes, size);
}

bool MacroParameterControl::loadCurrent_(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    r.skip(sizeof kMagic);
    uint32_t version = 0;
    if (!r.readU32(version)) {
        refuse("too short for its header");
        return false;
    }
    if (version != kChunkVersion) {
        std::cerr << "MacroParameterControl: control chunk refused: unknown version 0x" << std::hex << version
                  << std::dec << "\n";
        return false;
    }
    ParameterDescription description{};
    int32_t count = 0;
    if (!readDescription(r, description) || !r.readI32(count)) {
        refuse("too short for its header");
        return false;
    }
    // The count only bounds the loop and reserves no memory, so an inflated one ends at the first
    // record that cannot be read.
    if (count < 0) {
        refuse("negative curve count");
        return false;
    }

    // Everything is read and checked before the control changes, so a bad
    // record leaves the control as it was.
    std::vector<std::unique_ptr<MacroSetBase>> curves;
    for (int32_t i = 0; i < count; ++i) {
        // Each record states its payload size, and the payload is consumed before the type is
        // looked at. That is how an unknown kind can be passed over with the reader already at the
        // next record.
        uint32_t type = 0, payloadSize = 0;
        const uint8_t* payload = nullptr;
        if (!(r.readU32(type) && r.readU32(payloadSize) && r.readView(payload, payloadSize))) {
            refuse("a curve record runs past the end");
            return false;
        }
        // Curves of kinds this build does not know are passed over.
        if (!MacroSetBase::isKnownType(type))
            continue;
        auto curve = MacroSetBase::create(MacroSetType(type), payload, payloadSize);
        if (!curve) {
            refuse("a curve payload is malformed");
            return false;
        }
        curves.push_back(std::move(curve));
    }

    // The description goes in before the curves because replaceConnections_ calls the listener,
    // which may read it. The pending value, default value and display texts are kept.
    description_ = description;
    replaceConnections_(std::move(curves));
    idParameter_ = 0;
    value_ = 0;
    effectiveValue_ = 0;
    return true;
}

bool MacroParameterControl::loadLegacy_(const uint8_t* data, size_t size) {
    if (size < kLegacyHeaderSize) {
        refuse("too short");
        return false;
    }
    // The old form has no curve count; the size gives it. 68 bytes hold (68 - 32) / 12 = 3
    // records, while 70 leave 2 over and are refused.
    if ((size - kLegacyHeaderSize) % kLegacyRecordSize != 0) {
        refuse("old-form records do not fill the chunk");
        return false;
    }
    ByteReader r(data, size);
    char name[sizeof description_.name] = {};
    r.readBytes(name, sizeof name);
    r.skip(kLegacyHeaderSize - sizeof name);
    std::vector<std::unique_ptr<MacroSetBase>> curves;
    while (r.remaining() > 0) {
        auto curve = std::make_unique<MacroSetLinear>();
        const uint8_t* payload = nullptr;
        if (!r.readView(payload, kLegacyRecordSize) || !curve->load(payload, kLegacyRecordSize)) {
            refuse("old-form record unreadable");
            return false;
        }
        curves.push_back(std::move(curve));
    }

    // Only the name comes from the old header, so range and steps stay as they were. The last byte
    // is forced to NUL because the stored name may fill all 16.
    std::memcpy(description_.name, name, sizeof name);
    description_.name[sizeof name - 1] = '\0';
    idParameter_ = 0;
    value_ = 0;
    effectiveValue_ = 0;
    replaceConnections_(std::move(curves));
    return true;
}

// Writes the current form even for a control loaded from the old one. Without curves that is 44
// bytes: 8 of magic and version, 32 of description and 4 of count. The plain and id values are not
// part of it.
std::vector<uint8_t> MacroParameterControl::getChunk() const {
    ByteWriter w;
    w.writeBytes(kMagic, sizeof kMagic);
    w.writeU32(kChunkVersion);
    w.writeBytes(description_.name, sizeof description_.name);
    w.writeF32(description_.minimum);
    w.writeF32(description_.maximum);
    w.writeU32(description_.value);
    w.writeF32(description_.steps);
    w.writeI32(int32_t(connections_.size()));
    std::vector<uint8_t> payload;
    for (const auto& c : connections_) {
        // The buffer is reused between curves; assign gives it the right size and zeroes what the
        // previous curve left.
        payload.assign(c->getChunkSize(), 0);
        c->store(payload.data());
        w.writeU32(uint32_t(c->getType()));
        w.writeU32(uint32_t(payload.size()));
        w.writeBytes(payload.data(), payload.size());
    }
    return w.take();
}

} // namespace velmar::pelk
