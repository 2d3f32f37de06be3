// Plays the built keyboard extension as a musician would: through sorvik-host every factory
// program sounds distinctly and renders the same from its saved state; the default program
// plays note 69 at 440 Hz and answers the bender, the wheel, the damper and the volume; the
// output does not depend on the host's block size. In process: the nine shipped sample
// collections are found where the bank search looks, and a held chord of the streamed
// piano at 48 kHz in 64-frame host blocks, paced as a real-time host paces them, never
// runs short of streamed samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "FamilyHostRenderChecks.h"
#include "KrevisDescriptor.h"
#include "KrevisSynth.h"
#include "QRNVst.h"
#include "bastel/BastelBankNames.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "host/MidiFile.h"
#include "host/Renderer.h"
#include "pcm/KrevisPCMPath.h"
#include "tg/KrevisParameters.h"
#include "plugin/SorvikAUv3.h"

namespace {

using namespace sorvik::testing;
using velmar::sorvik::plugin::krevis::KrevisSynth;
using velmar::sorvik::plugin::krevis::QRNVst;

// Init is bank 0; the factory programs are the factory file, bank 1.
const FamilyExtension kKrevis{SORVIK_HOST_PROGRAM, KREVIS_EXTENSIONS_DIR, "Krevis", 48000, true};

// The fundamental of x between two frames: the first normalised autocorrelation peak
// within 10 % of the strongest, between 40 Hz and 2 kHz (so a strong octave partial is not
// taken for it), then the strongest spectral component within 4 % of it (inharmonic tine
// partials pull the autocorrelation off the fundamental), refined by its phase advance.
double fundamental(const std::vector<float>& x, size_t from, size_t to, double rate) {
    to = std::min(to, x.size());
    const size_t n = to > from ? to - from : 0;
    const size_t shortest = size_t(rate / 2000.0), longest = size_t(rate / 40.0);
    if (n < 2 * longest + 2)
        return 0.0;
    const size_t window = n - longest - 1;
    std::vector<double> r(longest + 2, 0.0);
    double energy = 0.0;
    for (size_t i = 0; i < window; ++i)
        energy += double(x[from + i]) * double(x[from + i]);
    if (energy <= 0.0)
        return 0.0;
    for (size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
        double sum = 0.0;
        for (size_t i = 0; i < window; ++i)
            sum += double(x[from + i]) * double(x[from + i + lag]);
        r[lag] = sum / energy;
    }
    const double strongest = *std::max_element(r.begin() + long(shortest), r.begin() + long(longest) + 1);
    size_t best = 0;
    for (size_t lag = shortest; lag <= longest && best == 0; ++lag)
        if (r[lag] >= 0.9 * strongest && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            best = lag;
    if (best == 0)
        return 0.0;
    const double coarse = rate / double(best);
    const size_t span = std::min<size_t>(8192, n / 2);
    double peak = coarse, loudest = 0.0;
    for (double f = 0.96 * coarse; f <= 1.04 * coarse; f += 0.25) {
        const double magnitude = std::abs(componentAt(x, from, span, f, rate));
        if (magnitude > loudest) {
            loudest = magnitude;
            peak = f;
        }
    }
    const double fine = frequencyNear(x, from, peak, rate, span);
    return std::fabs(fine - peak) < 1.0 ? fine : peak;
}

TEST(KrevisHostRender, EveryFactoryProgramSoundsDistinctly) {
    EXPECT_GE(kKrevis.factoryPrograms(), 48);
    checkEveryFactoryProgram(kKrevis, [](int, const std::vector<float>&) {});
}

TEST(KrevisHostRender, DefaultProgramPlaysA4At440AndAnswersItsControllers) {
    TempDir folder;
    auto note = [&](std::vector<std::vector<uint8_t>> before, const std::string& name,
                    const std::string& program = "--program 0:0") {
        return renderNoteAfter(kKrevis, folder, before, program, name);
    };
    const size_t from = kKrevis.frameOf(kNoteOnMs + 200), to = kKrevis.frameOf(kNoteOffMs);
    const std::vector<float> plain = note({}, "plain");
    // The extension opens on Init, which the first selection names too.
    EXPECT_EQ(note({}, "default", ""), plain);
    const double level = rmsOf(plain, from, to);
    EXPECT_GT(level, 0.01);
    EXPECT_NEAR(fundamental(plain, from, to, kKrevis.rate), 440.0, 0.5);
    // The bender raises the note by the bend range, two semitones, and lowers it as far.
    EXPECT_NEAR(fundamental(note({{0xE0, 0x7F, 0x7F}}, "up"), from, to, kKrevis.rate),
                440.0 * std::exp2(2.0 / 12.0), 1.0);
    EXPECT_NEAR(fundamental(note({{0xE0, 0x00, 0x00}}, "down"), from, to, kKrevis.rate),
                440.0 * std::exp2(-2.0 / 12.0), 1.0);
    // CC 7 turns the master level down, CC 11 the tone generator's.
    EXPECT_LT(rmsOf(note({{0xB0, 7, 20}}, "quiet"), from, to), 0.3 * level);
    EXPECT_LT(rmsOf(note({{0xB0, 11, 30}}, "soft"), from, to), 0.5 * level);
    // The wheel brings in the modulation generator's vibrato: the pitch moves.
    EXPECT_GT(pitchSwing(note({{0xB0, 1, 127}}, "wheel"), from, to, kKrevis.rate), 3.0);
    // CC 74 closes the filter: less of the upper spectrum.
    const std::vector<float> dark = note({{0xB0, 74, 10}}, "dark");
    EXPECT_LT(rmsOf(dark, from, to), 0.8 * level);
    // The damper holds the note past its note-off, where the plain note dies away.
    const std::vector<float> held = note({{0xB0, 64, 127}}, "held");
    const size_t after = kKrevis.frameOf(kNoteOffMs + 600);
    EXPECT_GT(rmsOf(held, after, after + 4800), 2.0 * rmsOf(plain, after, after + 4800));
    EXPECT_GT(rmsOf(held, after, after + 4800), 0.2 * level);
}

// Every fade, ramp and clock counts frames, so blocks of 64 and 512 frames give the same
// samples: a program with a tempo-synced tremolo, one with the amp slot and one that
// streams its piano.
TEST(KrevisHostRender, BlocksOf64And512FramesRenderTheSameSamples) {
    TempDir folder;
    const std::string midi = folder / "song.mid";
    host::test::writeFile(
        midi, noteThenChord(kNoteOnMs, kNoteOffMs, kChordOnMs, kChordOffMs, kEndMs, {48, 60, 64, 67}));
    for (const std::string program : {"0:0", "1:1", "1:7", "1:14"}) {
        SCOPED_TRACE(program);
        const std::vector<float> small =
            renderLeft(kKrevis, folder, midi, "--block 64 --program " + program, "small.wav");
        const std::vector<float> large =
            renderLeft(kKrevis, folder, midi, "--block 512 --program " + program, "large.wav");
        EXPECT_GT(rmsOf(small, 0, small.size()), 0.001);
        EXPECT_EQ(small, large);
    }
}

class KrevisInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(KREVIS_BUNDLE_DIR);
    }
    void TearDown() override { fnd::RunLoop::main().reset(); }

