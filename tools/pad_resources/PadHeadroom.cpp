#include "PadHeadroom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "PadGroove.h"
#include "plugin/CFsConverterWrapper.h"
#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

namespace velmar::sorvik::tools::pad {

namespace {

constexpr float kEngineRate = 44100.0f;
constexpr uint32_t kBlock = 2048;
constexpr int kFirstNote = 36;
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
    HostRateRender(KitEngine& engine, const std::vector<TimedNote>& notes) : engine_(engine) {
        for (const TimedNote& note : notes) {
            const uint8_t key = uint8_t(kFirstNote + note.pad);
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
        engine_.setTempo(kHostTempo);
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

    KitEngine& engine_;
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
    size_t size() const { return rows_.size(); }
    float loudest() const {
        return levels_.empty() ? 0.0f : *std::max_element(levels_.begin(), levels_.end());
    }
    void scale(float factor) const {
        for (size_t i = 0; i < rows_.size(); ++i)
            set(i, levels_[i] * factor);
    }
    // The row's level as it is now.
    float value(size_t i) const { return processor_.getController()->getControl(rows_[i])->getParameter(true); }
    // Sets a row to a level (to the rows' steps, at most full level).
    void set(size_t i, float level) const {
        const float value = std::min(1.0f, std::round(level * 127.0f) / 127.0f);
        auto* control = processor_.getController()->getControl(rows_[i]);
        control->setParameter(value);
        control->setFutureParameter(value);
    }

private:
    Processor& processor_;
    const std::vector<size_t>& rows_;
    std::vector<float> levels_;
};

} // namespace

KitLevels measureKit(KitEngine& engine) {
    // The sweep's pad phrase: every pad in turn, a pause, then the groove.
    std::vector<TimedNote> notes;
    const int pads = engine.pads();
    for (int pad = 0; pad < pads; ++pad)
        notes.push_back({kLeadIn + kPadSeconds * pad, kLeadIn + kPadSeconds * (pad + 1), pad, 100});
    const double loudnessTo = kLeadIn + kPadSeconds * pads, grooveFrom = loudnessTo + kGroovePause;
    double last = 0.0;
    for (const GrooveHit& hit : drumGroove()) {
        notes.push_back({grooveFrom + hit.seconds, grooveFrom + hit.seconds + hit.hold,
                         hit.key - kFirstNote, hit.velocity});
        last = std::max(last, hit.seconds);
    }
    const Stereo out = HostRateRender(engine, notes).run(grooveFrom + last + kAfterLastHit);
    KitLevels levels;
    const size_t from = hostFrame(kLeadIn), to = hostFrame(loudnessTo);
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(out.left[i]) * out.left[i] + double(out.right[i]) * out.right[i];
    levels.loudnessDb = decibels(sum / (2.0 * double(to - from)));
    for (int pad = 0; pad < pads; ++pad) {
        const size_t a = hostFrame(kLeadIn + kPadSeconds * pad),
                     b = hostFrame(kLeadIn + kPadSeconds * (pad + 1));
        double own = 0.0;
        for (size_t i = a; i < b; ++i)
            own += double(out.left[i]) * out.left[i] + double(out.right[i]) * out.right[i];
        levels.padDb.push_back(decibels(own / (2.0 * double(b - a))));
    }
    for (size_t i = hostFrame(grooveFrom); i < out.left.size(); ++i) {
        const float sample = std::max(std::fabs(out.left[i]), std::fabs(out.right[i]));
        if (sample > levels.densePeak) {
            levels.densePeak = sample;
            levels.peakAt = double(i) / kHostRate - grooveFrom;
        }
    }
    return levels;
}

namespace {

// A kit whose every pad is at full level and still below its target makes up the rest
// with the program's master level (about 0.23 dB a step around unity), as far as the
// groove's headroom lets it.
KitLevels raiseMaster(Processor& processor, KitEngine& engine, size_t masterRow, float target, KitLevels kit) {
    constexpr float kStepDb = 0.23f, kStep = 1.0f / 127.0f;
    auto* control = processor.getController()->getControl(masterRow);
    auto set = [&](float value) {
        control->setParameter(value);
        control->setFutureParameter(value);
    };
    float value = control->getParameter(true);
    for (int pass = 0; pass < 4 && kit.densePeak > 0.0f; ++pass) {
        const float wanted =
            std::min(target - kit.loudnessDb, 20.0f * std::log10(kDenseCeiling / kit.densePeak) - 0.1f);
        const float next = std::min(1.0f, value + std::round(wanted / kStepDb) * kStep);
        if (wanted < 0.25f || next <= value)
            break;
        value = next;
        set(value);
        kit = measureKit(engine);
    }
    for (int pass = 0; pass < 8 && kit.densePeak > kDenseCeiling && value > 0.0f; ++pass) {
        value = std::max(0.0f, value - kStep);
        set(value);
        kit = measureKit(engine);
    }
    return kit;
}

} // namespace

namespace {

// Scales the level rows by one factor toward the reference, as far as the groove's
// headroom and full level on every pad let it, then the master row when every pad is at
// full level. Fills in the balance's flags; returns the kit as it then measures.
KitLevels fitUniformly(Processor& processor, KitEngine& engine, const std::vector<size_t>& levelRows,
                       std::optional<size_t> masterRow, Balance& balance) {
    const LevelRows levels(processor, levelRows);
    const float loudest = levels.loudest();
    if (loudest <= 0.0f)
        return measureKit(engine);
    const float ceiling = 1.0f / loudest;
    float factor = 1.0f;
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
    if (masterRow && balance.heldByLevels)
        kit = raiseMaster(processor, engine, *masterRow, target, kit);
    balance.factor *= factor;
    return kit;
}

} // namespace

Balance balanceLevels(Processor& processor, KitEngine& engine, const std::vector<size_t>& levelRows,
                      std::optional<size_t> masterRow) {
    Balance balance;
    KitLevels kit = fitUniformly(processor, engine, levelRows, masterRow, balance);
    // A kit held far below the reference by the moment of the groove where a pad much
    // louder than the rest of its kit strikes: the pads struck then come down 3 dB and the
    // kit is fitted again, until it sits 1 dB inside the wider band a program may keep.
    constexpr float kGoalDb = kReferenceDb - kCharacterBandDb + 1.0f;
    constexpr double kStruckBefore = 0.06; // a hit this long before the peak sounds in it
    const LevelRows levels(processor, levelRows);
    const std::vector<GrooveHit> groove = drumGroove();
    for (int pass = 0; pass < 10 && kit.loudnessDb < kGoalDb && kit.loudnessDb > kSilentDb &&
                       kit.densePeak >= 0.9f * kDenseCeiling && levels.size() == size_t(engine.pads());
         ++pass) {
        const int pads = engine.pads();
        std::vector<bool> peaking(size_t(pads), false);
        int struck = 0;
        for (const GrooveHit& hit : groove) {
            const int pad = hit.key - kFirstNote;
            if (pad < pads && hit.seconds <= kit.peakAt && hit.seconds >= kit.peakAt - kStruckBefore &&
                !peaking[size_t(pad)]) {
                peaking[size_t(pad)] = true;
                ++struck;
            }
        }
        if (struck == 0 || struck == pads)
            break;
        for (size_t pad = 0; pad < size_t(pads); ++pad)
            if (peaking[pad])
                levels.set(pad, levels.value(pad) * std::pow(10.0f, -3.0f / 40.0f));
        balance.rebalanced = true;
        kit = fitUniformly(processor, engine, levelRows, masterRow, balance);
    }
    balance.loudnessDb = kit.loudnessDb;
    balance.densePeak = kit.densePeak;
    return balance;
}

void reportBalance(const std::string& generator, const std::string& program, const Balance& balance) {
    if (std::fabs(balance.loudnessDb - kReferenceDb) <= kBandDb)
        return;
    char why[128];
    const bool headroom = balance.heldByHeadroom && balance.densePeak >= 0.9f * kDenseCeiling;
    if (headroom && balance.rebalanced)
        std::snprintf(why, sizeof why,
                      "the groove's headroom holds it there (peak %.2f), the pads struck at its peak lowered "
                      "against the rest of the kit",
                      double(balance.densePeak));
    else if (headroom)
        std::snprintf(why, sizeof why, "the groove's headroom holds it there (peak %.2f)", double(balance.densePeak));
    else
        std::snprintf(why, sizeof why, "%s",
                      balance.heldByLevels ? "its pads and master are at full level" : "its level rows reach no nearer");
    std::printf("%s: \"%s\" at %.1f dB on the reference phrase: %s\n", generator.c_str(), program.c_str(),
                double(balance.loudnessDb), why);
}

} // namespace velmar::sorvik::tools::pad
