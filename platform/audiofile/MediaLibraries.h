// FFmpeg's libraries, opened with dlopen by their sonames on first use instead of being
// linked, so a process that reads only plain WAV files never maps them (they and their
// codec dependencies are tens of megabytes). The sonames are those of the headers this
// code is compiled against, so the structures it reads match the loaded libraries.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace af {

// Every entry point the decoder and the encoder call, with the library that holds it.
#define SORVIK_MEDIA_FUNCTIONS(X)                                                                            \
    X(avutil, av_strerror)                                                                                   \
    X(avutil, av_log_set_level)                                                                              \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_unref)                                                                                \
    X(avutil, av_frame_get_buffer)                                                                           \
    X(avutil, av_channel_layout_default)                                                                     \
    X(avutil, av_channel_layout_copy)                                                                        \
    X(avutil, av_channel_layout_uninit)                                                                      \
    X(avutil, av_sample_fmt_is_planar)                                                                       \
    X(avutil, av_get_packed_sample_fmt)                                                                      \
    X(swresample, swr_alloc_set_opts2)                                                                       \
    X(swresample, swr_init)                                                                                  \
    X(swresample, swr_free)                                                                                  \
    X(swresample, swr_get_out_samples)                                                                       \
    X(swresample, swr_convert)                                                                               \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_unref)                                                                              \
    X(avcodec, av_packet_rescale_ts)                                                                         \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_parameters_to_context)                                                                \
    X(avcodec, avcodec_parameters_from_context)                                                              \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_send_packet)                                                                          \
    X(avcodec, avcodec_receive_frame)                                                                        \
    X(avcodec, avcodec_send_frame)                                                                           \
    X(avcodec, avcodec_receive_packet)                                                                       \
    X(avcodec, avcodec_find_encoder_by_name)                                                                 \
    X(avformat, avformat_open_input)                                                                         \
    X(avformat, avformat_find_stream_info)                                                                   \
    X(avformat, avformat_close_input)                                                                        \
    X(avformat, av_find_best_stream)                                                                         \
    X(avformat, av_read_frame)                                                                               \
    X(avformat, avformat_alloc_output_context2)                                                              \
    X(avformat, avformat_new_stream)                                                                         \
    X(avformat, avformat_write_header)                                                                       \
    X(avformat, av_interleaved_write_frame)                                                                  \
    X(avformat, av_write_trailer)                                                                            \
    X(avformat, avformat_free_context)                                                                       \
    X(avformat, avio_open)                                                                                   \
    X(avformat, avio_closep)

struct MediaLibraries {
#define SORVIK_MEDIA_POINTER(library, name) decltype(&::name) name = nullptr;
    SORVIK_MEDIA_FUNCTIONS(SORVIK_MEDIA_POINTER)
#undef SORVIK_MEDIA_POINTER

    // The libraries, loaded by the first call from any thread; null when one of them or
    // one of its functions is missing, which the first call reports on standard error as
    // one line.
    static const MediaLibraries* get();
    // Whether a call to get() has loaded them in this process (the tests ask).
    static bool loaded();
};

} // namespace af