    TempDir home;
};

// The extension's audio unit in process with the named factory program (bank 1, the factory
// file) loaded and its multisamples in; `krevis` is null when the program is not found.
struct LoadedProgram {
    std::shared_ptr<SorvikAUv3> unit;
    QRNVst* krevis = nullptr;
};

LoadedProgram loadFactoryProgram(const std::string& program) {
    using Synth = KrevisSynth<QRNVst>;
    LoadedProgram loaded;
    loaded.unit = std::make_shared<SorvikAUv3>(
        std::make_shared<const velmar::pelk::ExtensionDescriptor>(krevis_extension::makeDescriptor()));
    if (!loaded.unit->init({}, nullptr))
        return loaded;
    const auto* controller = loaded.unit->getKernel()->getProcessor()->getController();
    for (unsigned long p = 0; p < controller->numPrograms(1); ++p)
        if (controller->getProgramName({p, 1}) == program) {
            loaded.unit->getKernel()->loadProgram({p, 1});
            loaded.krevis =
                &dynamic_cast<Synth&>(*loaded.unit->getKernel()->getProcessor()->getGenerator()).getInstrument();
            loaded.krevis->Engine().WaitForWaves();
            break;
        }
    return loaded;
}

// Both channels of a factory program playing `keys` at `velocity` from 100 ms to 1,100 ms at
// `bpm`, rendered at 48 kHz, `tweak` changing the processor (taking away the feature a check
// looks for) after the first block; the render ends at 1,600 ms and `tail` seconds later.
struct Stereo {
    std::vector<float> left, right;
};

