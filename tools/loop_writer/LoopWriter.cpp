/*
 * Turns a description of a loop into container bytes: tempo and meter give its length, the onsets
 * divide it, a tone fills each slice, and the slices are packed for the encoder. Ticks and frames
 * both derive from the same bar count, so musical and audio positions stay in proportion. Onsets
 * are expected in ascending order and not negative, since each slice ends where the next begins.
 * The tempo, meter, rate and bar count must be set before the onsets are computed.
 */
#include "LoopWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace loopwriter {

// Dividing last keeps the integer result exact where it can be: a 6/8 bar is 6 * 4 / 8 = 3
// quarters. The denominator must not be zero.
int32_t loopTicks(const LoopCut& cut) {
    // A beat is a note of the denominator's value.
    return cut.bars * cut.timeSignNumerator * rex::kREXPPQPerQuarter * 4 / cut.timeSignDenominator;
}

// The tempo counts quarters whatever the denominator. One 4/4 bar at 120 BPM is 2 seconds, or
// 88200 frames at 44100 Hz.
int64_t loopFrames(const LoopCut& cut) {
    const double quarters = double(loopTicks(cut)) / rex::kREXPPQPerQuarter;
    return int64_t(std::llround(quarters * 60.0 / cut.bpm * cut.sampleRate));
}

std::vector<int64_t> evenOnsets(const LoopCut& cut, int slices) {
    std::vector<int64_t> onsets;
    const int64_t frames = loopFrames(cut);
    // Each onset is scaled from the full length, so rounding does not add up: 16 slices of 88200
    // frames start at 0, 5512, 11025 and so on.
    for (int i = 0; i < slices; ++i)
        onsets.push_back(frames * i / slices);
    return onsets;
}

LoopCut evenCut(int slices, int channels, int bitDepth, int sampleRate) {
    LoopCut cut;
    cut.channels = channels;
    cut.bitDepth = bitDepth;
    cut.sampleRate = sampleRate;
    // Comes after the sample rate is set, because the onsets are frame numbers at that rate.
    cut.onsets = evenOnsets(cut, slices);
    return cut;
}

std::vector<float> generateAudio(const LoopCut& cut) {
    const int64_t frames = loopFrames(cut);
    std::vector<float> out(size_t(frames * cut.channels));
    for (size_t s = 0; s < cut.onsets.size(); ++s) {
        const int64_t start = cut.onsets[s];
        const int64_t end = s + 1 < cut.onsets.size() ? cut.onsets[s + 1] : frames;
        // Each slice is a semitone above the one before, from 110 Hz; slice 12 plays 220 Hz and
        // slice 24 starts over.
        const double frequency = 110.0 * std::pow(2.0, double(s % 24) / 12.0);
        for (int64_t f = start; f < end && f < frames; ++f) {
            // Time restarts with the slice, so its sine begins at zero and its envelope at full
            // level.
            const double t = double(f - start) / cut.sampleRate;
            const double envelope = 0.8 * std::exp(-6.0 * t);
            for (int c = 0; c < cut.channels; ++c) {
                const double ratio = c == 0 ? 1.0 : 1.5;
                out[size_t(f * cut.channels + c)] =
                    float(envelope * std::sin(2.0 * M_PI * frequency * ratio * t));
            }
        }
    }
    return out;
}

rex::LoopContainerSpec cutLoop(const LoopCut& cut, const std::vector<float>& interleaved) {
    rex::LoopContainerSpec spec;
    spec.channels = cut.channels;
    spec.sampleRate = cut.sampleRate;
    spec.bitDepth = cut.bitDepth;
    // The container takes thousandths of a BPM: 120.0 becomes 120000.
    spec.tempo = int32_t(std::lround(cut.bpm * 1000.0));
    spec.originalTempo = spec.tempo;
    spec.ppqLength = loopTicks(cut);
    spec.timeSignNumerator = cut.timeSignNumerator;
    spec.timeSignDenominator = cut.timeSignDenominator;
    const int64_t frames = int64_t(interleaved.size()) / cut.channels;
    for (size_t s = 0; s < cut.onsets.size(); ++s) {
        // Both bounds are held to the audio that was passed in, so an onset past its end gives an
        // empty slice instead of reading beyond the buffer.
        const int64_t start = std::min(cut.onsets[s], frames);
        const int64_t end = s + 1 < cut.onsets.size() ? std::min(cut.onsets[s + 1], frames) : frames;
        rex::REXSliceInfo slice;
        // Given positions win; slices beyond that list are placed in proportion to their onset, so
        // one at frame 44100 of 88200 lands on half the tick length. The divisor is at least 1 to
        // avoid dividing by zero.
        slice.ppqPosition =
            s < cut.ppqPositions.size()
                ? cut.ppqPositions[s]
                : int32_t(start * int64_t(spec.ppqLength) / std::max<int64_t>(1, loopFrames(cut)));
        slice.sampleLength = int32_t(std::max<int64_t>(0, end - start));
        spec.slices.push_back(slice);
        // Slices are packed back to back, so their lengths must add up to the audio stored.
        // Anything before the first onset is left out.
        spec.interleaved.insert(spec.interleaved.end(), interleaved.begin() + start * cut.channels,
                                interleaved.begin() + (start + slice.sampleLength) * cut.channels);
    }
    return spec;
}

std::vector<uint8_t> writeLoop(const LoopCut& cut) {
    return rex::encodeLoopContainer(cutLoop(cut, generateAudio(cut)));
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is no longer open when
        // it takes its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "loop_writer : cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "loop_writer : cannot rename to %s: %s\n", path.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

} // namespace loopwriter
