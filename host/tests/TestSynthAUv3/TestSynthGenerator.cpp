/*
 * Turns each block's parameter changes and MIDI messages into sound from a fixed set of voices.
 * process2 collects both kinds of change as frame-stamped events, sorts them, and alternates
 * between applying the due events and rendering the stretch up to the next one. Parameters are
 * normalised 0 to 1 atomics, converted to seconds, cents or octaves where they are used. Voices
 * and the event buffer are plain members, so process2, resume and suspend must not run at the same
 * time. The chunk functions save and restore the parameters only, not the sounding notes.
 */
#include "TestSynthGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"
#include "plugin/StableInsertionSort.h"

namespace testsynth {

namespace {

constexpr uint8_t kChunkMagic[4] = {'T', 'S', 'y', 'n'};
// Normalised values in enum order: attack 0.05 is 6 ms, release 0.3 is 275 ms, detune 0.2 is 10
// cents and octave 0.5 is no shift.
constexpr float kDefaults[TestSynthGenerator::kNumParameters] = {0.7f, 0.05f, 0.3f, 0.2f, 0.5f};
constexpr const char* kNames[TestSynthGenerator::kNumParameters] = {"Volume", "Attack", "Release", "Detune",
                                                                    "Octave"};
// An exponential release only approaches zero, so a voice below this level counts as finished and
// becomes free.
constexpr float kSilence = 1.0e-4f;

// Squaring gives finer control over short times. The 1 ms floor keeps the divisor in render_ above
// zero; the longest attack is 2.001 s.
float attackSeconds(float v) {
    return 0.001f + v * v * 2.0f;
}
float releaseSeconds(float v) {
    return 0.005f + v * v * 3.0f;
}
float detuneCents(float v) {
    return v * 50.0f;
}
// Rounds to the nearest of five steps, then centres them on zero: 0.7 gives int(3.3) = 3, so +1,
// and 0.6 gives int(2.9) = 2, so 0.
int octaveShift(float v) {
    const int step = int(v * float(TestSynthGenerator::kOctaveSteps - 1) + 0.5f);
    return std::clamp(step, 0, TestSynthGenerator::kOctaveSteps - 1) - 2;
}

std::string secondsText(float seconds) {
    char text[32];
    if (seconds < 1.0f)
        std::snprintf(text, sizeof text, "%.0f ms", double(seconds * 1000.0f));
    else
        std::snprintf(text, sizeof text, "%.2f s", double(seconds));
    return text;
}

} // namespace

TestSynthGenerator::TestSynthGenerator() {
    for (int i = 0; i < kNumParameters; ++i)
        parameters_[size_t(i)].store(kDefaults[i], std::memory_order_relaxed);
}

// Non-finite values are refused first because std::clamp would let a NaN through to the render
// arithmetic. Relaxed order is enough, as no parameter's value guards other data.
void TestSynthGenerator::setParameter(int index, float value) {
    if (index < 0 || index >= kNumParameters || !std::isfinite(value))
        return;
    parameters_[size_t(index)].store(std::clamp(value, 0.0f, 1.0f), std::memory_order_relaxed);
}

float TestSynthGenerator::getParameter(int index) {
    if (index < 0 || index >= kNumParameters)
        return 0.0f;
    return parameters_[size_t(index)].load(std::memory_order_relaxed);
}

bool TestSynthGenerator::getParameterDescription(int index, velmar::pelk::ParameterDescription* description) {
    if (index < 0 || index >= kNumParameters || !description)
        return false;
    *description = {};
    // The description was zeroed above and the last byte is left out of the copy, so the name
    // stays terminated even if cut short.
    std::strncpy(description->name, kNames[index], sizeof(description->name) - 1);
    description->minimum = 0.0f;
    description->maximum = 1.0f;
    description->steps = index == kOctave ? float(kOctaveSteps) : 0.0f;
    return true;
}

// Uses the same conversions as render_, so the text matches what is heard. A non-finite value is
// shown as 0, and an unknown index gives an empty string.
std::string TestSynthGenerator::displayText(int index, float value) {
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    char text[32];
    switch (index) {
    case kVolume:
        std::snprintf(text, sizeof text, "%d %%", int(value * 100.0f + 0.5f));
        return text;
    case kAttack:
        return secondsText(attackSeconds(value));
    case kRelease:
        return secondsText(releaseSeconds(value));
    case kDetune:
        std::snprintf(text, sizeof text, "%.1f cents", double(detuneCents(value)));
        return text;
    case kOctave:
        std::snprintf(text, sizeof text, "%+d", octaveShift(value));
        return text;
    default:
        return {};
    }
}

std::string TestSynthGenerator::getParameterDisplay(int index) {
    return displayText(index, getParameter(index));
}

void TestSynthGenerator::setSampleRate(float rate) {
    if (std::isfinite(rate) && rate > 0.0f)
        sampleRate_ = rate;
}

// Sounding voices fade out through their release; suspend instead silences them at once by
// resetting them.
void TestSynthGenerator::resume() {
    allNotesOff_();
}

void TestSynthGenerator::suspend() {
    for (Voice& voice : voices_)
        voice = Voice{};
}

// Layout: 4 magic bytes, version, count, then one 32-bit float per parameter, 32 bytes in all. The
// returned pointer refers to chunk_, so it holds only until the next getChunk call or the engine's
// destruction.
void TestSynthGenerator::getChunk(void** data, unsigned long& size) {
    velmar::pelk::ByteWriter writer;
    writer.writeBytes(kChunkMagic, sizeof kChunkMagic);
    writer.writeU32(kChunkVersion);
    writer.writeU32(kNumParameters);
    for (int i = 0; i < kNumParameters; ++i)
        writer.writeF32(getParameter(i));
    chunk_ = writer.take();
    if (data)
        *data = chunk_.data();
    size = static_cast<unsigned long>(chunk_.size());
}

// Everything is read and checked before the first setParameter, so a refused chunk leaves all
// parameters as they were.
void TestSynthGenerator::setChunk(void* data, unsigned long size) {
    velmar::pelk::ByteReader reader(data, size);
    uint8_t magic[4] = {};
    uint32_t version = 0;
    uint32_t count = 0;
    reader.readBytes(magic, sizeof magic);
    reader.readU32(version);
    reader.readU32(count);
    if (!reader.ok() || std::memcmp(magic, kChunkMagic, sizeof magic) != 0 || version != kChunkVersion) {
        std::fprintf(stderr, "TestSynth : chunk of %lu bytes refused (not a version %u TestSynth chunk)\n",
                     size, kChunkVersion);
        return;
    }
    // Values beyond the ones this engine knows are ignored; missing ones keep their value.
    std::array<float, kNumParameters> values{};
    const uint32_t known = std::min<uint32_t>(count, kNumParameters);
    for (uint32_t i = 0; i < known; ++i)
        reader.readF32(values[i]);
    // The values that are skipped must still be present: a count of 7 reads 5 values and needs 8
    // more bytes.
    if (!reader.ok() || reader.remaining() < size_t(count - known) * 4) {
        std::fprintf(stderr, "TestSynth : chunk of %lu bytes refused (truncated)\n", size);
        return;
    }
    // setParameter clamps each value, and a non-finite one leaves that parameter unchanged.
    for (uint32_t i = 0; i < known; ++i)
        setParameter(int(i), values[i]);
}

// Voices still fading in their release are counted too.
int TestSynthGenerator::activeVoices() const noexcept {
    return int(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.stage != Stage::Idle; }));
}