Stereo renderFactoryProgram(const std::string& program, std::initializer_list<uint8_t> keys, uint8_t velocity,
                            double bpm, const std::function<void(QRNVst&)>& tweak = {}, double tail = 0.0) {
    const LoadedProgram loaded = loadFactoryProgram(program);
    EXPECT_NE(loaded.krevis, nullptr) << program;
    if (loaded.krevis == nullptr)
        return {};
    QRNVst& krevis = *loaded.krevis;
    // 1,000 ticks a quarter note: a tick lasts 60 / (1000 bpm) seconds.
    auto ticks = [&](double ms) { return uint32_t(std::lround(ms * bpm / 60.0)); };
    host::test::MidiTrack track;
    track.tempo(0, uint32_t(std::lround(60e6 / bpm)));
    bool first = true;
    for (uint8_t key : keys) {
        track.event(first ? ticks(100) : 0, {0x90, key, velocity});
        first = false;
    }
    first = true;
    for (uint8_t key : keys) {
        track.event(first ? ticks(1000) : 0, {0x80, key, 0});
        first = false;
    }
    track.end(ticks(500));
    std::string error;
    const auto midi = host::MidiFile::parse(host::test::midiFile(0, 1000, {track}), error);
    EXPECT_TRUE(midi) << error;
    host::Renderer renderer(loaded.unit);
    EXPECT_TRUE(renderer.allocate(48000, 256, error)) << error;
    Stereo out;
    EXPECT_TRUE(renderer.render(
        *midi, {}, tail,
        [&](std::span<const float* const> channels, uint32_t frames) {
            // After the first block, where the host's program selection has been applied
            // and before the notes.
            if (out.left.empty() && tweak)
                tweak(krevis);
            out.left.insert(out.left.end(), channels[0], channels[0] + frames);
            out.right.insert(out.right.end(), channels[1], channels[1] + frames);
            return true;
        },
        {}, error))
        << error;
    return out;
}

// How far b departs from a over the held notes: the level of their difference against a's.
double departure(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t from = kKrevis.frameOf(150), to = std::min({a.size(), b.size(), kKrevis.frameOf(1100)});
    std::vector<float> difference(to, 0.0f);
    for (size_t i = from; i < to; ++i)
        difference[i] = b[i] - a[i];
    const double level = rmsOf(a, from, to);
    return level > 0.0 ? rmsOf(difference, from, to) / level : 0.0;
}

// The mean frequency of x over the held notes (from the level of its slope), which rises
// with brightness.
double brightness(const std::vector<float>& x) {
    const size_t from = kKrevis.frameOf(150), to = std::min(x.size(), kKrevis.frameOf(1100));
    double level = 0.0, slope = 0.0;
    for (size_t i = from + 1; i < to; ++i) {
        level += double(x[i]) * double(x[i]);
        slope += double(x[i] - x[i - 1]) * double(x[i] - x[i - 1]);
    }
    return level > 0.0 ? std::sqrt(slope / level) * kKrevis.rate / (2.0 * std::numbers::pi) : 0.0;
}

