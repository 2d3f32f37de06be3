/*
 * Decodes the whole file into 16-bit samples while the item is constructed. The members are set
 * only once everything has been read, so an early return leaves status_ unchanged.
 */
#include "avfoundation/PlayerItem.h"

#include <algorithm>

#include "audiofile/ExtAudioFile.h"

namespace av {

PlayerItem::PlayerItem(fnd::URL url) : url_(std::move(url)) {
    if (!url_.isFileURL())
        return;
    auto file = af::ExtAudioFile::open(url_.path());
    if (!file)
        return;
    const af::FileDataFormat format = file->fileDataFormat();
    // Clamps to mono or stereo: 6 channels become 2.
    const uint32_t channels = std::clamp<uint32_t>(format.channels, 1, 2);
    if (!file->setClientFormat(format.sampleRate, channels))
        return;
    std::vector<int16_t> samples;
    std::vector<int16_t> chunk(size_t(4096) * channels);
    for (;;) {
        const int64_t frames = file->read(chunk.data(), 4096);
        if (frames < 0)
            return; // a damaged file plays nothing rather than a part of itself
        if (frames == 0)
            break;
        // A frame holds one sample per channel, so 1000 stereo frames append 2000 values.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
    }
    if (samples.empty())
        return;
    samples_ = std::move(samples);
    channels_ = channels;
    sampleRate_ = format.sampleRate;
    status_ = Status::ReadyToPlay;
}

} // namespace av
