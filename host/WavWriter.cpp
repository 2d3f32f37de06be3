#include "host/WavWriter.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstring>

namespace host {

namespace {

uint32_t littleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// libsndfile stamps the PEAK chunk of a float file with the time it was written; the stamp
// is zeroed ("unknown"), so the same render always gives the same bytes. False when the
// file cannot be read or written; a file without the chunk is left as it is.
bool clearPeakTimeStamp(int fd) {
    unsigned char header[12];
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))
        return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return true;
    off_t at = sizeof header;
    // The chunks before the samples; the PEAK chunk is among the first few.
    for (int chunk = 0; chunk < 16; ++chunk) {
        unsigned char head[8];
        if (::pread(fd, head, sizeof head, at) != ssize_t(sizeof head) || std::memcmp(head, "data", 4) == 0)
            return true;
        const uint32_t size = littleEndian32(head + 4);
        if (std::memcmp(head, "PEAK", 4) == 0) {
            // A version word, then the stamp.
            const unsigned char zero[4] = {};
            return size < 8 || ::pwrite(fd, zero, sizeof zero, at + 8 + 4) == ssize_t(sizeof zero);
        }
        at += off_t(8) + off_t(size) + off_t(size & 1);
    }
    return true;
}

} // namespace

WavWriter::~WavWriter() {
    discard_();
}

bool WavWriter::open(const std::string& path, int sampleRate, int channels, WavFormat format) {
    discard_();
    error_.clear();
    framesWritten_ = 0;
    if (sampleRate <= 0 || channels <= 0 || channels > 64) {
        error_ = "cannot write '" + path + "': invalid sample rate or channel count";
        return false;
    }

    std::string reason;
    if (!output_.open(path, reason)) {
        error_ = reason;
        return false;
    }

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == WavFormat::Int16   ? SF_FORMAT_PCM_16
                                   : format == WavFormat::Int24 ? SF_FORMAT_PCM_24
                                                                : SF_FORMAT_FLOAT);
    // The output keeps the descriptor: it flushes, closes and renames the file.
    file_ = sf_open_fd(output_.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (!file_) {
        error_ = "cannot write '" + path + "': " + sf_strerror(nullptr);
        output_.discard();
        return false;
    }
    // Without clipping, samples beyond full scale would wrap around in the integer formats.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    path_ = path;
    channels_ = channels;
    return true;
}

bool WavWriter::write(std::span<const float* const> channels, size_t frames) {
    if (!file_) {
        error_ = "no WAV file is open";
        return false;
    }
    if (channels.size() != size_t(channels_)) {
        error_ = "cannot write '" + path_ + "': wrong number of channels";
        return false;
    }
    interleaved_.resize(frames * size_t(channels_));
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t i = 0; i < frames; ++i)
            interleaved_[i * size_t(channels_) + c] = channels[c][i];
    return writeInterleaved(interleaved_.data(), frames);
}

bool WavWriter::writeInterleaved(const float* samples, size_t frames) {
    if (!file_) {
        error_ = "no WAV file is open";
        return false;
    }
    if (frames == 0)
        return true;
    const sf_count_t written = sf_writef_float(file_, samples, sf_count_t(frames));
    if (written != sf_count_t(frames)) {
        error_ = "cannot write '" + path_ + "': " + sf_strerror(file_);
        return false;
    }
    framesWritten_ += written;
    return true;
}

bool WavWriter::close() {
    if (!file_) {
        error_ = "no WAV file is open";
        return false;
    }
    sf_write_sync(file_);
    const int result = sf_close(file_);
    file_ = nullptr;
    if (result != 0) {
        error_ = "cannot write '" + path_ + "': " + sf_error_number(result);
        discard_();
        return false;
    }
    if (!clearPeakTimeStamp(output_.descriptor())) {
        error_ = "cannot write '" + path_ + "': its header cannot be completed";
        discard_();
        return false;
    }
    std::string reason;
    if (!output_.commit(reason)) {
        error_ = reason;
        return false;
    }
    return true;
}

void WavWriter::discard_() {
    if (file_) {
        sf_close(file_);
        file_ = nullptr;
    }
    output_.discard();
}

} // namespace host