void TestSynthGenerator::noteOn_(int key, int velocity) noexcept {
    // A free voice, else the same key retriggered, else the oldest one.
    Voice* target = nullptr;
    // A sounding voice with the same key is looked for first, even one in release, so a key never
    // occupies two voices. Idle voices are skipped because they keep the key they last played.
    for (Voice& voice : voices_) {
        if (voice.stage != Stage::Idle && voice.key == key) {
            target = &voice;
            break;
        }
    }
    if (!target) {
        for (Voice& voice : voices_) {
            if (voice.stage == Stage::Idle) {
                target = &voice;
                break;
            }
        }
    }
    // With all eight voices sounding, the one with the smallest age was started longest ago and is
    // taken over. Retriggering renews the age.
    if (!target)
        target = &*std::min_element(voices_.begin(), voices_.end(),
                                    [](const Voice& a, const Voice& b) { return a.age < b.age; });
    // Only an idle voice starts from zero. A retriggered or taken-over voice keeps its phases and
    // level, so at level 0.6 the attack climbs on from 0.6 without dropping to silence.
    if (target->stage == Stage::Idle) {
        target->phaseA = 0.0;
        target->phaseB = 0.0;
        target->level = 0.0f;
    }
    target->stage = Stage::Attack;
    target->key = key;
    target->velocity = float(velocity) / 127.0f;
    target->age = ++noteCounter_;
}

