// Drives an audio unit as a host does: allocates its render resources at a rate and
// block size, feeds it the MIDI of a file (and any parameter automation) as render
// events on their exact frames, renders block by block, and saves or restores its
// full state as a JSON file.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "audiounit/AudioUnit.h"
#include "audiounit/RenderEventList.h"
#include "foundation/Value.h"
#include "host/MidiFile.h"
#include "host/OutputFile.h"
#include "host/RenderTail.h"

namespace host {

struct ParameterAutomation {
    double seconds = 0.0;
    au::AUParameterAddress address = 0;
    au::AUValue value = 0.0f;
};

class Renderer {
public:
    // Receives each rendered block: one pointer per channel, `frames` samples each.
    using BlockSink = std::function<bool(std::span<const float* const> channels, uint32_t frames)>;
    // Fraction of the render done, from 0 to 1.
    using Progress = std::function<void(double fraction)>;

    explicit Renderer(std::shared_ptr<au::AudioUnit> audioUnit);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Sets the output bus to the rate, the frame limit to the block size, marks the
    // rendering offline, installs the host's musical-context and MIDI output blocks, and
    // allocates render resources.
    bool allocate(int sampleRate, uint32_t blockSize, std::string& error);
    void deallocate();

    int sampleRate() const { return sampleRate_; }
    uint32_t blockSize() const { return blockSize_; }
    uint32_t channelCount() const { return channelCount_; }
    // Outgoing MIDI messages the audio unit sent during renders.
    uint64_t midiOutputCount() const { return context_->midiOutputCount.load(); }

    // A tail of this many seconds (any negative number) goes on after the last event
    // until the output has stayed below kSilenceDecibels for kSilenceSeconds, for at
    // most kLongestTailSeconds and never past maximumSeconds().
    static constexpr double kTailUntilSilent = RenderTail::kUntilSilent;
    static constexpr double kSilenceDecibels = RenderTail::kSilenceDecibels;
    static constexpr double kSilenceSeconds = RenderTail::kSilenceSeconds;
    static constexpr double kLongestTailSeconds = RenderTail::kLongestTailSeconds;

    // Frames a render of the file covers: up to its last event or track end, plus the tail
    // (the longest one when it lasts until silence); saturated at the largest int64_t
    // rather than wrapped.
    int64_t framesFor(const MidiFile& midi, std::span<const ParameterAutomation> automation,
                      double tailSeconds) const;

    // Renders longer than this are refused before anything is rendered.
    static constexpr double kDefaultMaximumSeconds = 3600.0;
    double maximumSeconds() const { return maximumSeconds_; }
    void setMaximumSeconds(double seconds) { maximumSeconds_ = seconds; }
    // False, with the reason, when the render would last longer than maximumSeconds(); a
    // tail until silence counts for nothing here, as it ends at the limit.
    bool checkLength(const MidiFile& midi, std::span<const ParameterAutomation> automation,
                     double tailSeconds, std::string& error) const;

    // Renders from frame 0 to framesFor(...), or until the tail falls silent, handing each
    // block to the sink. The musical context follows the file's tempo map.
    bool render(const MidiFile& midi, std::span<const ParameterAutomation> automation, double tailSeconds,
                const BlockSink& sink, const Progress& progress, std::string& error);

    // The state file is the full-state dictionary as JSON; data values are written
    // as {"$data": base64} so they read back as data.
    static bool saveState(const au::AudioUnit& audioUnit, const std::string& path, std::string& error);
    static std::string stateText(const au::AudioUnit& audioUnit);
    static bool restoreState(au::AudioUnit& audioUnit, const std::string& path, std::string& error);

private:
    // Shared with the blocks handed to the audio unit, which may outlive the renderer.
    struct Context {
        double beatsPerMinute = 120.0;
        double beats = 0.0;
        double framesPerBeat = 24000.0;
        std::atomic<uint64_t> midiOutputCount = 0;
    };

    std::shared_ptr<au::AudioUnit> audioUnit_;
    int sampleRate_ = 0;
    uint32_t blockSize_ = 0;
    uint32_t channelCount_ = 0;
    double maximumSeconds_ = kDefaultMaximumSeconds;
    std::shared_ptr<Context> context_ = std::make_shared<Context>();
    au::RenderEventList events_;
};

} // namespace host
