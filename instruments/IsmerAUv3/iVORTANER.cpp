/*
 * Turns note-ons into 16-bit stereo sound and keeps the state that programs and chunks save.
 * addTriggers queues the notes; processAudio sorts them, renders the voices slice by slice into
 * work_, sends the block through feedGrid_ and runGrid_ into waiting_, and hands out the oldest
 * finished frames. Parameter changes go to a voice or the effect slot first, and the value
 * accepted there is mirrored in edit_, which writeProgram and getChunk save. A block's events must
 * be queued before its processAudio call, which empties the queue. The program store is optional;
 * without one there are no programs to load.
 */
#include "iVORTANER.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "plugin/ByteReader.h"

namespace velmar::sorvik::plugin::ismer {

namespace {

// Triggers kept per block; the list never grows on the render thread.
constexpr size_t kTriggerCapacity = 1024;

// The order in which a program's voice values reach a voice.
constexpr int kApplyOrder[kVoiceParameterCount] = {0,  4,  5, 6,  7,  10, 17, 18, 16, 1, 13,
                                                   15, 8, 12, 19, 14, 9,  11, 2,  3,  20, 21};

// 64 is the centre; below it `below` and the distance (at most `most`), above it `above`.
std::string signedOffset(int value, char below, char above, const char* centre, int most) {
    char text[16];
    if (value == 64)
        return centre;
    // Value 0 lies 64 below the centre, so `most` decides its text: 64 gives "-64", 63 gives
    // "L63". Above the centre 127 is only 63 away, so no limit is needed there.
    if (value < 64)
        std::snprintf(text, sizeof text, "%c%02d", below, std::min(64 - value, most));
    else
        std::snprintf(text, sizeof text, "%c%02d", above, value - 64);
    return text;
}

// A field filled to its last byte has no terminator, so the search for one stops at `size`.
std::string textField(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

} // namespace

iVORTANER::iVORTANER(float sampleRate) : sampleRate_(sampleRate) {
    for (int v = 0; v < kIsmerVoices; ++v)
        voices_.push_back(std::make_unique<IsmerSnareSynth>(sampleRate_, v % 2 == 0 ? kLoudAmpScale : kSoftAmpScale));
    for (auto& buffer : work_)
        buffer.assign(kMaxFrames, 0);
    triggers_.reserve(kTriggerCapacity);
    // The frames in waiting_ and those in the unfinished grid add up to kEffectGrid between
    // blocks. A full block can therefore bring the queue to 64 + 2,048 = 2,112 frames, which fits
    // the 2,176 reserved here.
    for (auto& channel : waiting_)
        channel.assign(kMaxFrames + 2 * kEffectGrid, 0);
    resetGrid_();
    // Until a program or chunk arrives, the edit program holds what the voices and the
    // effect slot start with.
    for (int v = 0; v < kIsmerVoices; ++v)
        edit_.voices[size_t(v)] = voices_[size_t(v)]->Params();
    for (int i = 0; i < kIsmerEffectParameters; ++i)
        edit_.effect[size_t(i)] = effect_.getParameterIF()->getParameter(i);
}

iVORTANER::~iVORTANER() = default;

void iVORTANER::processEvents(std::vector<velmar::pelk::MidiMessage>* messages) noexcept {
    if (!messages)
        return;
    addTriggers(*messages, 0, UINT64_MAX);
    effect_.processEvents(messages);
}

// The times are compared in 64 bits, and the distance from `begin` is capped before it is
// narrowed. A note far in the future thus stays far away instead of wrapping round to an early
// frame of the block.
void iVORTANER::addTriggers(const std::vector<velmar::pelk::MidiMessage>& messages, uint64_t begin,
                            uint64_t end) noexcept {
    for (const velmar::pelk::MidiMessage& message : messages) {
        if (!message.isNoteOn(false) || message.getTime() < begin || message.getTime() >= end)
            continue;
        const int voice = message.getNoteNumber() - kFirstNote;
        if (voice >= 0 && voice < kIsmerVoices)
            AddSeqNoteOnEvent(uint32_t(std::min<uint64_t>(message.getTime() - begin, UINT32_MAX)), voice,
                              message.getVelocity());
    }
}

void iVORTANER::AddSeqNoteOnEvent(uint64_t time, int voice, int velocity) {
    // Pushing only while there is spare capacity keeps the vector from allocating here; notes
    // beyond the capacity are dropped.
    if (triggers_.size() < triggers_.capacity())
        triggers_.push_back({uint32_t(time), 0, voice, velocity});
}

void iVORTANER::RenderAudio(unsigned offset, unsigned n) noexcept {
    if (n == 0)
        return;
    // Buses 0 and 1 are the dry and the effect pair. All voices get the same pointers, moved to
    // `offset`, so a slice lands at its own place in the block.
    for (size_t b = 0; b < 2; ++b)
        buses_[b] = {work_[2 * b].data() + offset, work_[2 * b + 1].data() + offset};
    for (auto& voice : voices_)
        voice->Render(buses_, n);
}

void iVORTANER::resetGrid_() noexcept {
    for (auto& channel : grid_)
        channel.fill(0);
    gridFill_ = 0;
    // The first kEffectGrid frames of silence are the engine's delay. They let a host ask for any
    // number of frames before the first grid has been filled.
    for (auto& channel : waiting_)
        std::fill_n(channel.begin(), kEffectGrid, int16_t(0));
    waitingCount_ = kEffectGrid;
}

// Collects frames until a grid is full, whatever the block size. With an empty grid and n = 100,
// 64 frames run through the effect and 36 stay behind; the queue then holds 64 + 64 frames, gives
// out 100 and keeps 28, and 28 + 36 is 64 again.
void iVORTANER::feedGrid_(unsigned n) noexcept {
    for (unsigned done = 0; done < n;) {
        const unsigned take = std::min(n - done, kEffectGrid - gridFill_);
        for (size_t c = 0; c < grid_.size(); ++c)
            std::copy_n(work_[c].data() + done, take, grid_[c].data() + gridFill_);
        gridFill_ += take;
        done += take;
        if (gridFill_ == kEffectGrid) {
            runGrid_();
            gridFill_ = 0;
        }
    }
}

// Traced for dry 16,384 and effect 0: the gain gives 865,878,016, shifted down to 26,424. That is
// 6,343 below full scale, whose square shifted by 15 takes off 1,228, leaving 31,539.
int16_t iVORTANER::MasterSample(int32_t dry, int32_t effect) noexcept {
    // The sum is limited before the gain is applied because 52,849 x 32,767 still fits in 32 bits,
    // while the product with an unlimited sum of two samples might not.
    int32_t x = std::clamp<int32_t>(dry + effect, -32767, 32767);
    const int32_t v = IsmerMasterVolume{}.gain * x;
    x = v < -1073709056 ? -32767 : v >= 1073741824 ? 32767 : v >> 15;
    // Zero has to leave early: the negative branch below would turn it into -32,767 + 32,766 = -1,
    // and silence would come out as a constant offset.
    if (x == 0)
        return 0;
    // The parabola is measured from the full scale of the sample's own sign, so d is zero there
    // and the curve ends flat. Multiplying d by its absolute value keeps the sign that pulls the
    // result back towards zero.
    const int32_t s = x > 0 ? 32767 : -32767;
    const int32_t d = x - s;
    return int16_t(std::clamp<int32_t>(s + ((d * std::abs(d)) >> 15), -32767, 32767));
}

// The effect on the effect bus, both buses summed, the master gain and the soft clipper.
void iVORTANER::runGrid_() noexcept {
    effect_.ProcessReplacing(grid_[2].data(), grid_[3].data(), kEffectGrid);
    for (size_t c = 0; c < 2; ++c) {
        // The finished frames are appended behind those still waiting, so they leave in the order
        // they were made.
        int16_t* out = waiting_[c].data() + waitingCount_;
        for (uint32_t i = 0; i < kEffectGrid; ++i)
            out[i] = MasterSample(grid_[c][i], grid_[2 + c][i]);
    }
    waitingCount_ += kEffectGrid;
}

void iVORTANER::processAudio(int16_t** out, unsigned n) noexcept {
    // The work buffers hold kMaxFrames frames, so a larger request is cut to that length and the
    // rest of `out` is not written.
    n = std::min(n, kMaxFrames);
    for (auto& buffer : work_)
        std::fill_n(buffer.begin(), n, int16_t(0));
    // The slicing below walks forward only, so the triggers must be in frame order whatever order
    // they were queued in.
    std::sort(triggers_.begin(), triggers_.end(),
              [](const IsmerSeqEvent& a, const IsmerSeqEvent& b) { return a.frame < b.frame; });
    unsigned pos = 0;
    for (const IsmerSeqEvent& event : triggers_) {
        if (event.frame >= n)
            break;
        // The voices are rendered up to the trigger's frame before the key goes down, which makes
        // the start exact to the frame. Triggers at 10 and 700 in a block of 2,048 give the slices
        // 0..9, 10..699 and 700..2,047; a second trigger on the same frame renders nothing in
        // between.
        if (event.frame > pos) {
            RenderAudio(pos, event.frame - pos);
            pos = event.frame;
        }
        if (event.kind == 0 && event.voice >= 0 && event.voice < kIsmerVoices)
            voices_[size_t(event.voice)]->KeyOn(event.velocity);
    }
    RenderAudio(pos, n - pos);
    // Triggers at or past the end of the block go too, so none is played late in the next one.
    // Clearing keeps the reserved capacity.
    triggers_.clear();

    feedGrid_(n);
    for (size_t c = 0; c < 2; ++c) {
        int16_t* waiting = waiting_[c].data();
        std::copy_n(waiting, n, out[c]);
        // The remaining frames move to the front. The ranges may overlap, which a forward copy to
        // a lower address handles.
        std::copy(waiting + n, waiting + waitingCount_, waiting);
    }
    waitingCount_ -= n;
}

int iVORTANER::setParameter(int voice, int index, int value) noexcept {
    if (voice < 0 || voice >= kIsmerVoices || index < 0 || index >= kVoiceParameterCount)
        return 0;
    // The voice may limit the value, so what it reports as stored is mirrored and returned, not
    // the request: 500 for a level of at most 127 gives 127.
    const int stored = voices_[size_t(voice)]->SetIntValue(index, value);
    edit_.voices[size_t(voice)][index] = stored;
    return stored;
}

int iVORTANER::getParameter(int voice, int index) const noexcept {
    if (voice < 0 || voice >= kIsmerVoices)
        return 0;
    return voices_[size_t(voice)]->GetIntValue(index);
}

const IsmerParameterDescription* iVORTANER::getParameterDescription(int, int index) const noexcept {
    return index >= 0 && index < kVoiceParameterCount ? &kIsmerVoiceDescriptions[size_t(index)] : nullptr;
}

int iVORTANER::setFxParameter(int, int index, int value) noexcept {
    // The effect's setParameter can change v, so the edit program and the caller get the value it
    // settled on.
    int32_t v = value;
    effect_.getParameterIF()->setParameter(index, v);
    if (index >= 0 && index < kIsmerEffectParameters)
        edit_.effect[size_t(index)] = v;
    return v;
}

int iVORTANER::getFxParameter(int, int index) const noexcept {
    return index >= 0 && index < kIsmerEffectParameters ? edit_.effect[size_t(index)] : 0;
}

const IsmerParameterDescription* iVORTANER::getFxParameterDescription(int, int index) noexcept {
    const auto* description = effect_.getParameterIF()->getParameterDescription(index);
    // One member holds the answer for all indices, so the returned pointer describes this
    // parameter only until the next call.
    fxDescription_ = {description->name, description->minimum, description->maximum};
    return &fxDescription_;
}

std::string iVORTANER::getFxParameterValueExpression(int slot, int index, int value) {
    return slot == 0 ? effect_.getParameterIF()->getValueExpression(index, value) : std::string();
}

std::string iVORTANER::getParameterValueExpression(int voice, int index, int value) const {
    if (voice < 0 || voice >= kIsmerVoices)
        return {};
    static const char* const kWaves[] = {"Sine", "Triangle", "Square", "Saw"};
    static const char* const kModTypes[] = {"Saw Down", "Square", "Triangle", "Sample&Hold", "Noise", "Envelope"};
    char text[32];
    switch (index) {
    case kSubPitch:
    case kModDepth:
        return signedOffset(value, '-', '+', "000", 64);
    case kLoLimit:
    case kHiLimit:
        std::snprintf(text, sizeof text, "%04d", value);
        return text;
    case kWave:
        return value >= 0 && value < 4 ? kWaves[value] : "";
    case kModType:
        return value >= 0 && value < 6 ? kModTypes[value] : "";
    case kBalance:
        return value >= 0 && value <= 127 ? signedOffset(value, 'M', 'S', "Center", 63) : "";
    // The braces confine the stream to this case; without them the later labels would jump past
    // its construction. The factor maps 0..127 to 0..90, so 64 reads "45.3543" and 127 reads " 90"
    // at width 3.
    case kInitPhase: {
        std::ostringstream stream;
        stream.width(3);
        stream << float(value * 0.70866144);
        return stream.str();
    }
    case kPan:
        return value >= 0 && value <= 127 ? signedOffset(value, 'L', 'R', "Center", 63) : "";
    default:
        std::snprintf(text, sizeof text, "%03d", value);
        return text;
    }
}

void iVORTANER::setTempo(float bpm) noexcept {
    effect_.SetTempo(int32_t(bpm * 10.0f));
}

void iVORTANER::resume() noexcept {
    for (auto& voice : voices_)
        voice->Reset();
    effect_.Reset();
    resetGrid_();
}

// kApplyOrder names each of the 22 indices once, so a voice receives its complete set in that
// fixed order.
void iVORTANER::applySynthParameterIntoComponents(const std::array<sp2, kIsmerVoices>& voices) noexcept {
    for (int v = 0; v < kIsmerVoices; ++v)
        for (int index : kApplyOrder)
            voices_[size_t(v)]->SetIntValue(index, voices[size_t(v)][index]);
}

int iVORTANER::numPrograms() const noexcept {
    return store_ ? store_->allPatternSize() : 0;
}

// The number is limited to the existing programs and taken over only once the record has loaded;
// if the store returns null, the edit program, the voices and the number stay as they were. A
// successful load replaces unsaved edits.
void iVORTANER::setProgram(int program) noexcept {
    const int count = numPrograms();
    if (count <= 0)
        return;
    program = std::clamp(program, 0, count - 1);
    if (const IsmerProgram* record = store_->load(program)) {
        edit_ = *record;
        applySynthParameterIntoComponents(edit_.voices);
        program_ = program;
    }
}

void iVORTANER::writeProgram(int program) noexcept {
    if (store_)
        store_->write(&edit_, program);
}

void iVORTANER::setProgramName(const std::string& name) noexcept {
    // Clearing the field first leaves no tail of a longer previous name behind a shorter one.
    edit_.name.fill(0);
    std::memcpy(edit_.name.data(), name.data(), std::min<size_t>(name.size(), 16));
}

std::string iVORTANER::getProgramName() const {
    return textField(edit_.name.data(), edit_.name.size());
}

std::string iVORTANER::getProgramName(int program) const {
    const char* name = store_ ? store_->bibliographicalInformation(program, IsmerDataProvider::kName) : nullptr;
    return name ? textField(name, 64) : std::string();
}

// The caller gets a pointer into chunk_, which the engine owns and the next call rewrites. The
// engine's own fields are written after the store has filled in its records.
unsigned long iVORTANER::getChunk(void** out) {
    chunk_.assign(kIsmerChunk.size, 0);
    const int32_t version = kIsmerChunkVersion;
    std::memcpy(chunk_.data(), &version, 4);
    if (store_)
        store_->store(chunk_.data());
    std::memcpy(chunk_.data() + kIsmerChunk.editProgram, &edit_, sizeof edit_);
    std::memcpy(chunk_.data() + kIsmerChunk.programNumber, &program_, 4);
    for (int g = 0; g < IsmerGlobalParam::kCount; ++g) {
        const int32_t value = globals_.GetValue(g);
        std::memcpy(chunk_.data() + kIsmerChunk.globals + 4 * size_t(g), &value, 4);
    }
    *out = chunk_.data();
    return kIsmerChunk.size;
}

bool iVORTANER::setChunk(const void* data, unsigned long size) {
    if (!data || (size != kIsmerChunk.size && size != kIsmerOldChunk.size))
        return false;
    // Both layouts are read into the current one; the older records gain an empty effect area.
    const IsmerChunkLayout& from = size == kIsmerChunk.size ? kIsmerChunk : kIsmerOldChunk;
    std::vector<uint8_t> chunk(kIsmerChunk.size, 0);
    velmar::pelk::ByteReader reader(data, size);
    auto readRecord = [&](size_t at) {
        // An older record lacks the effect area: its head is read up to where that area belongs,
        // then the rest is placed behind the gap, which stays zero from the buffer's initial fill.
        const size_t head = from.record == kIsmerChunk.record ? from.record : kIsmerEffectAreaOffset;
        reader.readBytes(chunk.data() + at, head);
        if (from.record != kIsmerChunk.record)
            reader.readBytes(chunk.data() + at + kIsmerEffectAreaOffset + kIsmerEffectAreaSize,
                             from.record - kIsmerEffectAreaOffset);
    };
    reader.readBytes(chunk.data(), 4);
    readRecord(kIsmerChunk.editProgram);
    reader.readBytes(chunk.data() + kIsmerChunk.programNumber, 4);
    for (int p = 0; p < kIsmerPrograms; ++p)
        readRecord(kIsmerChunk.programs + size_t(p) * kIsmerChunk.record);
    reader.readBytes(chunk.data() + kIsmerChunk.globals, 12);
    // Everything so far went into the local buffer, so a short read or leftover bytes can still be
    // refused without touching the engine.
    if (!reader.ok() || reader.remaining() != 0)
        return false;

    std::memcpy(&edit_, chunk.data() + kIsmerChunk.editProgram, sizeof edit_);
    applySynthParameterIntoComponents(edit_.voices);
    int32_t program = 0;
    std::memcpy(&program, chunk.data() + kIsmerChunk.programNumber, 4);
    if (store_)
        store_->import(chunk.data());
    // The bound is read after the import, and without a store it would be -1, so it is raised to 0
    // to keep the clamp's limits in order. The number does not load its record: the voices keep
    // the restored edit program, which may hold unsaved changes.
    program_ = std::clamp(program, 0, std::max(numPrograms() - 1, 0));
    for (int g = 0; g < IsmerGlobalParam::kCount; ++g) {
        int32_t value = 0;
        std::memcpy(&value, chunk.data() + kIsmerChunk.globals + 4 * size_t(g), 4);
        globals_.SetValue(g, value);
    }
    return true;
}

} // namespace velmar::sorvik::plugin::ismer
