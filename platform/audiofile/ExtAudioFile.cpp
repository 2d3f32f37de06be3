#include "audiofile/ExtAudioFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/RegularFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace af {

namespace {

void report(const std::string& path, const char* what, int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (error < 0)
        av_strerror(error, text, sizeof text);
    std::fprintf(stderr, "audio file: \"%s\": %s%s%s\n", path.c_str(), what, error < 0 ? ": " : "", text);
}

} // namespace

struct ExtAudioFile::State {
    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    uint32_t clientChannels = 0;
    double clientRate = 0;
    // Converted samples not yet handed out.
    std::vector<int16_t> pending;
    size_t pendingStart = 0;
    bool inputEnded = false;
    bool decoderDrained = false;
    bool converterFlushed = false;
    bool failed = false;

    ~State() {
        swr_free(&converter);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    size_t pendingFrames() const { return (pending.size() - pendingStart) / clientChannels; }

    // Converts one decoded frame (or flushes the converter with null) into `pending`.
    bool convert(const AVFrame* input) {
        const int inSamples = input ? input->nb_samples : 0;
        const int capacity = swr_get_out_samples(converter, inSamples);
        if (capacity < 0)
            return false;
        if (pendingStart > 0) {
            pending.erase(pending.begin(), pending.begin() + long(pendingStart));
            pendingStart = 0;
        }
        const size_t before = pending.size();
        pending.resize(before + size_t(capacity + 1) * clientChannels);
        uint8_t* out = reinterpret_cast<uint8_t*>(pending.data() + before);
        const int made =
            swr_convert(converter, &out, capacity + 1,
                        input ? const_cast<const uint8_t**>(input->extended_data) : nullptr, inSamples);
        if (made < 0) {
            pending.resize(before);
            return false;
        }
        pending.resize(before + size_t(made) * clientChannels);
        return true;
    }

    // Decodes until at least `frames` converted frames wait or the file has ended.
    bool fill(size_t frames) {
        while (pendingFrames() < frames && !converterFlushed) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                const bool ok = convert(frame);
                av_frame_unref(frame);
                if (!ok)
                    return false;
                continue;
            }
            if (received == AVERROR_EOF) {
                decoderDrained = true;
                if (!convert(nullptr))
                    return false;
                converterFlushed = true;
                continue;
            }
            if (received != AVERROR(EAGAIN))
                return false;
            if (inputEnded)
                return false;
            const int read = av_read_frame(format, packet);
            if (read == AVERROR_EOF) {
                inputEnded = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (read < 0)
                return false;
            int sent = 0;
            if (packet->stream_index == stream)
                sent = avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            // A damaged packet is skipped as a decoder would skip it in playback.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                return false;
        }
        return true;
    }
};

std::unique_ptr<ExtAudioFile> ExtAudioFile::open(const std::string& path) {
    auto state = std::make_unique<State>();
    state->path = path;
    av_log_set_level(AV_LOG_QUIET);
    // Only a regular file is opened: the check opens without blocking (a FIFO would
    // wait for a writer forever) and the decoder then opens that same file through its
    // descriptor, so nothing can be swapped in between.
    std::string why;
    const auto file = fnd::RegularFile::open(path, &why);
    if (!file) {
        std::fprintf(stderr, "audio file: \"%s\": %s\n", path.c_str(), why.c_str());
        return nullptr;
    }
    const std::string opened = "/proc/self/fd/" + std::to_string(file->descriptor());
    int error = avformat_open_input(&state->format, opened.c_str(), nullptr, nullptr);
    if (error < 0) {
        report(path, "cannot be opened as an audio file", error);
        return nullptr;
    }
    if ((error = avformat_find_stream_info(state->format, nullptr)) < 0) {
        report(path, "has no readable stream information", error);
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    state->stream = av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (state->stream < 0 || !decoder) {
        report(path, "holds no decodable audio stream", state->stream);
        return nullptr;
    }
    const AVCodecParameters* parameters = state->format->streams[state->stream]->codecpar;
    state->codec = avcodec_alloc_context3(decoder);
    if (!state->codec || avcodec_parameters_to_context(state->codec, parameters) < 0 ||
        (error = avcodec_open2(state->codec, decoder, nullptr)) < 0) {
        report(path, "cannot be decoded", error);
        return nullptr;
    }
    if (state->codec->sample_rate <= 0 || state->codec->ch_layout.nb_channels <= 0) {
        report(path, "has no sample rate or no channels", 0);
        return nullptr;
    }
    state->packet = av_packet_alloc();
    state->frame = av_frame_alloc();
    if (!state->packet || !state->frame)
        return nullptr;
    return std::unique_ptr<ExtAudioFile>(new ExtAudioFile(std::move(state)));
}

ExtAudioFile::ExtAudioFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

ExtAudioFile::~ExtAudioFile() = default;

FileDataFormat ExtAudioFile::fileDataFormat() const {
    return {double(state_->codec->sample_rate), uint32_t(state_->codec->ch_layout.nb_channels)};
}

int64_t ExtAudioFile::fileLengthFrames() const {
    const AVStream* stream = state_->format->streams[state_->stream];
    const double rate = state_->codec->sample_rate;
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        return int64_t(double(stream->duration) * av_q2d(stream->time_base) * rate + 0.5);
    if (state_->format->duration > 0)
        return int64_t(double(state_->format->duration) / AV_TIME_BASE * rate + 0.5);
    return 0;
}

bool ExtAudioFile::setClientFormat(double sampleRate, uint32_t channels) {
    if (!(sampleRate >= 1.0 && sampleRate <= 384000.0) || channels < 1 || channels > 8)
        return false;
    State& s = *state_;
    swr_free(&s.converter);
    AVChannelLayout in{};
    if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, s.codec->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &s.codec->ch_layout) < 0)
        return false;
    AVChannelLayout out{};
    av_channel_layout_default(&out, int(channels));
    const int made = swr_alloc_set_opts2(&s.converter, &out, AV_SAMPLE_FMT_S16, int(sampleRate), &in,
                                         s.codec->sample_fmt, s.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || swr_init(s.converter) < 0) {
        swr_free(&s.converter);
        return false;
    }
    s.clientChannels = channels;
    s.clientRate = sampleRate;
    s.pending.clear();
    s.pendingStart = 0;
    return true;
}

int64_t ExtAudioFile::read(int16_t* destination, uint32_t frames) {
    State& s = *state_;
    if (!s.converter || s.failed)
        return -1;
    if (!s.fill(frames)) {
        s.failed = true;
        report(s.path, "is damaged; decoding stopped", 0);
        return -1;
    }
    const size_t delivered = std::min<size_t>(frames, s.pendingFrames());
    const size_t samples = delivered * s.clientChannels;
    std::memcpy(destination, s.pending.data() + s.pendingStart, samples * sizeof(int16_t));
    s.pendingStart += samples;
    return int64_t(delivered);
}

} // namespace af