// The stage test leaves out idle voices that still carry this key and those already releasing.
void TestSynthGenerator::noteOff_(int key) noexcept {
    for (Voice& voice : voices_) {
        if (voice.key == key && (voice.stage == Stage::Attack || voice.stage == Stage::Sustain))
            voice.stage = Stage::Release;
    }
}

void TestSynthGenerator::allNotesOff_() noexcept {
    for (Voice& voice : voices_) {
        if (voice.stage != Stage::Idle)
            voice.stage = Stage::Release;
    }
}

// Called at the event's frame from process2, or early for events that did not fit in the buffer.
void TestSynthGenerator::applyEvent_(const BlockEvent& event,
                                     const std::vector<velmar::pelk::MidiMessage>& midi) noexcept {
    if (!event.isMidi) {
        setParameter(event.parameter, event.value);
        return;
    }
    const velmar::pelk::MidiMessage& message = midi[event.midiIndex];
    if (message.getSize() < 2)
        return;
    const uint8_t* bytes = message.getData();
    // Dropping the low four bits makes the engine answer on every MIDI channel: 0x93 is handled as
    // 0x90.
    const uint8_t status = bytes[0] & 0xF0;
    const int data1 = bytes[1] & 0x7F;
    const int data2 = message.getSize() >= 3 ? (bytes[2] & 0x7F) : 0;
    // A note-on with velocity 0 is a note-off by MIDI convention, so it falls to the next branch,
    // as does a two-byte note-on, whose missing velocity reads as 0.
    if (status == 0x90 && data2 > 0)
        noteOn_(data1, data2);
    else if (status == 0x80 || status == 0x90)
        noteOff_(data1);
    else if (status == 0xB0 && (data1 == 120 || data1 == 123))
        allNotesOff_();
}

// Adds into the buffers, so the caller must clear them first. Parameters are read once per call
// and hold for the whole stretch, which is why process2 splits the block at each event.
void TestSynthGenerator::render_(float* left, float* right, uint32_t frames) noexcept {
    const float volume = getParameter(kVolume);
    // Squared for a smoother fader: volume 0.7 gives 0.49 * 0.25 = 0.1225 per voice at full
    // velocity.
    const float gain = volume * volume * 0.25f;
    const float attackStep = 1.0f / (attackSeconds(getParameter(kAttack)) * sampleRate_);
    // The level falls to exp(-5), about 0.7 %, after the release time. From full level it takes
    // about 1.84 times that to pass kSilence and free the voice.
    const float releaseCoefficient = std::exp(-5.0f / (releaseSeconds(getParameter(kRelease)) * sampleRate_));
    // One sine is lowered and the other raised by this ratio, so a detune of 10 cents puts them 20
    // cents apart.
    const double spread = std::exp2(double(detuneCents(getParameter(kDetune))) / 1200.0);
    const int shift = octaveShift(getParameter(kOctave));
    constexpr double kTwoPi = 2.0 * std::numbers::pi;

    for (Voice& voice : voices_) {
        if (voice.stage == Stage::Idle)
            continue;
        // Key 69 is 440 Hz; twelve keys or one octave of shift doubles it, so key 69 at +1 gives
        // 880 Hz.
        const double frequency = 440.0 * std::exp2((double(voice.key) - 69.0) / 12.0 + double(shift));
        const double stepA = kTwoPi * frequency / spread / double(sampleRate_);
        const double stepB = kTwoPi * frequency * spread / double(sampleRate_);
        const float amplitude = gain * voice.velocity;
        for (uint32_t i = 0; i < frames; ++i) {
            switch (voice.stage) {
            case Stage::Attack:
                voice.level += attackStep;
                if (voice.level >= 1.0f) {
                    voice.level = 1.0f;
                    voice.stage = Stage::Sustain;
                }
                break;
            case Stage::Release:
                voice.level *= releaseCoefficient;
                if (voice.level < kSilence) {
                    voice.level = 0.0f;
                    voice.stage = Stage::Idle;
                }
                break;
            default:
                break;
            }
            const float sample =
                amplitude * voice.level * float(0.5 * (std::sin(voice.phaseA) + std::sin(voice.phaseB)));
            left[i] += sample;
            // With a single output both pointers are the same, and a second addition would double
            // the sound.
            if (right != left)
                right[i] += sample;
            voice.phaseA += stepA;
            voice.phaseB += stepB;
            if (voice.phaseA >= kTwoPi)
                voice.phaseA -= kTwoPi;
            if (voice.phaseB >= kTwoPi)
                voice.phaseB -= kTwoPi;
            // The release has just ended, so the rest of the stretch would add only zeros.
            if (voice.stage == Stage::Idle)
                break;
        }
    }
}

