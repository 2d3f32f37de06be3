#include "PadHeadroom.h"

#include <algorithm>
#include <cmath>

#include "plugin/MidiMessage.h"
#include "plugin/ProcessDataStructure.h"

namespace velmar::sorvik::tools::pad {

namespace {

using velmar::sorvik::plugin::corvo::Corvo;

constexpr uint32_t kBlock = 2048;
constexpr uint32_t kSecondHit = 11025;
constexpr uint32_t kLength = 26460;

} // namespace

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
