#include "PadHeadroom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "PadGroove.h"
#include "plugin/CFsConverterWrapper.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

namespace velmar::sorvik::tools::pad {

namespace {

using velmar::sorvik::plugin::corvo::Corvo;

constexpr float kEngineRate = 44100.0f;
constexpr uint32_t kBlock = 2048;
constexpr int kPads = 16;
// Every phrase starts after a short silence, as the sweep's do.
constexpr double kLeadIn = 0.1;
constexpr double kPadSeconds = 0.25;
constexpr double kGroovePause = 0.5;
// The groove's peak is over once its last hit has struck; what follows only decays.
constexpr double kAfterLastHit = 0.3;
constexpr float kSilentDb = -200.0f;

using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;

struct TimedNote {
    double on = 0.0, off = 0.0;
    int pad = 0, velocity = 0;
};

struct Stereo {
    std::vector<float> left, right;
};

// The engine playing timed notes, its output taken to the host rate by the runtime's rate
// converter, which asks for engine frames as it needs them.
class HostRateRender final : public SorvikiOS::AUv3::CFsConvListener {
public:
    HostRateRender(Corvo& engine, const std::vector<TimedNote>& notes) : engine_(engine) {
        for (const TimedNote& note : notes) {
            const uint8_t key = uint8_t(Corvo::kFirstNote + note.pad);
            events_.push_back({frame(note.off), 0, {0x80, key, 0}});
            events_.push_back({frame(note.on), 1, {0x90, key, uint8_t(note.velocity)}});
        }
        // At the same frame a note off goes before a note on, so a restruck pad sounds.
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
        });
        midi_.reserve(events_.size());
    }

    Stereo run(double seconds) {
        engine_.resume();
        SorvikiOS::AUv3::CFsConverterWrapper converter(this);
        converter.setInputSampleRate(kEngineRate);
        converter.setOutputSampleRate(kHostRate);
        converter.reset();
        const size_t frames = size_t(std::lround(seconds * kHostRate));
        Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
        for (size_t done = 0; done < frames; done += 512) {
            float* outputs[2] = {out.left.data() + done, out.right.data() + done};
            converter.processReplacing(nullptr, outputs, unsigned(std::min<size_t>(512, frames - done)));
        }
        engine_.resume();
        return out;
    }

    void OnFsConvProcessReplacing(float** /*inputs*/, float** outputs, unsigned int frames) noexcept override {
        for (unsigned int offset = 0; offset < frames;) {
            const uint32_t block = std::min<uint32_t>(kBlock, frames - offset);
            midi_.clear();
            for (; next_ < events_.size() && events_[next_].frame < rendered_ + block; ++next_) {
                const Event& event = events_[next_];
                midi_.emplace_back(event.bytes[0], event.bytes[1], event.bytes[2],
                                   uint64_t(std::max(event.frame, rendered_) - rendered_));
            }
            float* channels[2] = {outputs[0] + offset, outputs[1] + offset};
            velmar::pelk::ProcessDataStructure<float> data;
            data.outputs = channels;
            data.midiInEvents = &midi_;
            // Rendered as fast as it goes: the blocks wait for the samples the program asks for.
            data.renderingOffline = true;
            data.frames = block;
            engine_.process(data);
            rendered_ += block;
            offset += block;
        }
    }

private:
    struct Event {
        uint64_t frame = 0;
        int order = 0;
        std::array<uint8_t, 3> bytes{};
    };
    static uint64_t frame(double seconds) { return uint64_t(std::llround(seconds * kEngineRate)); }

    Corvo& engine_;
    std::vector<Event> events_;
    std::vector<velmar::pelk::MidiMessage> midi_;
    size_t next_ = 0;
    uint64_t rendered_ = 0;
};

size_t hostFrame(double seconds) {
    return size_t(std::lround(seconds * kHostRate));
}

float decibels(double power) {
    return power > 0.0 ? float(10.0 * std::log10(power)) : kSilentDb;
}

// The level values of the rows as the program has them, set again scaled by a factor (to
// the rows' steps, at most full level).
class LevelRows {
public:
    LevelRows(Processor& processor, const std::vector<size_t>& rows) : processor_(processor), rows_(rows) {
        for (size_t row : rows)
            levels_.push_back(processor.getController()->getControl(row)->getParameter(true));
    }
    float loudest() const {
        return levels_.empty() ? 0.0f : *std::max_element(levels_.begin(), levels_.end());
    }
    void scale(float factor) const {
        auto* controller = processor_.getController();
        for (size_t i = 0; i < rows_.size(); ++i) {
            const float value = std::min(1.0f, std::round(levels_[i] * factor * 127.0f) / 127.0f);
            controller->getControl(rows_[i])->setParameter(value);
            controller->getControl(rows_[i])->setFutureParameter(value);
        }
    }

private:
    Processor& processor_;
    const std::vector<size_t>& rows_;
    std::vector<float> levels_;
};

} // namespace