// Events are applied even when there is no output buffer or the block has no frames, so notes and
// parameters stay current.
void TestSynthGenerator::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    const uint32_t frames = data.frames;
    const std::vector<velmar::pelk::MidiMessage> noMidi;
    const std::vector<velmar::pelk::MidiMessage>& midi = data.midiInEvents ? *data.midiInEvents : noMidi;

    // Gather the block's changes; whatever does not fit is applied at the start.
    size_t count = 0;
    if (data.parameterChanges) {
        velmar::pelk::ValueChange<float> change;
        while (data.parameterChanges->pop(change)) {
            BlockEvent event;
            // Late offsets move to the last frame: 600 in a block of 512 becomes 511. This ensures
            // that each event is applied within its own block.
            event.offset = frames > 0 ? std::min(change.offset, frames - 1) : 0;
            event.parameter = change.index;
            event.value = change.value;
            if (count < events_.size())
                events_[count++] = event;
            else
                setParameter(change.index, change.value);
        }
    }
    // MIDI is added after the parameter changes, so with the stable sort a parameter change on the
    // same frame takes effect before the note.
    for (size_t i = 0; i < midi.size(); ++i) {
        BlockEvent event;
        event.isMidi = true;
        event.midiIndex = uint32_t(i);
        const uint64_t time = midi[i].getTime();
        // The minimum is taken in 64 bits before narrowing, so a large time cannot wrap to an
        // early frame.
        event.offset = frames > 0 ? uint32_t(std::min<uint64_t>(time, frames - 1)) : 0;
        if (count < events_.size())
            events_[count++] = event;
        else
            applyEvent_(event, midi);
    }
    // Events at the same frame keep their arrival order.
    velmar::pelk::stableInsertionSort(
        events_.data(), count, [](const BlockEvent& a, const BlockEvent& b) { return a.offset < b.offset; });

    float* left = data.outputs && data.numOutputs > 0 ? data.outputs[0] : nullptr;
    float* right = data.outputs && data.numOutputs > 1 ? data.outputs[1] : left;
    if (left) {
        std::fill(left, left + frames, 0.0f);
        if (right != left)
            std::fill(right, right + frames, 0.0f);
    }

    uint32_t position = 0;
    size_t next = 0;
    // Events at 100 and 300 in a block of 512 give the stretches 0 to 100, 100 to 300 and 300 to
    // 512. With no frames, all offsets are 0, so the first pass applies every event and the loop
    // ends.
    while (position < frames || next < count) {
        while (next < count && events_[next].offset <= position)
            applyEvent_(events_[next++], midi);
        const uint32_t end = next < count ? events_[next].offset : frames;
        if (end > position && left)
            render_(left + position, right + position, end - position);
        position = std::max(position, end);
        if (position >= frames && next >= count)
            break;
    }
}

} // namespace testsynth
