/*
 * Encodes a whole buffer of interleaved floats in one call. The encoder and container are set up
 * first, then the samples go through in frames of the size the codec asks for, and the finished
 * packets are written after each frame. A flush and the trailer complete the file. One local
 * object owns the FFmpeg state, so an early return on failure releases whatever had been made by
 * then.
 */
#include "audiofile/AudioFileEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "audiofile/MediaLibraries.h"

namespace af {

namespace {

// Owns the FFmpeg objects of one encoding run. The pointers start null and are filled step by
// step, and the free functions accept null, so destruction works from a half-finished setup.
// Copying is disabled because two owners would free the same objects.
struct Encoder {
    const MediaLibraries& ff;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    explicit Encoder(const MediaLibraries& libraries) : ff(libraries) {}
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() {
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&codec);
        // The output is closed before the format context is freed, since the context holds the
        // pointer to it. Muxers flagged AVFMT_NOFILE do their own output and have nothing to close
        // here.
        if (format && !(format->oformat->flags & AVFMT_NOFILE))
            ff.avio_closep(&format->pb);
        ff.avformat_free_context(format);
    }

    // Writes out the packets the encoder has ready. EAGAIN means it wants more input and EOF that
    // a flush is complete, so both end the loop as success.
    bool drain() {
        for (;;) {
            const int got = ff.avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return false;
            // Timestamps leave the encoder in ticks of one sample, but the muxer may have chosen
            // another time base when the header was written. With 1/1000, pts 48000 at 48 kHz
            // becomes 1000.
            ff.av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's reference, so the packet is blank again for the
            // next round without an unref.
            if (ff.av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

// One sample of `value` in the codec's sample format at frame `f`, channel `c`.
void store(const MediaLibraries& ff, AVFrame* frame, AVSampleFormat format, int channels, int f, int c,
           float value) {
    // Limits the value so that the integer conversions below cannot overflow.
    const float v = std::clamp(value, -1.0f, 1.0f);
    const bool planar = ff.av_sample_fmt_is_planar(format);
    // Planar formats keep one plane per channel, packed ones interleave in plane 0. In stereo,
    // frame 3 of channel 1 is index 3 of plane 1 when planar and index 7 of plane 0 when packed.
    const int index = planar ? f : f * channels + c;
    uint8_t* base = frame->data[planar ? c : 0];
    switch (ff.av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
        reinterpret_cast<int16_t*>(base)[index] = int16_t(std::lrint(v * 32767.0f));
        break;
    case AV_SAMPLE_FMT_S32:
        // Computed in double because a float cannot hold 2147483647; it would round up to
        // 2147483648, which does not fit an int32_t at full scale.
        reinterpret_cast<int32_t*>(base)[index] = int32_t(std::lrint(double(v) * 2147483647.0));
        break;
    case AV_SAMPLE_FMT_FLT:
        reinterpret_cast<float*>(base)[index] = v;
        break;
    case AV_SAMPLE_FMT_DBL:
        reinterpret_cast<double*>(base)[index] = v;
        break;
    default:
        break;
    }
}

// Has to list the same formats as the switch in store(), which writes nothing for others. Planar
// variants count too, as both look at the packed equivalent.
bool supported(const MediaLibraries& ff, AVSampleFormat format) {
    switch (ff.av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
        return true;
    default:
        return false;
    }
}

// Returns false so that a caller can report and leave in one statement.
bool fail(const std::string& path, const char* what) {
    std::fprintf(stderr, "audio file: cannot write \"%s\": %s\n", path.c_str(), what);
    return false;
}

} // namespace

bool hasEncoder(const std::string& codec) {
    const MediaLibraries* ff = MediaLibraries::get();
    return ff && ff->avcodec_find_encoder_by_name(codec.c_str()) != nullptr;
}

bool encodeAudioFile(const std::string& path, const std::string& codecName, int sampleRate, int channels,
                     const std::vector<float>& interleaved) {
    if (sampleRate <= 0 || channels <= 0)
        return fail(path, "no rate or no channels");
    const MediaLibraries* libraries = MediaLibraries::get();
    if (!libraries)
        return fail(path, "the media libraries cannot be loaded");
    const MediaLibraries& ff = *libraries;
    const AVCodec* codec = ff.avcodec_find_encoder_by_name(codecName.c_str());
    if (!codec)
        return fail(path, "the encoder is not available");
    Encoder e(ff);
    if (ff.avformat_alloc_output_context2(&e.format, nullptr, nullptr, path.c_str()) < 0 || !e.format)
        return fail(path, "no container for the file name");
    e.stream = ff.avformat_new_stream(e.format, nullptr);
    e.codec = ff.avcodec_alloc_context3(codec);
    if (!e.stream || !e.codec)
        return fail(path, "out of memory");
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    // Takes the first format in the encoder's own list that store() can fill. A null list leaves
    // NONE and ends in the failure below.
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (supported(ff, *f)) {
            sampleFormat = *f;
            break;
        }
    }
    if (sampleFormat == AV_SAMPLE_FMT_NONE)
        return fail(path, "the encoder takes no usable sample format");
    e.codec->sample_fmt = sampleFormat;
    e.codec->sample_rate = sampleRate;
    ff.av_channel_layout_default(&e.codec->ch_layout, channels);
    // One tick per sample frame, so a frame's pts is simply the index of its first sample.
    e.codec->time_base = AVRational{1, sampleRate};
    // The lossy codecs get 64 kbit/s for mono and 128 kbit/s for two or more channels; 0 leaves
    // the others without a requested rate.
    e.codec->bit_rate =
        codecName == "aac" || codecName == "libmp3lame" ? 128000 * std::min(channels, 2) / 2 : 0;
    if (codecName == "pcm_s24le")
        e.codec->bits_per_raw_sample = 24;
    // Such containers store the codec's setup data once in their header instead of in the stream.
    // The flag has to be set before the codec is opened.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The parameters are copied after opening, because opening fills in data the muxer needs, such
    // as the codec's extradata.
    if (ff.avcodec_open2(e.codec, codec, nullptr) < 0 ||
        ff.avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0)
        return fail(path, "the encoder refused the format");
    e.stream->time_base = e.codec->time_base;
    if (!(e.format->oformat->flags & AVFMT_NOFILE) &&
        ff.avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return fail(path, "the file cannot be created");
    if (ff.avformat_write_header(e.format, nullptr) < 0)
        return fail(path, "the header cannot be written");

    e.packet = ff.av_packet_alloc();
    e.frame = ff.av_frame_alloc();
    if (!e.packet || !e.frame)
        return fail(path, "out of memory");
    // Samples that do not complete a frame are left out: 7 samples in stereo make 3 frames. An
    // empty buffer skips the loop and still gets a header and trailer.
    const int total = int(interleaved.size() / size_t(channels));
    // A frame size of 0 means the codec takes any length, as PCM does.
    const int chunk = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    for (int start = 0; start < total; start += chunk) {
        const int n = std::min(chunk, total - start);
        // Encoders with a fixed frame size take their last frame padded with silence.
        const bool fixed =
            e.codec->frame_size > 0 &&
            !(codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME));
        // With a fixed size of 1024, 1500 frames go out as 1024 and then 476 plus 548 frames of
        // silence.
        e.frame->nb_samples = fixed ? chunk : n;
        e.frame->format = sampleFormat;
        e.frame->sample_rate = sampleRate;
        ff.av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
        // Allocates from the sample count, format and layout set above, so those come first.
        if (ff.av_frame_get_buffer(e.frame, 0) < 0)
            return fail(path, "out of memory");
        for (int f = 0; f < e.frame->nb_samples; ++f)
            for (int c = 0; c < channels; ++c)
                store(ff, e.frame, sampleFormat, channels, f, c,
                      f < n ? interleaved[size_t(start + f) * size_t(channels) + size_t(c)] : 0.0f);
        e.frame->pts = start;
        const int sent = ff.avcodec_send_frame(e.codec, e.frame);
        // Drops this side's reference; the encoder keeps its own if it still needs the samples. It
        // also blanks the frame for the next allocation.
        ff.av_frame_unref(e.frame);
        if (sent < 0 || !e.drain())
            return fail(path, "encoding failed");
    }
    // The null frame tells the encoder that input has ended, which releases the packets it held
    // back. They have to be written before the trailer.
    if (ff.avcodec_send_frame(e.codec, nullptr) < 0 || !e.drain() || ff.av_write_trailer(e.format) < 0)
        return fail(path, "the file could not be finished");
    return true;
}

} // namespace af
