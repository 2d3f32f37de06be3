#include "PadHeadroom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

namespace velmar::sorvik::tools::pad {

namespace {

using velmar::sorvik::plugin::corvo::Corvo;

constexpr uint32_t kBlock = 2048;
constexpr uint32_t kSecondHit = 11025;
constexpr uint32_t kLength = 26460;
constexpr uint32_t kQuarter = 11025; // a quarter second at the engine's 44.1 kHz
constexpr int kPads = 16;

using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;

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

float phraseLoudnessDb(Corvo& engine) {
    engine.resume();
    std::vector<float> left(kQuarter), right(kQuarter);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> midi;
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.midiInEvents = &midi;
    data.renderingOffline = true;
    data.frames = kQuarter;
    double sum = 0.0;
    for (int pad = 0; pad < kPads; ++pad) {
        midi.clear();
        if (pad > 0)
            midi.emplace_back(uint8_t(0x80), uint8_t(Corvo::kFirstNote + pad - 1), uint8_t(0), uint64_t(0));
        midi.emplace_back(uint8_t(0x90), uint8_t(Corvo::kFirstNote + pad), uint8_t(100), uint64_t(0));
        engine.process(data);
        for (uint32_t i = 0; i < kQuarter; ++i)
            sum += double(left[i]) * left[i] + double(right[i]) * right[i];
    }
    engine.resume();
    const double mean = sum / (2.0 * kPads * kQuarter);
    return mean > 0.0 ? float(10.0 * std::log10(mean)) : -200.0f;
}

Balance balanceLevels(Processor& processor, Corvo& engine, const std::vector<size_t>& levelRows) {
    Balance balance;
    const LevelRows levels(processor, levelRows);
    const float loudest = levels.loudest();
    if (loudest > 0.0f) {
        // Secant steps on the factor in dB: the level rows follow a curve of their own in
        // the engine (the output goes about as the square of the value), so each pass
        // takes the slope the last two passes showed.
        const float ceiling = 1.0f / loudest;
        float factor = 1.0f, slope = 1.0f, lastFactor = 0.0f, lastDb = 0.0f;
        for (int pass = 0; pass < 10; ++pass) {
            levels.scale(factor);
            const float db = phraseLoudnessDb(engine);
            if (db <= -199.0f || std::fabs(db - kReferenceDb) < 0.25f)
                break;
            if (lastFactor > 0.0f && lastFactor != factor) {
                const float seen = (db - lastDb) / (20.0f * std::log10(factor / lastFactor));
                if (seen > 0.25f)
                    slope = seen;
            }
            lastFactor = factor;
            lastDb = db;
            const float next =
                std::min(ceiling, factor * std::pow(10.0f, (kReferenceDb - db) / (20.0f * slope)));
            if (next == factor)
                break;
            factor = next;
        }
        levels.scale(factor);
        balance.heldByLevels = factor >= ceiling;
        balance.factor = factor;
    }
    // The kit keeps its headroom, whatever the loudness.
    const float lowered = leaveHeadroom(processor, engine, levelRows);
    balance.heldByHeadroom = lowered < 1.0f;
    balance.factor *= lowered;
    balance.loudnessDb = phraseLoudnessDb(engine);
    return balance;
}

void reportBalance(const std::string& generator, const std::string& program, const Balance& balance) {
    if (std::fabs(balance.loudnessDb - kReferenceDb) <= kBandDb)
        return;
    const char* why = balance.heldByHeadroom ? "the kit's headroom holds it there (all pads hit together)"
                      : balance.heldByLevels ? "a pad is at full level"
                                             : "its level rows reach no nearer";
    std::printf("%s: \"%s\" at %.1f dB on the reference phrase: %s\n", generator.c_str(), program.c_str(),
                double(balance.loudnessDb), why);
}

float densePeak(Corvo& engine) {
    engine.resume();
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> midi;
    velmar::pelk::ProcessDataStructure<float> data;
    data.outputs = outputs;
    data.midiInEvents = &midi;
    // Rendered as fast as it goes: the blocks wait for the samples the program asks for.
    data.renderingOffline = true;
    float peak = 0.0f;
    for (uint32_t done = 0; done < kLength; done += kBlock) {
        midi.clear();
        for (uint32_t hit : {0u, kSecondHit})
            if (hit >= done && hit < done + kBlock)
                for (int note = Corvo::kFirstNote; note < Corvo::kFirstNote + 16; ++note)
                    midi.emplace_back(uint8_t(0x90), uint8_t(note), uint8_t(127), uint64_t(hit - done));
        data.frames = std::min(kBlock, kLength - done);
        engine.process(data);
        for (uint32_t i = 0; i < data.frames; ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    }
    engine.resume();
    return peak;
}

float leaveHeadroom(velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>& processor,
                    Corvo& engine, const std::vector<size_t>& levelRows) {
    if (densePeak(engine) <= kDenseCeiling)
        return 1.0f;
    auto* controller = processor.getController();
    std::vector<float> levels;
    for (size_t row : levelRows)
        levels.push_back(controller->getControl(row)->getParameter(true));
    auto scaleTo = [&](float factor) {
        for (size_t i = 0; i < levelRows.size(); ++i) {
            const float value = std::round(levels[i] * factor * 127.0f) / 127.0f;
            controller->getControl(levelRows[i])->setParameter(value);
            controller->getControl(levelRows[i])->setFutureParameter(value);
        }
    };
    // The largest factor that fits, to within a step of the level rows.
    float low = 0.0f, high = 1.0f;
    for (int step = 0; step < 9; ++step) {
        const float middle = 0.5f * (low + high);
        scaleTo(middle);
        (densePeak(engine) <= kDenseCeiling ? low : high) = middle;
    }
    scaleTo(low);
    return low;
}

} // namespace velmar::sorvik::tools::pad
