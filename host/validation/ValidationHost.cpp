/*
 * Runs an audio unit through allocate, render and deallocate, and judges the output of the latest
 * render call. allocate() sets the format and callbacks, takes the render block and lays out each
 * channel as guard, body, guard, filled with a canary value. render() refills the bodies, calls
 * the block and records the frame count, which channel() and the checks then use to tell output
 * from untouched memory.
 */
#include "ValidationHost.h"

#include <algorithm>
#include <cmath>

#include "audiounit/AudioFormat.h"

namespace validation {

namespace {

// A value no renderer writes by accident.
constexpr float kCanary = -12345.678f;

} // namespace

ValidationHost::ValidationHost(std::shared_ptr<au::AudioUnit> audioUnit) : audioUnit_(std::move(audioUnit)) {}

ValidationHost::~ValidationHost() {
    deallocate();
}

bool ValidationHost::allocate(double sampleRate, uint32_t maximumFrames, std::string& error) {
    // Releases the previous setup first, so the host can be reused at another rate. If a later
    // step fails, the render block stays empty and render() refuses to run.
    deallocate();
    const std::shared_ptr<au::BusArray> busses = audioUnit_ ? audioUnit_->outputBusses() : nullptr;
    const std::shared_ptr<au::Bus> bus = busses ? busses->at(0) : nullptr;
    if (!bus) {
        error = "no output bus";
        return false;
    }
    if (!bus->setFormat(au::AudioFormat::standard(sampleRate, kChannels), &error))
        return false;
    audioUnit_->setMaximumFramesToRender(maximumFrames);
    // The block shares ownership of the counter, so it stays valid if the audio unit outlives this
    // host. allocate() does not reset the count.
    audioUnit_->setMIDIOutputEventBlock(
        [count = midiOutputCount_](au::AUEventSampleTime, uint8_t, int64_t, const uint8_t*) -> au::OSStatus {
            ++*count;
            return 0;
        });
    audioUnit_->setMusicalContextBlock([](double* tempo, double* numerator, int64_t* denominator,
                                          double* beat, int64_t* offset, double* downbeat) {
        if (tempo)
            *tempo = 120.0;
        if (numerator)
            *numerator = 4.0;
        if (denominator)
            *denominator = 4;
        if (beat)
            *beat = 0.0;
        if (offset)
            *offset = 0;
        if (downbeat)
            *downbeat = 0.0;
        return true;
    });
    if (!audioUnit_->allocateRenderResources(&error))
        return false;
    renderBlock_ = audioUnit_->renderBlock();
    maximumFrames_ = maximumFrames;
    // With a limit of 512 frames a channel holds 64 + 512 + 64 = 640 samples. Sizing them here
    // keeps allocation out of render().
    for (std::vector<float>& samples : storage_)
        samples.assign(size_t(maximumFrames) + 2 * kGuardFrames, kCanary);
    sampleTime_ = 0;
    lastFrames_ = 0;
    return true;
}

void ValidationHost::deallocate() {
    if (audioUnit_ && audioUnit_->renderResourcesAllocated())
        audioUnit_->deallocateRenderResources();
    renderBlock_ = nullptr;
    maximumFrames_ = 0;
    lastFrames_ = 0;
}

au::AUAudioUnitStatus ValidationHost::render(uint32_t frames, const au::AURenderEvent* events,
                                             bool nullBuffers) noexcept {
    // A refused call leaves the position and the last output as they were.
    if (!renderBlock_ || frames > maximumFrames_)
        return au::kAudioUnitErr_InvalidParameter;
    au::AudioBufferList* list = list_.list();
    for (uint32_t c = 0; c < kChannels; ++c) {
        float* body = storage_[c].data() + kGuardFrames;
        // Refills the whole body, not just the requested frames, so stale audio cannot pass for
        // new. The guards are not refilled: damage to them shows until the next allocate().
        std::fill(body, body + maximumFrames_, kCanary);
        // Set anew on each call because the audio unit may have replaced the pointers, as it does
        // for null buffers.
        list->mBuffers[c].mNumberChannels = 1;
        list->mBuffers[c].mDataByteSize = frames * uint32_t(sizeof(float));
        list->mBuffers[c].mData = nullBuffers ? nullptr : body;
    }
    au::AudioTimeStamp timestamp;
    timestamp.mSampleTime = double(sampleTime_);
    timestamp.mFlags = au::kAudioTimeStampSampleTimeValid;
    au::AudioUnitRenderActionFlags flags = 0;
    const au::AUAudioUnitStatus status = renderBlock_(&flags, &timestamp, frames, 0, list, events, nullptr);
    // Audio a null buffer received lives in the audio unit's memory: copy it into view.
    if (nullBuffers && status == 0) {
        for (uint32_t c = 0; c < kChannels; ++c) {
            const auto* produced = static_cast<const float*>(list->mBuffers[c].mData);
            if (produced)
                std::copy(produced, produced + frames, storage_[c].data() + kGuardFrames);
        }
    }
    // Position and frame count advance even when the block returned an error.
    sampleTime_ += frames;
    lastFrames_ = frames;
    return status;
}

// For 1000 frames and a block of 512 the calls are 512 and 488. The block must be above zero, or
// the remainder never shrinks, and within the allocated limit, or render() refuses it.
bool ValidationHost::renderFor(uint64_t frames, uint32_t block) {
    while (frames > 0) {
        const uint32_t n = uint32_t(std::min<uint64_t>(frames, block));
        if (render(n) != 0 || !canariesIntact() || !lastOutputFinite())
            return false;
        frames -= n;
    }
    return true;
}

std::span<const float> ValidationHost::channel(uint32_t c) const noexcept {
    if (c >= kChannels || storage_[c].empty())
        return {};
    return {storage_[c].data() + kGuardFrames, lastFrames_};
}

bool ValidationHost::canariesIntact() const noexcept {
    for (const std::vector<float>& samples : storage_) {
        if (samples.empty())
            continue;
        const float* front = samples.data();
        // The back check starts right after the last call's frames: 128 frames of a 512 limit are
        // checked from sample 192 to 640, so writing more than requested shows inside the body
        // too.
        const float* back = samples.data() + kGuardFrames + lastFrames_;
        const float* end = samples.data() + samples.size();
        if (!std::all_of(front, front + kGuardFrames, [](float s) { return s == kCanary; }) ||
            !std::all_of(back, end, [](float s) { return s == kCanary; }))
            return false;
    }
    return true;
}

bool ValidationHost::lastOutputFinite() const noexcept {
    for (uint32_t c = 0; c < kChannels; ++c) {
        for (float sample : channel(c)) {
            // A canary left inside the block is a frame the audio unit never wrote.
            if (!std::isfinite(sample) || sample == kCanary)
                return false;
        }
    }
    return true;
}

float ValidationHost::lastPeak() const noexcept {
    float peak = 0.0f;
    for (uint32_t c = 0; c < kChannels; ++c) {
        // std::max(peak, NaN) would return peak and hide the NaN; once infinite, the peak stays
        // so.
        for (float sample : channel(c))
            peak = std::isnan(sample) ? INFINITY : std::max(peak, std::fabs(sample));
    }
    return peak;
}

} // namespace validation
