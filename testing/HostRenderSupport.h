// What the extensions' host render tests share: running the built sorvik-host, reading its
// WAV output, measuring a pitch, counting factory programs, and the test phrase of the
// synthesizers (one note, then a chord). Tests that use it link sorvik_host and libsndfile
// and have host/tests on their include path.
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "MidiBytes.h"
#include "host/ExtensionLoader.h"

namespace sorvik::testing {

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Calls `job(i)` for every i below `count`, on up to `workers` threads at once and in no
// set order: the host runs of a check over every factory program go side by side.
template <class Job> void forEachInParallel(int count, int workers, Job job) {
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < std::min(workers, count); ++w)
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                job(i);
        });
    for (auto& thread : threads)
        thread.join();
}

// The host runs a check over every factory program keeps going at once.
inline constexpr int kParallelHostRuns = 4;

// Runs `program arguments --extensions extensions`, its output in `output` (through the
// file `log`); the exit status, or -1 when it did not exit.
inline int runHost(const std::string& program, const std::string& extensions, const std::string& log,
                   const std::string& arguments, std::string& output)
{
    const std::string command =
        quoted(program) + " " + arguments + " --extensions " + quoted(extensions) + " >" + quoted(log) + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The left channel of a WAV file, and its rate through `rate`; empty when unreadable.
inline std::vector<float> readLeft(const std::string& path, int* rate = nullptr)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    if (rate)
        *rate = info.samplerate;
    std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    std::vector<float> left;
    for (sf_count_t i = 0; i < read; ++i)
        left.push_back(interleaved[size_t(i) * size_t(info.channels)]);
    return left;
}

// Frequency from the rising zero crossings between two frames; 0 with fewer than two.
inline double zeroCrossingFrequency(const std::vector<float>& x, size_t begin, size_t end, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = std::max<size_t>(begin, 1); i < end && i < x.size(); ++i) {
        const float a = x[i - 1], b = x[i];
        if (a < 0.0f && b >= 0.0f) {
            const double at = double(i - 1) + double(a) / double(a - b);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? double(crossings - 1) * rate / (last - first) : 0.0;
}

// The Hann-windowed component at f of the n frames of x from `start`, its phase counted
// from the first frame of x.
inline std::complex<double> componentAt(const std::vector<float>& x, size_t start, size_t n, double f,
                                        double rate)
{
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w *
               std::polar(1.0, -2.0 * std::numbers::pi * f * double(start + i) / rate);
    }
    return sum;
}

// The frequency near f0 from the phase advance of its component between two windows of n
// frames from `start`; 0 when x is too short.
inline double frequencyNear(const std::vector<float>& x, size_t start, double f0, double rate, size_t n = 8192)
{
    if (x.size() < start + 2 * n)
        return 0.0;
    const double advance =
        std::arg(componentAt(x, start + n, n, f0, rate) / componentAt(x, start, n, f0, rate));
    return f0 + advance * rate / (2.0 * std::numbers::pi * double(n));
}

// How many programs of `bank` the built extension selects.
inline int programCount(const std::string& extensions, const std::string& name, uint64_t bank)
{
    host::ExtensionLoader loader(extensions);
    std::string error;
    auto extension = loader.load(name, error);
    if (!extension)
        return 0;
    int count = 0;
    while (extension->selectProgram(bank, uint64_t(count)))
        ++count;
    return count;
}

// How many programs of bank 1 (the factory file) the built extension selects.
inline int factoryProgramCount(const std::string& extensions, const std::string& name)
{
    return programCount(extensions, name, 1);
}

// The sorvik-host selection ("BANK:INDEX") of program n of the factory file (bank 1).
inline std::string factoryProgram(int n)
{
    return "1:" + std::to_string(n);
}

// A family instrument's factory programs follow Init in bank 0: how many there are, and
// the sorvik-host selection ("BANK:INDEX") of factory program n.
inline int familyProgramCount(const std::string& extensions, const std::string& name)
{
    return std::max(0, programCount(extensions, name, 0) - 1);
}

inline std::string familyProgram(int n)
{
    return "0:" + std::to_string(n + 1);
}

// At one tick a millisecond: note 69 from noteOn to noteOff, then `chord` from chordOn to
// chordOff, ending at end.
inline std::vector<uint8_t> noteThenChord(uint32_t noteOn, uint32_t noteOff, uint32_t chordOn, uint32_t chordOff,
                                          uint32_t end, const std::vector<uint8_t>& chord)
{
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    track.event(noteOn, {0x90, 69, 100});
    track.event(noteOff - noteOn, {0x80, 69, 0});
    uint32_t now = noteOff;
    for (uint8_t key : chord) {
        track.event(chordOn - now, {0x90, key, 90});
        now = chordOn;
    }
    for (uint8_t key : chord) {
        track.event(chordOff - now, {0x80, key, 0});
        now = chordOff;
    }
    track.end(end - now);
    return host::test::midiFile(0, 1000, {track});
}

} // namespace sorvik::testing