void switchOff(QRNVst& krevis, int slot) {
    krevis.setParameter(QRNVst::kFxFirst + QRNVst::kFxSlotParameters * slot + 1, 0.0f);
}

// The programs that name the amp slot play through it: switched off, the sound and its
// spectrum change; switching off the electric-piano and organ effects of slot 1 changes the
// sound too.
TEST_F(KrevisInProcess, FactoryProgramsPlayThroughTheAmpAndTheirPanelEffects) {
    const struct {
        const char* program;
        int slot;
    } cases[] = {{"EP Wah Funk", 2},     {"EP Cabinet Amp", 2}, {"Reed Drive", 2}, {"Organ Full Rock", 2},
                 {"Finger Bass", 2},     {"EP Tine Classic", 0}, {"EP Cabinet Amp", 0}, {"Organ Jazz", 0},
                 {"Organ Full Rock", 0}, {"Organ Gospel", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " slot " + std::to_string(c.slot + 1));
        const uint8_t low = c.program == std::string("Finger Bass") ? 36 : 48;
        const Stereo on = renderFactoryProgram(c.program, {low, 60, 64, 67}, 100, 120.0);
        const Stereo off =
            renderFactoryProgram(c.program, {low, 60, 64, 67}, 100, 120.0, [&](QRNVst& k) { switchOff(k, c.slot); });
        ASSERT_GT(rmsOf(on.left, kKrevis.frameOf(150), kKrevis.frameOf(1100)), 0.003);
        EXPECT_GT(departure(off.left, on.left), 0.3);
        // The amp's tone stack and cabinet colour the sound; the organ's rotary speaker moves it.
        if (c.slot == 2) {
            EXPECT_GT(std::fabs(std::log(brightness(on.left) / brightness(off.left))), std::log(1.05))
                << brightness(on.left) << " Hz against " << brightness(off.left) << " Hz";
        }
    }
}

// Programs whose effects ring out (phasers, choruses, delays, reverbs) or whose amp and organ
// stages leave an offset: no offset while they play, and their tails end in exact zeros.
TEST_F(KrevisInProcess, NoOffsetWhilePlayingAndTailsEndInExactZeros) {
    for (const char* program :
         {"EP Phaser", "EP Chorus", "Grand Piano", "Tape Echo Keys", "Preset Organ", "Brass Stack"}) {
        SCOPED_TRACE(program);
        const Stereo out = renderFactoryProgram(program, {48, 60, 64, 67}, 100, 120.0, {}, 6.0);
        ASSERT_GT(rmsOf(out.left, kKrevis.frameOf(150), kKrevis.frameOf(1100)), 0.003);
        for (const std::vector<float>* channel : {&out.left, &out.right}) {
            double sum = 0.0;
            for (size_t i = 0; i < kKrevis.frameOf(1100); ++i)
                sum += (*channel)[i];
            EXPECT_LT(std::fabs(sum / double(kKrevis.frameOf(1100))), 0.002);
            ASSERT_GT(channel->size(), kKrevis.frameOf(6600));
            EXPECT_TRUE(std::all_of(channel->end() - kKrevis.frameOf(500), channel->end(),
                                    [](float s) { return s == 0.0f; }));
        }
    }
}

// The velocity-layered pianos grow louder and brighter from velocity 40 to 120.
TEST_F(KrevisInProcess, VelocityLayersRiseInLevelAndBrightness) {
    for (const char* program : {"EP Tine Classic", "Reed Wurly", "EP Phaser", "Stage Tines", "Vel Piano/EP"}) {
        SCOPED_TRACE(program);
        const Stereo soft = renderFactoryProgram(program, {60}, 40, 120.0);
        const Stereo hard = renderFactoryProgram(program, {60}, 120, 120.0);
        const size_t from = kKrevis.frameOf(150), to = kKrevis.frameOf(1100);
        EXPECT_GT(rmsOf(hard.left, from, to), 1.5 * rmsOf(soft.left, from, to));
        EXPECT_GT(brightness(hard.left), 1.15 * brightness(soft.left));
    }
}