KitLevels measureKit(Corvo& engine) {
    // The sweep's pad phrase: every pad in turn, a pause, then the groove.
    std::vector<TimedNote> notes;
    for (int pad = 0; pad < kPads; ++pad)
        notes.push_back({kLeadIn + kPadSeconds * pad, kLeadIn + kPadSeconds * (pad + 1), pad, 100});
    const double loudnessTo = kLeadIn + kPadSeconds * kPads, grooveFrom = loudnessTo + kGroovePause;
    double last = 0.0;
    for (const GrooveHit& hit : drumGroove()) {
        notes.push_back({grooveFrom + hit.seconds, grooveFrom + hit.seconds + hit.hold,
                         hit.key - Corvo::kFirstNote, hit.velocity});
        last = std::max(last, hit.seconds);
    }
    const Stereo out = HostRateRender(engine, notes).run(grooveFrom + last + kAfterLastHit);
    KitLevels levels;
    const size_t from = hostFrame(kLeadIn), to = hostFrame(loudnessTo);
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(out.left[i]) * out.left[i] + double(out.right[i]) * out.right[i];
    levels.loudnessDb = decibels(sum / (2.0 * double(to - from)));
    for (size_t i = hostFrame(grooveFrom); i < out.left.size(); ++i)
        levels.densePeak = std::max({levels.densePeak, std::fabs(out.left[i]), std::fabs(out.right[i])});
    return levels;
}

Balance balanceLevels(Processor& processor, Corvo& engine, const std::vector<size_t>& levelRows) {
    Balance balance;
    const LevelRows levels(processor, levelRows);
    const float loudest = levels.loudest();
    if (loudest <= 0.0f) {
        const KitLevels kit = measureKit(engine);
        balance.loudnessDb = kit.loudnessDb;
        balance.densePeak = kit.densePeak;
        return balance;
    }
    const float ceiling = 1.0f / loudest;
    float factor = 1.0f;
    levels.scale(factor);
    KitLevels kit = measureKit(engine);
    // Scaling every pad alike keeps the kit's crest factor, so the loudness the groove's
    // headroom allows is known from the first render.
    float target = kReferenceDb;
    if (kit.densePeak > 0.0f && kit.loudnessDb > kSilentDb)
        target = std::min(target, kit.loudnessDb + 20.0f * std::log10(kDenseCeiling / kit.densePeak));
    balance.heldByHeadroom = target < kReferenceDb;
    // Secant steps on the factor in dB: the level rows follow a curve of their own in the
    // engine (the output goes about as the square of the value), so each pass takes the
    // slope the last two passes showed. Effects that drive harder at higher levels change
    // the crest factor: a groove past the ceiling lowers the target to fit.
    float slope = 2.0f, lastFactor = 0.0f, lastDb = 0.0f;
    for (int pass = 0; pass < 10 && kit.loudnessDb > kSilentDb; ++pass) {
        if (kit.densePeak > kDenseCeiling) {
            target = std::min(target, kit.loudnessDb + 20.0f * std::log10(kDenseCeiling / kit.densePeak) - 0.1f);
            balance.heldByHeadroom = true;
        } else if (std::fabs(kit.loudnessDb - target) < 0.25f) {
            break;
        }
        if (lastFactor > 0.0f && lastFactor != factor) {
            const float seen = (kit.loudnessDb - lastDb) / (20.0f * std::log10(factor / lastFactor));
            if (seen > 0.25f)
                slope = seen;
        }
        lastFactor = factor;
        lastDb = kit.loudnessDb;
        float next = std::min(ceiling, factor * std::pow(10.0f, (target - kit.loudnessDb) / (20.0f * slope)));
        // The rows move in steps of 1/127: a groove past the ceiling always moves down.
        if (kit.densePeak > kDenseCeiling)
            next = std::min(next, factor * 0.99f);
        if (next == factor)
            break;
        factor = next;
        levels.scale(factor);
        kit = measureKit(engine);
    }
    balance.heldByLevels = factor >= ceiling;
    balance.factor = factor;
    balance.loudnessDb = kit.loudnessDb;
    balance.densePeak = kit.densePeak;
    return balance;
}

void reportBalance(const std::string& generator, const std::string& program, const Balance& balance) {
    if (std::fabs(balance.loudnessDb - kReferenceDb) <= kBandDb)
        return;
    char why[96];
    if (balance.heldByHeadroom && balance.densePeak >= 0.9f * kDenseCeiling)
        std::snprintf(why, sizeof why, "the groove's headroom holds it there (peak %.2f)", double(balance.densePeak));
    else
        std::snprintf(why, sizeof why, "%s",
                      balance.heldByLevels ? "a pad is at full level" : "its level rows reach no nearer");
    std::printf("%s: \"%s\" at %.1f dB on the reference phrase: %s\n", generator.c_str(), program.c_str(),
                double(balance.loudnessDb), why);
}

} // namespace velmar::sorvik::tools::pad
