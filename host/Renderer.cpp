/*
 * Plays a MIDI file and parameter changes through an audio unit and hands the sound to a sink.
 * allocate() must succeed first, since render() and checkLength() refuse to work without the
 * sample rate it records. render() then walks the frames once: for each block it queues the
 * events, publishes tempo and beat in the shared context, calls the unit's render block and lets
 * RenderTail say how many frames to keep. The callbacks installed by allocate() read that context
 * during the call. The state functions are static and need no allocation.
 */
#include "host/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "audiounit/AudioBufferList.h"
#include "foundation/Diagnostics.h"
#include "foundation/HostClock.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"
#include "host/RenderTail.h"

namespace host {
namespace {

// 64 MiB, compared with the size on disk before the file is read into memory.
constexpr uintmax_t kMaximumStateFileSize = uintmax_t(64) << 20;

} // namespace

Renderer::Renderer(std::shared_ptr<au::AudioUnit> audioUnit) : audioUnit_(std::move(audioUnit)) {}

Renderer::~Renderer() {
    deallocate();
}

// Releases earlier resources first, so it can be called again with another rate. After a failure
// the rate, block size and channel count are 0, which render() reports as not allocated.
bool Renderer::allocate(int sampleRate, uint32_t blockSize, std::string& error) {
    deallocate();
    if (!audioUnit_) {
        error = "no audio unit";
        return false;
    }
    if (sampleRate <= 0 || blockSize == 0) {
        error = "invalid sample rate or block size";
        return false;
    }
    auto busses = audioUnit_->outputBusses();
    auto bus = busses ? busses->at(0) : nullptr;
    if (!bus) {
        error = "the audio unit has no output bus";
        return false;
    }
    // A bus that reports no channels is set up as stereo.
    const uint32_t channels = bus->format().channelCount() > 0 ? bus->format().channelCount() : 2;
    std::string reason;
    if (!bus->setFormat(au::AudioFormat::standard(double(sampleRate), channels), &reason)) {
        error = "the audio unit refuses " + std::to_string(sampleRate) + " Hz: " + reason;
        return false;
    }
    audioUnit_->setMaximumFramesToRender(blockSize);
    // The render goes to a file, not to a device that keeps time.
    audioUnit_->setRenderingOffline(true);

    // The musical context follows the position the render loop last set.
    context_->framesPerBeat = sampleRate * 60.0 / context_->beatsPerMinute;
    // Each output pointer may be null and is filled only when given. The metre reported is a
    // constant 4/4.
    audioUnit_->setMusicalContextBlock([context = context_](double* tempo, double* numerator,
                                                            int64_t* denominator, double* beat,
                                                            int64_t* offsetToNextBeat, double* downbeat) {
        if (tempo)
            *tempo = context->beatsPerMinute;
        if (numerator)
            *numerator = 4.0;
        if (denominator)
            *denominator = 4;
        if (beat)
            *beat = context->beats;
        if (offsetToNextBeat) {
            // Frames left to the next whole beat: at beat 2.25 with 24000 frames per beat, 0.75 *
            // 24000 = 18000. Exactly on a beat the answer is 0, not a whole beat.
            const double fraction = context->beats - std::floor(context->beats);
            *offsetToNextBeat =
                fraction == 0.0 ? 0 : int64_t(std::llround((1.0 - fraction) * context->framesPerBeat));
        }
        // The start of the current four-beat bar: beat 6.5 gives 4.
        if (downbeat)
            *downbeat = std::floor(context->beats / 4.0) * 4.0;
        return true;
    });
    audioUnit_->setMIDIOutputEventBlock(
        [context = context_](au::AUEventSampleTime, uint8_t, int64_t length, const uint8_t*) {
            // Messages are counted, and their bytes are dropped.
            if (length > 0)
                context->midiOutputCount.fetch_add(1);
            return au::noErr;
        });

    if (!audioUnit_->allocateRenderResources(&reason)) {
        error = "cannot allocate render resources" + (reason.empty() ? std::string() : ": " + reason);
        return false;
    }
    // Recorded only after the unit has accepted everything, so a nonzero rate stands for a
    // finished allocation.
    sampleRate_ = sampleRate;
    blockSize_ = blockSize;
    channelCount_ = channels;
    return true;
}

void Renderer::deallocate() {
    // The unit is asked first, so a second call, or the destructor's after an explicit one, does
    // not release twice.
    if (audioUnit_ && audioUnit_->renderResourcesAllocated())
        audioUnit_->deallocateRenderResources();
    sampleRate_ = 0;
    blockSize_ = 0;
    channelCount_ = 0;
}

// The end is the latest of the track end, the last MIDI event and the last automation point. The
// added 1 makes room for the frame an event falls on: an event on frame 100 needs 101 frames.
// Automation times below 0 count as 0, as they do in render().
int64_t Renderer::framesFor(const MidiFile& midi, std::span<const ParameterAutomation> automation,
                            double tailSeconds) const {
    const double rate = sampleRate_;
    int64_t end = MidiFile::frameAt(midi.duration(), rate);
    if (midi.eventCount() > 0)
        end = std::max(end, saturatingAdd(MidiFile::frameAt(midi.lastEventSeconds(), rate), 1));
    for (const auto& point : automation)
        end = std::max(end, saturatingAdd(MidiFile::frameAt(std::max(0.0, point.seconds), rate), 1));
    const double tail = tailSeconds < 0.0 ? kLongestTailSeconds : tailSeconds;
    return saturatingAdd(end, MidiFile::frameAt(tail, rate));
}

bool Renderer::checkLength(const MidiFile& midi, std::span<const ParameterAutomation> automation,
                           double tailSeconds, std::string& error) const {
    if (sampleRate_ <= 0) {
        error = "render resources are not allocated";
        return false;
    }
    const int64_t frames = framesFor(midi, automation, std::max(0.0, tailSeconds));
    const double seconds = double(frames) / sampleRate_;
    // A saturated frame count says nothing about the real length, so the message then gives the
    // MIDI file's own duration. The negated comparison also refuses when the limit is NaN.
    if (frames == std::numeric_limits<int64_t>::max() || !(seconds <= maximumSeconds_)) {
        char text[160];
        std::snprintf(text, sizeof text, "the render would last %.6g s, longer than the limit of %.6g s",
                      frames == std::numeric_limits<int64_t>::max() ? midi.duration() : seconds,
                      maximumSeconds_);
        error = text;
        return false;
    }
    return true;
}

// Stops at the first failure, by which time the sink may already hold earlier blocks; the caller
// has to deal with that partial output.
bool Renderer::render(const MidiFile& midi, std::span<const ParameterAutomation> automation,
                      double tailSeconds, const BlockSink& sink, const Progress& progress,
                      std::string& error) {
    if (!audioUnit_ || !audioUnit_->renderResourcesAllocated() || sampleRate_ <= 0) {
        error = "render resources are not allocated";
        return false;
    }
    if (!checkLength(midi, automation, tailSeconds, error))
        return false;
    const au::AURenderBlock block = audioUnit_->renderBlock();
    au::OwnedAudioBufferList buffers(channelCount_, 1, blockSize_);
    std::vector<const float*> channels(channelCount_);

    // Events are decoded as the render reaches them, so a large file is never expanded.
    MidiFile::EventReader notes(midi);
    // One event is always read ahead. It stays here across blocks until the block that contains
    // its frame comes up.
    MidiEvent note;
    bool hasNote = notes.next(note);
    struct TimedParameter {
        int64_t frame = 0;
        ParameterAutomation point;
    };
    std::vector<TimedParameter> parameters;
    for (const auto& point : automation)
        parameters.push_back({MidiFile::frameAt(std::max(0.0, point.seconds), sampleRate_), point});
    // A stable sort keeps points on the same frame in the caller's order, so the last one given is
    // also queued last.
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const TimedParameter& a, const TimedParameter& b) { return a.frame < b.frame; });

    // A tail until silence starts counting silent frames at the last event and stops at
    // the limit.
    RenderTail tail(framesFor(midi, automation, 0.0), sampleRate_, tailSeconds,
                    int64_t(std::floor(maximumSeconds_ * sampleRate_)));
    const int64_t total = tail.totalFrames();
    size_t nextParameter = 0;
    for (int64_t position = 0; position < total;) {
        // The last block may be shorter: 1000 frames in blocks of 512 are rendered as 512 and 488.
        const uint32_t frames = uint32_t(std::min<int64_t>(blockSize_, total - position));
        const int64_t end = position + frames;

        // Parameter changes first, so a note on the same frame already hears them.
        events_.clear();
        // The points are sorted, so the index only moves forward. The end is exclusive: with
        // blocks of 512, a point on frame 512 waits for the second block.
        for (; nextParameter < parameters.size() && parameters[nextParameter].frame < end; ++nextParameter) {
            const auto& p = parameters[nextParameter];
            // Event frames count from the start of the render, on the same scale as mSampleTime
            // below, not from the start of the block.
            events_.addParameter(p.frame, p.point.address, p.point.value);
        }
        while (hasNote) {
            const int64_t frame = MidiFile::frameAt(note.seconds, sampleRate_);
            if (frame >= end)
                break;
            events_.addMIDI(frame, note.bytes.data(), note.length);
            hasNote = notes.next(note);
        }

        // Tempo and beat are taken at the block's first frame, so a tempo change inside a block
        // reaches the callback with the next one. They must be set before the render call, during
        // which the unit may ask for them.
        const double seconds = double(position) / sampleRate_;
        context_->beatsPerMinute = midi.beatsPerMinuteAt(seconds);
        context_->beats = midi.beatsAtSeconds(seconds);
        context_->framesPerBeat = sampleRate_ * 60.0 / context_->beatsPerMinute;

        buffers.reset(frames);
        au::AudioTimeStamp timestamp;
        timestamp.mSampleTime = double(position);
        timestamp.mHostTime = fnd::hostTime();
        timestamp.mFlags = au::kAudioTimeStampSampleTimeValid | au::kAudioTimeStampHostTimeValid;
        au::AudioUnitRenderActionFlags flags = 0;
        const au::AUAudioUnitStatus status = block(&flags, &timestamp, frames, 0, buffers.list(),
                                                   events_.head(), au::AURenderPullInputBlock());
        if (status != au::noErr) {
            error = "render failed with status " + std::to_string(status) + " at frame " +
                    std::to_string(position);
            return false;
        }
        const au::AudioBufferList* list = buffers.list();
        for (uint32_t c = 0; c < channelCount_; ++c) {
            // The pointers are fetched anew after each render call, because an audio unit may put
            // its own memory into the list.
            channels[c] =
                c < list->mNumberBuffers ? static_cast<const float*>(list->mBuffers[c].mData) : nullptr;
            if (!channels[c]) {
                error = "the audio unit returned no audio for channel " + std::to_string(c + 1);
                return false;
            }
        }
        // Fewer than the block's frames are kept when the tail falls silent within it.
        const uint32_t kept = tail.keep(position, channels, frames);
        if (sink && !sink(channels, kept)) {
            error = "writing the rendered audio failed";
            return false;
        }
        // Jumping to the total after silence ends the loop and makes the last progress value 1,
        // even though fewer frames went to the sink.
        position = tail.finished() ? total : end;
        if (progress)
            progress(double(position) / double(total));
    }
    return true;
}

