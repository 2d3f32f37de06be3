/*
 * Runs the render-framework vq40core command: it parses the options, reads the MIDI file, drives a
 * CVq40Dsp directly and writes a stereo WAV. Each block goes through the same steps in order:
 * tempo, events by way of Vq40Controllers, the engine, the output level, and last RenderTail's cut
 * and the writer. Pedal and level state live in Vq40Controllers from block to block, so one
 * instance has to see the whole render. Bad arguments return 2, later failures 1.
 */
#include "host/Vq40FrameworkRender.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "engine/CVq40Dsp.h"
#include "host/OutputChecks.h"
#include "host/RenderTail.h"
#include "host/WavWriter.h"

namespace host {
namespace {

constexpr double kLargestTailSeconds = 604800.0; // a week, as render takes it
constexpr int kMinimumRate = 8000;
constexpr int kMaximumRate = 384000;
constexpr uint32_t kMaximumBlock = 8192;

// The whole text has to be a number: "48000" passes, while "48000x", "+5" and an empty text fail.
// When "12x" is refused, out has already been set to 12, so callers must not use it after false.
template <typename T> bool parseNumber(const std::string& text, T& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Sets the engine up as an embedding app would before playing: VCO 1 at 8' so a key
// sounds at its written pitch, and the pitch classes of the global tuning neutral.
void prepare(CVq40Dsp& dsp) {
    dsp.SetParameter(2, 2);
    for (int id = 2; id <= 13; ++id)
        dsp.SetGlobalParameter(id, 1.0f / 1.98f);
}

// Engine parameters the controllers reach.
constexpr int kPitchMgDepthId = 10; // "Pitch MG/T.Ext": vibrato from the modulation generator
constexpr int kLpfCutoffId = 16;    // "LPF Cutoff"
constexpr int kWheelId = 36;        // "Wheel", a patch source
// The engine's bend range (200 cents after construction); it stores bends without
// sounding them, so the host also sends the bend as a pitch offset.
constexpr float kBendRangeSemitones = 2.0f;
// Pitch MG depth at full modulation wheel: vibrato of about a quarter tone either way.
constexpr int kWheelVibratoDepth = 40;
// Output level changes glide over about 5 ms, counted in frames.
constexpr double kLevelGlideSeconds = 0.005;

// Scales 0 to 127 onto 0 to 1000, rounding down: 64 gives 503.
int knobValue(int data) {
    return data * 1000 / 127;
}

// What the engine does not keep itself: the sustain pedal (note-offs held back while it is
// down) and the output level of CC 7 volume and CC 11 expression, applied by the host per
// frame from the frame of each change, so the result does not depend on the block size.
class Vq40Controllers {
public:
    // The share of the remaining gap closed per frame. At 48000 Hz, 5 ms is 240 frames and the
    // share is about 0.0042, which covers some 63 percent of a change in that time.
    explicit Vq40Controllers(int rate)
        : glide_(float(1.0 - std::exp(-1.0 / (kLevelGlideSeconds * double(rate))))) {}

    // Queues one channel message at its offset into the coming block.
    void queue(CVq40Dsp& dsp, long offset, const FrameEvent& event) {
        // The channel number is masked off, so events of every channel play the same engine.
        const uint8_t status = event.bytes[0] & 0xF0;
        const int data1 = event.bytes[1] & 0x7F, data2 = event.bytes[2] & 0x7F;
        switch (status) {
        case 0x90:
            if (data2 > 0) {
                dsp.NoteOn(offset, data1, data2);
                break;
            }
            // In MIDI a note-on with velocity 0 is a note-off.
            [[fallthrough]];
        case 0x80:
            // Counted per key rather than flagged: a key struck and released twice under the pedal
            // gets both note-offs when the pedal comes up.
            if (sustain_)
                ++heldOffs_[size_t(data1)];
            else
                dsp.NoteOff(offset, data1, 0);
            break;
        case 0xE0: {
            // Two 7-bit halves form 0 to 16383, with 8192 as the centre. A bend of 12288 gives
            // 4096 / 8192 * 2 = 1 semitone up.
            const int bend = (data2 << 7) | data1;
            dsp.PitchBend(offset, bend);
            dsp.PitchEvent(offset, float(bend - 8192) / 8192.0f * kBendRangeSemitones);
            break;
        }
        case 0xB0:
            controlChange(dsp, offset, data1, data2);
            break;
        default:
            break;
        }
    }

    // Applies the output level to the block's frames, then forgets the block's changes.
    void applyLevel(float* left, float* right, int frames) {
        size_t next = 0;
        for (int i = 0; i < frames; ++i) {
            // Relies on changes being queued in frame order. When several fall on one frame, the
            // last one sets the target.
            for (; next < levelChanges_.size() && levelChanges_[next].first <= i; ++next)
                target_ = levelChanges_[next].second;
            // level_ persists between blocks, so a glide continues over a block boundary instead
            // of starting again.
            level_ += (target_ - level_) * glide_;
            left[i] *= level_;
            right[i] *= level_;
        }
        // A change at an offset beyond these frames still sets the target for the next block
        // rather than being lost with the clear below.
        for (; next < levelChanges_.size(); ++next)
            target_ = levelChanges_[next].second;
        levelChanges_.clear();
    }

private:
    void controlChange(CVq40Dsp& dsp, long offset, int controller, int value) {
        switch (controller) {
        case 1: // modulation wheel: the engine's wheel and vibrato depth
            dsp.SetParameterDirect(offset, kWheelId, knobValue(value));
            // The full wheel, 127, gives a depth of 40; 64 gives 20.
            dsp.SetParameterDirect(offset, kPitchMgDepthId, value * kWheelVibratoDepth / 127);
            break;
        case 7:
            // Volume and expression are both remembered because the queued level is their product,
            // whichever of them changed.
            volume_ = value;
            levelChanges_.emplace_back(int(offset), level());
            break;
        case 11:
            expression_ = value;
            levelChanges_.emplace_back(int(offset), level());
            break;
        case 64:
            // Values from 64 up mean pedal down. On release, every note-off held back is sent at
            // this offset, which leaves all the counts at 0.
            sustain_ = value >= 64;
            if (!sustain_)
                for (int note = 0; note < 128; ++note)
                    for (; heldOffs_[size_t(note)] > 0; --heldOffs_[size_t(note)])
                        dsp.NoteOff(offset, note, 0);
            break;
        case 74:
            dsp.SetParameterDirect(offset, kLpfCutoffId, knobValue(value));
            break;
        case 120:
            dsp.AllSoundOff(offset);
            break;
        case 123:
            // The held note-offs are forgotten first; otherwise a later pedal release would send
            // them and could end notes struck since.
            heldOffs_.fill(0);
            dsp.AllNoteOff(offset);
            break;
        default:
            break;
        }
    }

    // Volume and expression as squared fractions, the usual 40 log10 decibel curve.
    float level() const {
        // Volume 64 with full expression gives (64 / 127) squared, about 0.254 or -12 dB.
        const float v = float(volume_) / 127.0f, e = float(expression_) / 127.0f;
        return v * v * e * e;
    }

    bool sustain_ = false;
    std::array<int, 128> heldOffs_{};
    int volume_ = 127;
    int expression_ = 127;
    float glide_;
    // The gain now applied, which moves towards target_. Both start at 1, the level of volume and
    // expression at 127.
    float level_ = 1.0f;
    float target_ = 1.0f;
    // Pairs of offset in the coming block and new target level, emptied by applyLevel().
    std::vector<std::pair<int, float>> levelChanges_;
};

} // namespace

std::optional<Vq40FrameworkRenderOptions>
Vq40FrameworkRenderOptions::parse(const std::vector<std::string>& arguments, std::string& error) {
    Vq40FrameworkRenderOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i], value;
        // Both "--rate=48000" and "--rate 48000" are accepted. Only the first equals sign splits,
        // so a path given after it may contain more. An option given twice keeps its last value.
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (name.rfind("--", 0) == 0) {
            if (i + 1 >= arguments.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (name == "--midi") {
            options.midiPath = value;
        } else if (name == "--out") {
            options.outPath = value;
        } else if (name == "--rate") {
            if (!parseNumber(value, options.sampleRate) || options.sampleRate < kMinimumRate ||
                options.sampleRate > kMaximumRate) {
                error = "invalid --rate '" + value + "' (a whole number of Hz from 8000 to 384000)";
                return std::nullopt;
            }
        } else if (name == "--block") {
            if (!parseNumber(value, options.blockSize) || options.blockSize == 0 ||
                options.blockSize > kMaximumBlock) {
                error = "invalid --block '" + value + "' (1 to 8192 frames)";
                return std::nullopt;
            }
        } else if (name == "--tail") {
            // from_chars accepts "nan" as a number, and the negated comparison refuses it.
            // Negative values are refused too, so a tail until silence cannot be asked for with
            // this option.
            if (!parseNumber(value, options.tailSeconds) || !(options.tailSeconds >= 0.0) ||
                options.tailSeconds > kLargestTailSeconds) {
                error = "invalid --tail '" + value + "' (a number of seconds from 0 to " +
                        std::to_string(int(kLargestTailSeconds)) + ")";
                return std::nullopt;
            }
        } else if (name == "--path") {
            if (value == "float") {
                options.path = Path::Float;
            } else if (value == "int16") {
                options.path = Path::Int16;
            } else {
                error = "invalid --path '" + value + "' (float or int16)";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + arguments[i] + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (options.midiPath.empty() || options.outPath.empty()) {
        error = "render-framework vq40core needs --midi FILE and --out FILE";
        return std::nullopt;
    }
    return options;
}

bool renderVq40Framework(const MidiFile& midi, const Vq40FrameworkRenderOptions& options,
                         std::string& error) {
    const int rate = options.sampleRate;
    const bool fixed = options.path == Vq40FrameworkRenderOptions::Path::Int16;
    auto dsp = std::make_unique<CVq40Dsp>(float(rate), 1);
    prepare(*dsp);
    Vq40Controllers controllers(rate);

    WavWriter writer;
    if (!writer.open(options.outPath, rate, 2, fixed ? WavFormat::Int16 : WavFormat::Float32)) {
        error = writer.error();
        return false;
    }
    const auto events = midi.eventsAtRate(rate);
    RenderTail tail(RenderTail::eventsEnd(midi, rate), rate, options.tailSeconds);
    const int64_t total = tail.totalFrames();
    const uint32_t block = options.blockSize;
    std::vector<float> left(block), right(block);
    std::vector<short> left16(block), right16(block);
    size_t next = 0;
    int tempo = 0;
    // start moves on by a whole block even after a cut, so finished() has to be tested as well to
    // end the loop.
    for (int64_t start = 0; start < total && !tail.finished(); start += block) {
        const int frames = int(std::min<int64_t>(block, total - start));
        // The engine gets whole beats per minute, and only when the rounded value changes: 120.2
        // followed by 119.8 sends 120 once. Starting from 0 makes the first tempo count as a
        // change.
        const int bpm = int(std::lround(midi.beatsPerMinuteAt(double(start) / rate)));
        if (bpm != tempo) {
            tempo = bpm;
            dsp->SetTempo(float(bpm));
        }
        // Offsets are relative to the block: an event on frame 700 in a block starting at 512 is
        // queued at 188.
        for (; next < events.size() && events[next].frame < start + frames; ++next)
            controllers.queue(*dsp, long(std::max<int64_t>(events[next].frame - start, 0)), events[next]);
        if (fixed) {
            short* outs[2] = {left16.data(), right16.data()};
            dsp->ProcessReplacing(nullptr, outs, frames);
            for (int i = 0; i < frames; ++i) {
                // Converted to float because the level and the silence check work on floats.
                // -32768 becomes -1, and 32767 falls just short of 1.
                left[i] = float(left16[i]) / 32768.0f;
                right[i] = float(right16[i]) / 32768.0f;
            }
        } else {
            // The buffers still hold the previous block, already scaled by the level, and must not
            // reach the engine like that.
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            float* outs[2] = {left.data(), right.data()};
            dsp->Process(nullptr, outs, frames);
        }
        // Comes before keep(), so that silence is judged on the same samples the file receives.
        controllers.applyLevel(left.data(), right.data(), frames);
        const float* channels[2] = {left.data(), right.data()};
        if (!writer.write(channels, tail.keep(start, channels, uint32_t(frames)))) {
            error = writer.error();
            return false;
        }
    }
    // Closing can fail as well, so the render counts as done only after it succeeds.
    if (!writer.close()) {
        error = writer.error();
        return false;
    }
    return true;
}

int runVq40FrameworkRender(const std::vector<std::string>& arguments) {
    std::string error;
    const auto options = Vq40FrameworkRenderOptions::parse(arguments, error);
    if (!options) {
        std::cerr << "sorvik-host: " << error << "\n"
                  << "usage: sorvik-host render-framework vq40core --midi in.mid --out out.wav [--rate R] "
                     "[--block N] [--path float|int16] [--tail SECONDS]\n";
        return 2;
    }
    // Runs before the MIDI file is read and before the writer opens the output, so a refusal ends
    // the command early.
    if (!checkRenderOutputs({options->midiPath, {}, options->outPath, {}}, error)) {
        std::cerr << "sorvik-host: " << error << "\n";
        return 1;
    }
    const auto midi = MidiFile::read(options->midiPath, error);
    if (!midi) {
        std::cerr << "sorvik-host: " << error << "\n";
        return 1;
    }
    if (!renderVq40Framework(*midi, *options, error)) {
        std::cerr << "sorvik-host: " << error << "\n";
        return 1;
    }
    std::cout << "rendered " << options->outPath << "\n";
    return 0;
}

} // namespace host