// The layers of two timbres sound both: without the second, the sound changes (by -26 dB or
// more in the first second, where the pads and strings are still rising).
TEST_F(KrevisInProcess, LayeredProgramsSoundBothTimbres) {
    for (const char* program : {"Piano & Strings", "EP & Pad", "EP & Strings", "Organ & Choir", "Bell & Pad Oct"}) {
        SCOPED_TRACE(program);
        const Stereo both = renderFactoryProgram(program, {48, 60, 64, 67}, 100, 120.0);
        // The second timbre's four multisamples off ("NoteOn Control" KeyOn sounds it whatever
        // its "Sound Enable").
        const Stereo first = renderFactoryProgram(program, {48, 60, 64, 67}, 100, 120.0, [](QRNVst& k) {
            for (int layer = 0; layer < 4; ++layer)
                k.setParameter(velmar::sorvik::plugin::krevis::kTimbreParamCount +
                                   velmar::sorvik::plugin::krevis::WaveSelectIndex(layer),
                               0.0f);
        });
        EXPECT_GT(departure(first.left, both.left), 0.05);
    }
}

// The number of times the level of x swings through its mean over the held note, in 10 ms
// steps: twice the modulation's cycles.
int swings(const std::vector<float>& x) {
    std::vector<double> envelope;
    for (size_t at = kKrevis.frameOf(300); at + 480 <= kKrevis.frameOf(1100); at += 480)
        envelope.push_back(rmsOf(x, at, at + 480));
    double mean = 0.0;
    for (double e : envelope)
        mean += e / double(envelope.size());
    int crossings = 0;
    for (size_t i = 1; i < envelope.size(); ++i)
        crossings += (envelope[i - 1] < mean) != (envelope[i] < mean);
    return crossings;
}

// The tremolos and the auto pan swing the level; the auto pan's pans, in time, follow the
// host's tempo (faster at 140 bpm than at 90), the tremolos keep their own rate.
TEST_F(KrevisInProcess, TremolosAndPanSwingAndThePansFollowTheHostTempo) {
    const struct {
        const char* program;
        bool inTime;
    } cases[] = {
        {"EP Tine Tremolo", false}, {"Reed Tremolo", false}, {"Vibes Tremolo", false}, {"EP Auto Pan", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // A pan moves the level of each side as a tremolo moves both.
        auto measure = [&](double bpm) {
            return swings(renderFactoryProgram(c.program, {60}, 100, bpm).left);
        };
        const int slow = measure(90.0), fast = measure(140.0);
        EXPECT_GE(slow, 2);
        if (c.inTime)
            EXPECT_GT(fast, slow);
        else
            EXPECT_NEAR(fast, slow, 1);
    }
}

// Files 0-8 ship in the bundle and are found there by the search; the sibling app's banks
// 9-25 are not shipped and are found nowhere here.
TEST_F(KrevisInProcess, AllNineShippedSampleCollectionsAreFoundInTheBundle) {
    namespace pcm = velmar::pellux::PCM;
    const std::filesystem::path resources = std::filesystem::path(KREVIS_BUNDLE_DIR) / "Resources";
    for (int bank = 0; bank < pcm::kBankCount; ++bank) {
        SCOPED_TRACE(bank);
        const std::vector<std::string> files = pcm::bankFileNames(bank);
        ASSERT_EQ(files.size(), 3u);
        for (const std::string& file : files) {
            const std::string found = pcm::resolvePCMPath(bank, file);
            if (bank <= pcm::kOwnFactoryBank) {
                EXPECT_EQ(std::filesystem::path(found), resources / file);
                EXPECT_GT(std::filesystem::file_size(resources / file), 0u);
            } else {
                EXPECT_EQ(found, "");
            }
        }
    }
}

// The processor's sample library is the keyboard's own: empty, and an import reads the raw
// twelve-byte records of a multisample list, each named by its eight name bytes as stored.
TEST_F(KrevisInProcess, TheProcessorCarriesTheKeyboardsOwnSampleLibrary) {
    auto generator = krevis_extension::makeDescriptor().createGenerator();
    ASSERT_NE(generator, nullptr);
    velmar::pelk::SampleLibrary* library = generator->getSampleLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->numberOfSamples(), 0);
    EXPECT_EQ(library->numberOfSampleCategories(), 1);
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = home.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    EXPECT_TRUE(library->import(write("short", std::string("TINE\0\0\0\0abcd", 12) + std::string(11, 'x'))));
    ASSERT_EQ(library->numberOfSamples(), 1);
    EXPECT_EQ(library->getSampleName(0), std::string("TINE\0\0\0\0", 8));
    EXPECT_EQ(library->getSampleCategory(0), 0);
    EXPECT_TRUE(library->import(write("eleven", std::string(11, 'y'))));
    EXPECT_EQ(library->numberOfSamples(), 1);
    EXPECT_FALSE(library->import(home.path() + "/missing"));
    EXPECT_EQ(library->numberOfSamples(), 1);
}

