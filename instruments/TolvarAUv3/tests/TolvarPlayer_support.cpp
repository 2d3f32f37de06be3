#include "TolvarPlayer.h"

#include <algorithm>
#include <cmath>

#include <kiss_fftr.h>

#include "PadFixtures.h"
#include "audiofile/AudioFileEncoder.h"
#include "plugin/RingBuffer.h"

namespace tolvar_tests {

using velmar::sorvik::plugin::tolvar::TolvarPlugin;
namespace pad = velmar::tarnvex::pad;

Player::Player() {
    pad_fixtures::documentsFolder();
    TolvarPlugin::DspActivity.store(true);
    plugin_ = std::make_unique<TolvarPlugin>("Tolvar");
    plugin_->setTempo(120.0f);
    plugin_->setParameter(TolvarPlugin::kOutputLevel, 101.0f / 127.0f);
    for (int p = 0; p < pad::kPads; ++p)
        defaults(p);
}

void Player::defaults(int p) {
    for (int n = 1; n < pad::kParameters; ++n)
        set(p, n, velmar::tarnvex::tolvarParameter(n).defaultValue);
}

void Player::set(int p, int parameter, float value) {
    plugin_->setParameter(p * pad::kParameters + parameter, value);
}

Rendered Player::render(uint32_t frames, uint32_t block, const std::vector<TimedMidi>& midi,
                        const std::vector<TimedChange>& changes, bool offline) {
    Rendered out;
    out.left.resize(frames);
    out.right.resize(frames);
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring(4096);
    std::vector<velmar::pelk::MidiMessage> messages;
    for (uint32_t done = 0; done < frames;) {
        const uint32_t n = std::min(block, frames - done);
        messages.clear();
        for (const TimedMidi& m : midi)
            if (m.frame >= done && m.frame < done + n)
                messages.emplace_back(m.status, m.data1, m.data2, uint64_t(m.frame - done));
        for (const TimedChange& c : changes)
            if (c.frame >= done && c.frame < done + n)
                ring.push({c.index, c.value, c.frame - done, c.identifier});
        float* channels[2] = {out.left.data() + done, out.right.data() + done};
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = channels;
        data.frames = n;
        data.midiInEvents = &messages;
        data.parameterChanges = &ring;
        data.renderingOffline = offline;
        plugin_->process2(data);
        done += n;
    }
    return out;
}

uint64_t writeSample(const std::string& name, const std::vector<float>& mono) {
    const std::string path = pad_fixtures::documentsFolder() + "/" + name;
    af::encodeAudioFile(path, "pcm_s16le", 44100, 1, mono);
    return pad_fixtures::userIdentifier(name);
}

std::vector<float> sine(uint32_t frames, double hz, float amplitude) {
    std::vector<float> x(frames);
    for (uint32_t i = 0; i < frames; ++i)
        x[i] = float(amplitude * std::sin(2.0 * M_PI * hz * i / 44100.0));
    return x;
}

size_t soundingFrames(const std::vector<float>& x, float threshold) {
    const auto loud = [threshold](float v) { return std::fabs(v) > threshold; };
    const auto first = std::find_if(x.begin(), x.end(), loud);
    if (first == x.end())
        return 0;
    const auto last = std::find_if(x.rbegin(), x.rend(), loud);
    return size_t(x.rend() - last) - size_t(first - x.begin());
}

double peakFrequency(const std::vector<float>& x, size_t from, size_t frames) {
    kiss_fftr_cfg cfg = kiss_fftr_alloc(int(frames), 0, nullptr, nullptr);
    std::vector<kiss_fft_cpx> bins(frames / 2 + 1);
    std::vector<float> in(x.begin() + long(from), x.begin() + long(from + frames));
    kiss_fftr(cfg, in.data(), bins.data());
    kiss_fftr_free(cfg);
    size_t best = 1;
    for (size_t k = 1; k < bins.size(); ++k)
        if (std::hypot(bins[k].r, bins[k].i) > std::hypot(bins[best].r, bins[best].i))
            best = k;
    return double(best) * 44100.0 / double(frames);
}

} // namespace tolvar_tests