bool Renderer::saveState(const au::AudioUnit& audioUnit, const std::string& path, std::string& error) {
    const std::string text = stateText(audioUnit);
    OutputFile output;
    // The chain stops at the first step that fails. The destructor then removes the temporary
    // file, and whatever stood at the path before is left as it was.
    return output.open(path, error) && output.write(text.data(), text.size(), error) && output.commit(error);
}

std::string Renderer::stateText(const au::AudioUnit& audioUnit) {
    return fnd::writeJson(audioUnit.fullState().toTaggedJson());
}

bool Renderer::restoreState(au::AudioUnit& audioUnit, const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read state file '" + path + "': " + ec.message();
        return false;
    }
    if (size > kMaximumStateFileSize) {
        error = "state file '" + path + "' is too large";
        return false;
    }
    const auto data = fnd::Data::fromFile(path);
    if (!data) {
        error = "cannot read state file '" + path + "'";
        return false;
    }
    // What the audio unit says of the state while taking it names the file.
    const fnd::DiagnosticSource source("state file '" + path + "'");
    std::string reason;
    const auto json = fnd::readJson(data->bytes(), &reason);
    // A parse error arrives as a discarded value, with the explanation in reason.
    if (json.is_discarded()) {
        error = "state file '" + path + "' is " + reason;
        return false;
    }
    if (!json.is_object()) {
        error = "state file '" + path + "' does not hold a JSON object";
        return false;
    }
    // Covers both the conversion from JSON and the unit's own restore, so an exception from either
    // becomes an ordinary error message.
    try {
        if (!audioUnit.restoreFullState(fnd::Value::fromTaggedJson(json), reason)) {
            error = "the audio unit refused the state in '" + path + "': " + reason;
            return false;
        }
    } catch (const std::exception& e) {
        error = "the audio unit refused the state in '" + path + "': " + e.what();
        return false;
    }
    return true;
}

} // namespace host