// The piano's multisample is longer than the storage keeps resident, so it streams; a held
// chord of it at velocity 100, with the host's 64-frame blocks paced to the clock, reads
// every sample in time and keeps sounding.
TEST_F(KrevisInProcess, HeldChordOfTheStreamedPianoAt48kHzIn64FrameBlocksNeverUnderruns) {
    const LoadedProgram loaded = loadFactoryProgram("Grand Piano");
    ASSERT_NE(loaded.krevis, nullptr);
    QRNVst& krevis = *loaded.krevis;
    const std::shared_ptr<SorvikAUv3>& unit = loaded.unit;

    constexpr uint32_t kHoldMs = 3000;
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    for (uint8_t key : {48, 55, 60, 64, 67, 72})
        track.event(key == 48 ? 100 : 0, {0x90, key, 100});
    for (uint8_t key : {48, 55, 60, 64, 67, 72})
        track.event(key == 48 ? kHoldMs : 0, {0x80, key, 0});
    track.end(200);
    std::string error;
    const auto midi = host::MidiFile::parse(host::test::midiFile(0, 1000, {track}), error);
    ASSERT_TRUE(midi) << error;

    host::Renderer renderer(unit);
    ASSERT_TRUE(renderer.allocate(48000, 64, error)) << error;
    // A real-time host leaves the streamer the rest of each block's period.
    unit->setRenderingOffline(false);
    std::vector<float> left;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(renderer.render(
        *midi, {}, 0.0,
        [&](std::span<const float* const> channels, uint32_t frames) {
            left.insert(left.end(), channels[0], channels[0] + frames);
            std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(left.size()) * 1000000 / 48000));
            return true;
        },
        {}, error))
        << error;

    auto& storage = krevis.Engine().Storage();
    bool streamed = false;
    for (int32_t slot = 0; slot < storage.slotCount(); ++slot)
        streamed = streamed || storage.slotState(slot) == velmar::pellux::PCM::PCMStorage::kStreamed;
    EXPECT_TRUE(streamed);
    EXPECT_EQ(storage.engine().underruns(), 0u);
    EXPECT_EQ(storage.engine().droppedRequests(), 0u);
    // The chord decays smoothly: no 10 ms stretch of the hold falls far below the one before.
    const size_t hold = kKrevis.frameOf(kHoldMs);
    ASSERT_GT(left.size(), kKrevis.frameOf(100) + hold);
    double previous = rmsOf(left, kKrevis.frameOf(150), kKrevis.frameOf(160));
    EXPECT_GT(previous, 0.01);
    for (size_t at = kKrevis.frameOf(160); at + 480 < kKrevis.frameOf(100) + hold; at += 480) {
        const double now = rmsOf(left, at, at + 480);
        EXPECT_GT(now, 0.5 * previous) << "at frame " << at;
        previous = now;
    }
}

} // namespace
