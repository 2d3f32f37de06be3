/*
 * Decodes a sample file through af::ExtAudioFile into the caller's 16-bit buffer. setup() has to
 * run before load(): it opens the file and settles rate, channels and length. A channel count left
 * at 0 marks an unusable file, for which load() writes nothing and returns 0.
 */
#include "samples/CorvoCoreAudioReader.h"

#include <algorithm>

#include "plugin/LoadProblems.h"

namespace velmar::sorvik::plugin::corvo {

namespace {

// A sample that cannot be read leaves its pad silent, so the instrument cannot sound as asked.
void refuse(const std::string& path, const char* why) {
    const std::string problem = "sample: \"" + path + "\" " + why;
    LoadProblems::reportAndPrint(problem);
}

} // namespace

void CorvoCoreAudioReader::setup() {
    if (path_.empty())
        return;
    file_ = af::ExtAudioFile::open(path_);
    if (!file_)
        return refuse(path_, "cannot be read as an audio file");
    prepareParameters_();
    if (channels_ == 0)
        refuse(path_, "holds no audio that can be played");
}

void CorvoCoreAudioReader::prepareParameters_() {
    const af::FileDataFormat format = file_->fileDataFormat();
    // A file without channels or with no sample rate reads as silence (no division by 0).
    if (format.channels == 0 || !(format.sampleRate > 0))
        return;
    // Higher rates are brought down and lower ones kept: 48000 becomes 44100, 22050 stays.
    rate_ = std::min(float(format.sampleRate), kMaximumRate);
    const uint32_t channels = std::min<uint32_t>(format.channels, 2);
    if (!file_->setClientFormat(rate_, channels))
        return;
    const int64_t fileFrames = file_->fileLengthFrames();
    if (fileFrames <= 0)
        return;
    // The length is counted in delivered frames: 96000 frames at 48000 Hz become 88200 at 44100
    // Hz.
    const auto frames = uint64_t(double(rate_) * double(fileFrames) / double(float(format.sampleRate)));
    if (frames == 0)
        return;
    // Set only after every check has passed, so each early return above leaves 0 channels and
    // setup() reports the file.
    channels_ = channels;
    length_ = frames;
}

int64_t CorvoCoreAudioReader::readChunk_(int16_t* destination, uint32_t frames) {
    return file_ ? file_->read(destination, frames) : -1;
}

int CorvoCoreAudioReader::load(int16_t* destination, uint32_t, uint32_t frames) {
    if (frames == 0 || channels_ == 0)
        return 0;
    uint32_t remaining = frames;
    uint64_t done = 0;
    for (;;) {
        const uint32_t n = std::min(remaining, kChunkFrames);
        const int64_t delivered = readChunk_(destination + done * channels_, n);
        if (delivered < 0)
            return -1;
        // No frames means the end of the file, which is not an error: the rest of the buffer is
        // left as it was.
        if (delivered == 0 || uint64_t(delivered) == remaining)
            return 0;
        // Capped at the number asked for, so the unsigned remainder cannot wrap below zero.
        remaining -= uint32_t(std::min<int64_t>(delivered, n));
        done += uint64_t(std::min<int64_t>(delivered, n));
    }
}

} // namespace velmar::sorvik::plugin::corvo
