/*
 * Gives the pad engine tests their WAV files, loaded samples and rendered audio. The writers ask
 * documentsFolder() for a path, which first sets up a temporary container root for the process, so
 * no test has to prepare a folder itself. A written path then goes to loadNow(), and the engine
 * under test goes to render(), which collects its output block by block.
 */
#include "PadFixtures.h"

#include <filesystem>

#include "TempDir.h"
#include "audiofile/AudioFileEncoder.h"
#include "foundation/Containers.h"
#include "plugin/MidiMessage.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"
#include "samples/ListItem.h"

namespace pad_fixtures {

namespace {

TempDir& root() {
    // The static runs this setup once, on the first call. The root must be set before a directory
    // is looked up, which is why documentsFolder() calls root() first.
    static TempDir* folder = [] {
        // Kept for the process (the shared code holds the root), removed when it ends.
        auto* made = new TempDir();
        fnd::Containers::setRoot(made->path());
        removeAtExit(made->path());
        return made;
    }();
    return *folder;
}

} // namespace

std::string documentsFolder() {
    root();
    const std::string folder = SorvikPath::GetDirectoryForKey(nsSorvikDirectory_UserSample);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string writeRamp(const std::string& name, uint32_t frames, int (*value)(uint32_t)) {
    std::vector<float> pcm(frames);
    for (uint32_t i = 0; i < frames; ++i)
        pcm[i] = float(value(i)) / 32767.0f;
    const std::string path = documentsFolder() + "/" + name;
    af::encodeAudioFile(path, "pcm_s16le", 44100, 1, pcm);
    return path;
}

std::string writeConstant(const std::string& name, uint32_t frames, int16_t value, int channels) {
    // One value per frame and channel; since they are all equal, the channel order does not
    // matter.
    const std::vector<float> pcm(size_t(frames) * size_t(channels), float(value) / 32767.0f);
    const std::string path = documentsFolder() + "/" + name;
    af::encodeAudioFile(path, "pcm_s16le", 44100, channels, pcm);
    return path;
}

std::unique_ptr<velmar::sorvik::plugin::corvo::CorvoPCMSample> loadNow(const std::string& path,
                                                                       float seconds) {
    return std::make_unique<velmar::sorvik::plugin::corvo::CorvoPCMSample>(path, seconds, false);
}

uint64_t userIdentifier(const std::string& name) {
    return velmar::pelk::ListItem::identifierFor(2, name);
}

Rendered render(velmar::sorvik::plugin::corvo::Corvo& engine, uint32_t frames,
                const std::vector<std::vector<uint8_t>>& midiAtStart) {
    Rendered out;
    std::vector<float> left(2048), right(2048);
    float* channels[2] = {left.data(), right.data()};
    std::vector<velmar::pelk::MidiMessage> midi;
    // Each message must hold at least three bytes, as they are read without a length check.
    for (const auto& bytes : midiAtStart)
        midi.emplace_back(bytes[0], bytes[1], bytes[2], 0);
    for (uint32_t done = 0; done < frames;) {
        const uint32_t n = std::min<uint32_t>(2048, frames - done);
        velmar::pelk::ProcessDataStructure<float> data;
        data.outputs = channels;
        data.frames = n;
        data.midiInEvents = &midi;
        engine.process(data);
        // The notes belong to the first block only; left in place they would be sent again with
        // each later block.
        midi.clear();
        // The last block may be short: 5000 frames run as 2048, 2048 and 904, and only those n
        // values are kept.
        out.left.insert(out.left.end(), left.begin(), left.begin() + n);
        out.right.insert(out.right.end(), right.begin(), right.begin() + n);
        done += n;
    }
    return out;
}

} // namespace pad_fixtures
