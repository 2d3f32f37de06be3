/*
 * Reads an audio file as interleaved 16-bit samples at a rate and channel count the caller picks.
 * Opening recognises plain PCM WAVE files by their header and hands others to the FFmpeg decoder.
 * The client format then decides the path: samples copied straight from the file, or packets
 * decoded, converted and queued until a read takes them. A client format has to be set before
 * reading, since a read without one returns -1. A decoding failure is remembered and ends later
 * reads as well.
 */
#include "audiofile/ExtAudioFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "audiofile/MediaLibraries.h"
#include "audiofile/PcmWaveHeader.h"
#include "foundation/RegularFile.h"

namespace af {

namespace {

// Adds the library's own text just for negative codes; 0 or a stream index prints the plain
// message.
void report(const MediaLibraries& ff, const std::string& path, const char* what, int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (error < 0)
        ff.av_strerror(error, text, sizeof text);
    std::fprintf(stderr, "audio file: \"%s\": %s%s%s\n", path.c_str(), what, error < 0 ? ": " : "", text);
}

// The decoder of the media libraries over one open file.
struct Decoder {
    const MediaLibraries& ff;
    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // Stays 0 until a client format is set. pendingFrames() divides by it, so nothing may be
    // decoded before that.
    uint32_t clientChannels = 0;
    // Converted samples not yet handed out.
    std::vector<int16_t> pending;
    // Position of the first undelivered sample in `pending`, counted in samples, not frames.
    size_t pendingStart = 0;
    // Set when the demuxer has no more packets and the decoder has been told to drain.
    bool inputEnded = false;
    // Set when the converter's tail is in `pending` too. From then on nothing more is added.
    bool converterFlushed = false;

    Decoder(const MediaLibraries& libraries, std::string name) : ff(libraries), path(std::move(name)) {}
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() {
        ff.swr_free(&converter);
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&codec);
        ff.avformat_close_input(&format);
    }

