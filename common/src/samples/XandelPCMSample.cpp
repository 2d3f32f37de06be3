#include "samples/XandelPCMSample.h"

#include <algorithm>

#include "plugin/LoadProblems.h"

namespace velmar::sorvik::plugin::xandel {

XandelPCMSample::XandelPCMSample(const std::string& path, float seconds, bool async)
    : PCMSampleBase(path, seconds, 44100.0f) {
    start_(async, [this, async] { setUp_(async); });
}

XandelPCMSample::~XandelPCMSample() = default;

void XandelPCMSample::setUp_(bool chunked) {
    if (path_.empty())
        return;
    // A sample that cannot be read leaves its pad silent, so the instrument cannot sound as
    // asked: the problem goes to the host (the decoder has printed why).
    file_ = af::ExtAudioFile::open(path_);
    if (!file_) {
        LoadProblems::report("sample: \"" + path_ + "\" cannot be read as an audio file");
        return;
    }
    prepareParams_(chunked);
    file_.reset();
    if (length_ == 0 && frameLimit_(rate_) > 0)
        LoadProblems::reportAndPrint("sample: \"" + path_ + "\" holds no audio that can be played");
}

void XandelPCMSample::prepareParams_(bool chunked) {
    const af::FileDataFormat format = file_->fileDataFormat();
    if (format.channels == 0)
        return;
    rate_ = std::min(float(format.sampleRate), maximumRate_);
    const uint32_t channels = std::min<uint32_t>(format.channels, 2);
    if (!file_->setClientFormat(rate_, channels))
        return;
    const int64_t fileFrames = file_->fileLengthFrames();
    if (fileFrames <= 0)
        return;
    const auto frames = uint64_t(double(rate_) * double(fileFrames) / double(float(format.sampleRate)));
    const auto length = uint32_t(std::min<uint64_t>({frames, frameLimit_(rate_), UINT32_MAX}));
    if (length == 0)
        return;
    data_.assign(size_t(length) * channels, 0);
    length_ = length;
    channels_ = channels;

    // The decoder's read loop: stops on an error, on an empty read, or once a read
    // delivered all that was left.
    const uint32_t chunk = chunked ? kChunkFrames : length;
    uint32_t remaining = length;
    uint64_t done = 0;
    while (remaining > 0) {
        const uint32_t n = std::min(remaining, chunk);
        const int64_t delivered = file_->read(data_.data() + done * channels, n);
        if (delivered <= 0 || uint64_t(delivered) == remaining)
            return;
        const auto got = uint32_t(std::min<int64_t>(delivered, n));
        remaining -= got;
        done += got;
    }
}

} // namespace velmar::sorvik::plugin::xandel