    // Opens the file through its descriptor; false, with one line on standard error, when
    // it holds no audio the libraries decode.
    bool open(const fnd::RegularFile& file) {
        // On Linux, opening this path gives a new file description with its own read position. The
        // name carries no extension, so the format is detected from the content.
        const std::string opened = "/proc/self/fd/" + std::to_string(file.descriptor());
        int error = ff.avformat_open_input(&format, opened.c_str(), nullptr, nullptr);
        if (error < 0) {
            report(ff, path, "cannot be opened as an audio file", error);
            return false;
        }
        if ((error = ff.avformat_find_stream_info(format, nullptr)) < 0) {
            report(ff, path, "has no readable stream information", error);
            return false;
        }
        const AVCodec* decoder = nullptr;
        // Picks the best audio stream, ignoring others such as cover art, and finds its decoder in
        // the same call.
        stream = ff.av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) {
            report(ff, path, "holds no decodable audio stream", stream);
            return false;
        }
        const AVCodecParameters* parameters = format->streams[stream]->codecpar;
        codec = ff.avcodec_alloc_context3(decoder);
        if (!codec || ff.avcodec_parameters_to_context(codec, parameters) < 0 ||
            (error = ff.avcodec_open2(codec, decoder, nullptr)) < 0) {
            report(ff, path, "cannot be decoded", error);
            return false;
        }
        if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
            report(ff, path, "has no sample rate or no channels", 0);
            return false;
        }
        packet = ff.av_packet_alloc();
        frame = ff.av_frame_alloc();
        return packet && frame;
    }

    // Length at the file's own rate, not the client's. A stream duration of 2500 in units of
    // 1/1000 at 44100 Hz gives 110250 frames. Without one, the container's duration in
    // microseconds is used, and 0 means unknown.
    int64_t lengthFrames() const {
        const AVStream* s = format->streams[stream];
        const double rate = codec->sample_rate;
        if (s->duration > 0 && s->duration != AV_NOPTS_VALUE)
            return int64_t(double(s->duration) * av_q2d(s->time_base) * rate + 0.5);
        if (format->duration > 0)
            return int64_t(double(format->duration) / AV_TIME_BASE * rate + 0.5);
        return 0;
    }

    // Replaces the converter and drops samples already converted to the old format. The decoder is
    // not rewound: reading continues with the next undecoded frame, and once the converter has
    // been flushed a new format yields nothing more.
    bool setClientFormat(double sampleRate, uint32_t channels) {
        ff.swr_free(&converter);
        AVChannelLayout in{};
        // Some files give a channel count without saying which speaker is which; the default
        // layout for that count lets the converter mix them.
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            ff.av_channel_layout_default(&in, codec->ch_layout.nb_channels);
        else if (ff.av_channel_layout_copy(&in, &codec->ch_layout) < 0)
            return false;
        AVChannelLayout out{};
        ff.av_channel_layout_default(&out, int(channels));
        const int made = ff.swr_alloc_set_opts2(&converter, &out, AV_SAMPLE_FMT_S16, int(sampleRate), &in,
                                                codec->sample_fmt, codec->sample_rate, 0, nullptr);
        ff.av_channel_layout_uninit(&in);
        ff.av_channel_layout_uninit(&out);
        if (made < 0 || ff.swr_init(converter) < 0) {
            // Leaves the converter null, which ExtAudioFile::read() takes as having no client
            // format.
            ff.swr_free(&converter);
            return false;
        }
        clientChannels = channels;
        pending.clear();
        pendingStart = 0;
        return true;
    }

    size_t pendingFrames() const { return (pending.size() - pendingStart) / clientChannels; }

    // Converts one decoded frame (or flushes the converter with null) into `pending`.
    bool convert(const AVFrame* input) {
        const int inSamples = input ? input->nb_samples : 0;
        // An upper bound that includes samples the resampler still holds from earlier input.
        const int capacity = ff.swr_get_out_samples(converter, inSamples);
        if (capacity < 0)
            return false;
        // Removes delivered samples before growing, so the queue does not keep the whole file.
        if (pendingStart > 0) {
            pending.erase(pending.begin(), pending.begin() + long(pendingStart));
            pendingStart = 0;
        }
        const size_t before = pending.size();
        // Grows to the bound plus one spare frame, so the output is never empty, then shrinks to
        // what was made. In stereo, 600 waiting samples and a bound of 1100 give 2802; if 1024
        // frames come out, 2648 remain.
        pending.resize(before + size_t(capacity + 1) * clientChannels);
        uint8_t* out = reinterpret_cast<uint8_t*>(pending.data() + before);
        const int made =
            ff.swr_convert(converter, &out, capacity + 1,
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
            // Output is asked for first, and a packet is read just when the decoder reports
            // EAGAIN. One packet may yield several frames, or none yet.
            const int received = ff.avcodec_receive_frame(codec, frame);
            if (received == 0) {
                const bool ok = convert(frame);
                ff.av_frame_unref(frame);
                if (!ok)
                    return false;
                continue;
            }
            // The decoder is empty, but the resampler still holds a short tail; converting null
            // fetches it. Leaving this out would cut off the end of resampled audio.
            if (received == AVERROR_EOF) {
                if (!convert(nullptr))
                    return false;
                converterFlushed = true;
                continue;
            }
            if (received != AVERROR(EAGAIN))
                return false;
            // A draining decoder should give frames or EOF. Asking for input now counts as a
            // failure, as there is none left to send.
            if (inputEnded)
                return false;
            const int read = ff.av_read_frame(format, packet);
            if (read == AVERROR_EOF) {
                inputEnded = true;
                // The null packet starts draining, which brings out frames the decoder held back
                // for reordering or delay.
                ff.avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (read < 0)
                return false;
            int sent = 0;
            if (packet->stream_index == stream)
                sent = ff.avcodec_send_packet(codec, packet);
            // Done for packets of other streams as well; the decoder keeps its own reference to
            // what it was sent.
            ff.av_packet_unref(packet);
            // A damaged packet is skipped as a decoder would skip it in playback.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                return false;
        }
        return true;
    }

    int64_t read(int16_t* destination, uint32_t frames) {
        if (!fill(frames))
            return -1;
        // Falls short of the request at the end of the file and is 0 after it. Decoding works in
        // whole frames, so asking for 512 when 1024 were converted leaves 512 for the next call.
        const size_t delivered = std::min<size_t>(frames, pendingFrames());
        const size_t samples = delivered * clientChannels;
        std::memcpy(destination, pending.data() + pendingStart, samples * sizeof(int16_t));
        pendingStart += samples;
        return int64_t(delivered);
    }
};

} // namespace

// A plain 16-bit PCM WAVE file read at its own rate and channel count is copied straight
// from the file; anything else goes through the media libraries, loaded at that moment.
struct ExtAudioFile::State {
    // Declared before the decoder and so destroyed after it.
    fnd::RegularFile file;
    // Present when the header describes a plain PCM file. After a successful open, either this or
    // the decoder is set, which the format and length queries rely on.
    std::optional<PcmWaveHeader> wave;
    std::unique_ptr<Decoder> decoder;
    bool direct = false;
    // Position of the direct path alone, in frames; the decoder keeps its own.
    uint64_t framesRead = 0;
    bool failed = false;

    explicit State(fnd::RegularFile opened) : file(std::move(opened)) {}

    // Opens the file through the media libraries, loading them on first use.
    bool openDecoder() {
        const MediaLibraries* ff = MediaLibraries::get();
        if (!ff)
            return false;
        auto made = std::make_unique<Decoder>(*ff, file.path());
        if (!made->open(file))
            return false;
        // Stored after a successful open, so a failure leaves the pointer null and a later
        // setClientFormat() can try again.
        decoder = std::move(made);
        return true;
    }

    int64_t readDirect(int16_t* destination, uint32_t frames) {
        const uint64_t frameBytes = 2 * uint64_t(wave->channels);
        // framesRead never passes the header's frame count, so the subtraction cannot wrap. With
        // 50 frames left, a request for 100 becomes 50, and at the end it becomes 0.
        const uint64_t wanted = std::min<uint64_t>(frames, wave->frames - framesRead);
        const size_t bytes =
            file.readAt(wave->dataOffset + framesRead * frameBytes, destination, size_t(wanted * frameBytes));
        // A file cut short since it was opened delivers what it still holds.
        const uint64_t got = bytes / frameBytes;
        // Jumping to the end makes later reads return 0 instead of trying the missing part again.
        if (got < wanted)
            framesRead = wave->frames;
        else
            framesRead += got;
        // WAVE samples are little-endian, and they are put into host order in place. Sample i
        // comes from the two bytes it then overwrites, so no unread byte is lost: 0x34 0x12
        // becomes 0x1234.
        const auto* raw = reinterpret_cast<const uint8_t*>(destination);
        for (size_t i = 0; i < got * wave->channels; ++i)
            destination[i] = int16_t(uint16_t(raw[2 * i] | raw[2 * i + 1] << 8));
        return int64_t(got);
    }
};

std::unique_ptr<ExtAudioFile> ExtAudioFile::open(const std::string& path) {
    // Only a regular file is opened: the check opens without blocking (a FIFO would
    // wait for a writer forever) and the decoder then opens that same file through its
    // descriptor, so nothing can be swapped in between.
    std::string why;
    auto file = fnd::RegularFile::open(path, &why);
    if (!file) {
        std::fprintf(stderr, "audio file: \"%s\": %s\n", path.c_str(), why.c_str());
        return nullptr;
    }
    auto state = std::make_unique<State>(std::move(*file));
    state->wave = PcmWaveHeader::read(state->file);
    if (!state->wave) {
        // A reason returned here ends the open, so such a file is not passed on to the decoder.
        if (const std::string unsupported = PcmWaveHeader::unsupportedSamples(state->file);
            !unsupported.empty()) {
            std::fprintf(stderr, "audio file: \"%s\": %s\n", path.c_str(), unsupported.c_str());
            return nullptr;
        }
    }
    if (!state->wave && !state->openDecoder())
        return nullptr;
    return std::unique_ptr<ExtAudioFile>(new ExtAudioFile(std::move(state)));
}

ExtAudioFile::ExtAudioFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here because destroying the State pointer needs the complete type, which this file
// holds.
ExtAudioFile::~ExtAudioFile() = default;

// Describes the file itself, whatever client format has been set.
FileDataFormat ExtAudioFile::fileDataFormat() const {
    if (state_->wave)
        return {double(state_->wave->sampleRate), state_->wave->channels};
    const AVCodecContext* codec = state_->decoder->codec;
    return {double(codec->sample_rate), uint32_t(codec->ch_layout.nb_channels)};
}

int64_t ExtAudioFile::fileLengthFrames() const {
    if (state_->wave)
        return int64_t(state_->wave->frames);
    return state_->decoder->lengthFrames();
}

bool ExtAudioFile::setClientFormat(double sampleRate, uint32_t channels) {
    // Written as a negated range so that a NaN rate, which fails both comparisons, is refused too.
    if (!(sampleRate >= 1.0 && sampleRate <= 384000.0) || channels < 1 || channels > 8)
        return false;
    State& s = *state_;
    // The direct path needs an exact match of rate and channels. Once a decoder exists it stays in
    // use, even if a later call asks for the file's own format.
    if (s.wave && sampleRate == double(s.wave->sampleRate) && channels == s.wave->channels && !s.decoder) {
        s.direct = true;
        return true;
    }
    // A WAVE file gets its decoder here, when conversion is first needed. If that fails, a direct
    // format set earlier stays in force.
    if (!s.decoder && !s.openDecoder())
        return false;
    s.direct = false;
    return s.decoder->setClientFormat(sampleRate, channels);
}

// Returns the frames delivered, 0 at the end of the file and -1 on failure, so a short count is
// not an error.
int64_t ExtAudioFile::read(int16_t* destination, uint32_t frames) {
    State& s = *state_;
    if (s.failed)
        return -1;
    if (s.direct)
        return s.readDirect(destination, frames);
    if (!s.decoder || !s.decoder->converter)
        return -1;
    const int64_t delivered = s.decoder->read(destination, frames);
    if (delivered < 0) {
        // Kept so that later calls return -1 at once and the message is printed a single time.
        s.failed = true;
        std::fprintf(stderr, "audio file: \"%s\": is damaged; decoding stopped\n", s.file.path().c_str());
    }
    return delivered;
}

} // namespace af
