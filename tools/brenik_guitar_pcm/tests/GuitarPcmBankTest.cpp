// The generated GuitarPCM bank read back through the engine's bank reader: its records,
// loops and levels, the pitch of every tone zone and of note 69 (through the reader and
// through the tone generator), the names the editor shows, and the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "BrenikTGFixtures.h"
#include "GuitarPcmBank.h"
#include "host/BrenikHost.h"
#include "pcm/FeldaneSampleBankReader.h"

namespace {

using brenik_guitar_pcm::BankWave;
using brenik_guitar_pcm::BankZone;
using brenik_guitar_pcm::Kind;
using Clarent::FeldaneSampleBankReader;

const std::string kFolder = BRENIK_GUITAR_PCM_DIR;

// The plan the bank was made from (synthesized once per test process).
const brenik_guitar_pcm::GuitarPcmBank& plan() {
    static const brenik_guitar_pcm::GuitarPcmBank bank = brenik_guitar_pcm::BuildGuitarPcmBank();
    return bank;
}

struct ReadBank {
    FeldaneSampleBankReader reader;
    ReadBank() { EXPECT_TRUE(reader.ReadBank(kFolder)) << kFolder; }
    std::vector<double> samples(int block) const {
        FeldaneSampleBankReader::SampleVector raw;
        EXPECT_TRUE(reader.LoadPCMBlockWave(block, raw)) << block;
        std::vector<double> out(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) out[i] = double(raw[i]) / 2147483648.0;
        return out;
    }
};

double keyHz(double key) {
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

// The fundamental of x over [from, from + frames) by normalised autocorrelation, searched
// from half to a little over twice the expected period: the first stretch of positive
// correlation whose peak comes within 10 % of the best one, refined by a parabola. A looped sample reads on through
// its loop, as a voice does.
double MeasureFundamental(const std::vector<double>& x, size_t from, size_t frames, double expectedHz, double rate,
                          size_t loopStart = 0, size_t loopEnd = 0) {
    auto at = [&](size_t i) {
        if (loopEnd > loopStart && i >= loopEnd) i = loopStart + (i - loopStart) % (loopEnd - loopStart);
        return i < x.size() ? x[i] : 0.0;
    };
    const double period = rate / expectedHz;
    const auto low = size_t(std::max(2.0, period * 0.45)), high = size_t(period * 2.2) + 2;
    const size_t window = std::max<size_t>(frames, size_t(3 * period));
    std::vector<double> r(high + 2, 0.0);
    for (size_t lag = low; lag <= high + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = from; i < from + window; ++i) {
            const double a = at(i), b = at(i + lag);
            xy += a * b, xx += a * a, yy += b * b;
        }
        r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0;
    for (size_t lag = low + 1; lag <= high; ++lag) best = std::max(best, r[lag]);
    // Each stretch of positive correlation has one key peak (its highest): ripples of a
    // bright tone inside a stretch are not periods.
    for (size_t lag = low + 1; lag <= high; ++lag) {
        if (r[lag] <= 0) continue;
        size_t peak = lag;
        for (; lag <= high && r[lag] > 0; ++lag)
            if (r[lag] > r[peak]) peak = lag;
        if (r[peak] < 0.9 * best) continue;
        const double a = r[peak - 1], b = r[peak], c = r[peak + 1];
        const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0.0;
        return rate / (double(peak) + shift);
    }
    return 0.0;
}

// The zone a key plays: the first whose top key is at or above it.
const BankZone* zoneFor(const BankWave& wave, int key) {
    for (const BankZone& z : wave.zones)
        if (z.top >= key) return &z;
    return nullptr;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(GuitarPcmBank, ReadsBackWithItsWavesZonesAndLoops) {
    ReadBank bank;
    const FeldaneSampleBankReader& r = bank.reader;
    const std::vector<std::string> names = brenik_guitar_pcm::GuitarPcmWaveNames();
    ASSERT_EQ(r.multisampleCount(), names.size());
    EXPECT_GE(names.size(), 32u);
    EXPECT_EQ(r.sampleCount(), r.blockCount());
    std::set<int> files;
    uint32_t zones = 0;
    for (size_t m = 0; m < names.size(); ++m) {
        const auto& ms = *r.multisample(m);
        SCOPED_TRACE(names[m]);
        EXPECT_EQ(ms.Name(), names[m]);
        EXPECT_LE(names[m].size(), 24u);
        EXPECT_EQ(ms.FirstZone(), zones);
        ASSERT_GE(ms.ZoneCount(), 1);
        zones += ms.ZoneCount();
        // Zones rise through the keyboard and the last reaches its top.
        int previousTop = -1;
        for (int z = 0; z < ms.ZoneCount(); ++z) {
            const auto& zone = *r.zone(ms.FirstZone() + size_t(z));
            EXPECT_EQ(zone.FineTune(), 0);
            // Each zone plays its own root: the root lies inside the keys it covers.
            EXPECT_GT(zone.RootKey(), previousTop);
            EXPECT_LE(zone.RootKey(), zone.TopKey());
            previousTop = zone.TopKey();

            const int index = zone.SampleIndex();
            const auto& s = *r.sample(size_t(index));
            const auto& block = *r.block(size_t(index));
            files.insert(block.FileNumber());
            EXPECT_EQ(s.SampleRate(), 48000u);
            EXPECT_EQ(s.Tuning(), 0.0f);
            EXPECT_EQ(block.Format(), Clarent::feldane::kFormat16);
            const std::vector<double> x = bank.samples(index);
            ASSERT_EQ(x.size(), block.SampleCount());
            for (int k = 0; k < 8; ++k) EXPECT_LT(s.StartOffset(k), s.PlayEnd());
            if (s.Loops()) {
                // The loop lies inside the sample, with the guard frame after it that the
                // interpolation reads across the loop end.
                ASSERT_LT(s.PlayLoopStart(), s.PlayEnd());
                ASSERT_EQ(s.PlayEnd() + 1, x.size());
                EXPECT_EQ(x[s.PlayEnd()], x[s.PlayLoopStart()]);
                // No click where the loop turns: the step across it is no larger than the
                // steps inside the loop.
                double largest = 0;
                for (uint32_t i = s.PlayLoopStart(); i + 1 < s.PlayEnd(); ++i)
                    largest = std::max(largest, std::fabs(x[i + 1] - x[i]));
                EXPECT_LE(std::fabs(x[s.PlayLoopStart()] - x[s.PlayEnd() - 1]), largest * 1.05 + 1e-4)
                    << "zone " << z;
            } else {
                EXPECT_EQ(s.PlayEnd(), x.size());
            }
        }
        EXPECT_EQ(previousTop, 127);
    }
    EXPECT_EQ(r.zoneCount(), zones);
    EXPECT_EQ(files, (std::set<int>{0, 1}));
    // The first sixteen waves (what the factory performances pick among) sustain.
    for (size_t m = 0; m < 16; ++m) {
        const auto& ms = *r.multisample(m);
        for (int z = 0; z < ms.ZoneCount(); ++z)
            EXPECT_TRUE(r.sample(r.zone(ms.FirstZone() + size_t(z))->SampleIndex())->Loops()) << names[m];
    }
}

TEST(GuitarPcmBank, LevelsAreFiniteUnclippedAndAudible) {
    ASSERT_TRUE(plan().finite);
    ReadBank bank;
    for (uint32_t b = 0; b < bank.reader.blockCount(); ++b) {
        const std::vector<double> x = bank.samples(int(b));
        double peak = 0, sum = 0;
        for (double v : x) peak = std::max(peak, std::fabs(v)), sum += v * v;
        EXPECT_LT(peak, 0.9) << b;  // below full scale: nothing clipped
        EXPECT_GT(peak, 0.85) << b; // every zone normalised
        EXPECT_GT(std::sqrt(sum / double(x.size())), 0.01) << b;
    }
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) bytes += entry.file_size();
    EXPECT_GT(bytes, 1'000'000u);
    EXPECT_LT(bytes, 8'000'000u);
}

TEST(GuitarPcmBank, EveryToneZoneAndNote69AreInTune) {
    ReadBank bank;
    const auto& waves = plan().waves;
    for (size_t m = 0; m < waves.size(); ++m) {
        const BankWave& wave = waves[m];
        SCOPED_TRACE(wave.name);
        if (wave.kind != Kind::Tone) continue;
        for (const BankZone& z : wave.zones) {
            const std::vector<double> x = bank.samples(z.sample);
            const auto& s = *bank.reader.sample(size_t(z.sample));
            const size_t loopStart = s.Loops() ? s.PlayLoopStart() : 0, loopEnd = s.Loops() ? s.PlayEnd() : 0;
            const double hz = MeasureFundamental(x, z.steadyFrom, z.steadyFrames, keyHz(z.root), 48000.0, loopStart, loopEnd);
            EXPECT_NEAR(hz / keyHz(z.root), 1.0, 0.01) << "root " << z.root << ": " << hz << " Hz";
        }
        // Key 69 through its zone: root key and fine tune as the voices apply them.
        const BankZone* zone = zoneFor(wave, 69);
        ASSERT_NE(zone, nullptr);
        const std::vector<double> x = bank.samples(zone->sample);
        const auto& s = *bank.reader.sample(size_t(zone->sample));
        const size_t first = bank.reader.multisample(m)->FirstZone();
        const auto& record = *bank.reader.zone(first + size_t(zone - wave.zones.data()));
        EXPECT_FALSE(record.FixedPitch());
        const double played = MeasureFundamental(x, zone->steadyFrom, zone->steadyFrames, keyHz(record.RootKey()), 48000.0,
                                                 s.Loops() ? s.PlayLoopStart() : 0, s.Loops() ? s.PlayEnd() : 0) *
                              std::pow(2.0, (69 - record.RootKey()) / 12.0 + record.FineTune() / 1200.0 + s.Tuning() / 12.0);
        EXPECT_NEAR(played, 440.0, 4.4);
    }
}

TEST(GuitarPcmBank, FixedWavesHaveOneFixedPitchZone) {
    ReadBank bank;
    const auto& waves = plan().waves;
    int fixed = 0;
    for (size_t m = 0; m < waves.size(); ++m) {
        const auto& ms = *bank.reader.multisample(m);
        for (int z = 0; z < ms.ZoneCount(); ++z)
            EXPECT_EQ(bank.reader.zone(ms.FirstZone() + size_t(z))->FixedPitch(), waves[m].kind == Kind::Fixed)
                << waves[m].name;
        if (waves[m].kind == Kind::Fixed) {
            ++fixed;
            EXPECT_EQ(ms.ZoneCount(), 1) << waves[m].name;
        }
    }
    EXPECT_GE(fixed, 3);
}

// Through the tone generator: each sustained tone wave held at note 69 sounds at 440 Hz.
TEST(GuitarPcmBank, ToneGeneratorPlaysNote69At440Hz) {
    using namespace brenik_tg_fixtures;
    ASSERT_TRUE(BrenikTG::ReadFELDANEPCMBank(kFolder));
    BrenikTG::setBankAvailability(3, true);
    const auto& waves = plan().waves;
    EXPECT_EQ(BrenikTG::GetFELDANEWaveNum(), int(waves.size()) + 32);
    for (size_t m = 0; m < waves.size(); ++m) {
        if (waves[m].kind != Kind::Tone || !waves[m].looped) continue;
        const int wave = 32 + int(m);
        SCOPED_TRACE(waves[m].name);
        RecordingHost host;
        auto perf = MakePerformance(0, {{wave, 500, 0}});
        BrenikTG tg(&host);
        tg.SetDataPtr(perf.get());
        tg.LoadFeldaneMSWaveData(3, wave);
        for (size_t pass = 0; pass <= waves[m].zones.size(); ++pass) BrenikTG::BankReader().RunLoadAndReleasePass();
        tg.MidiEvents(0x90, 69, 100, 0, 0);
        std::vector<float> out;
        Render(tg, 30000, &out);
        const std::vector<double> x(out.begin(), out.end());
        EXPECT_NEAR(MeasureFundamental(x, 22000, 6000, 440.0, host.rate), 440.0, 4.4);
        double peak = 0;
        for (double v : x) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.001);
        tg.DeleteFeldaneWaveData();
    }
}

TEST(GuitarPcmBank, WaveNamesShowDistinctlyInTheEditor) {
    std::set<std::string> shown;
    for (const std::string& name : brenik_guitar_pcm::GuitarPcmWaveNames()) {
        const std::string shortName = BrenikHost::ShortenWaveName(name);
        EXPECT_FALSE(shortName.empty()) << name;
        EXPECT_TRUE(shown.insert(shortName).second) << name << " shows as " << shortName << " like another";
    }
}

TEST(GuitarPcmBank, SameBytesOnEveryRun) {
    const brenik_guitar_pcm::GuitarPcmBank again = brenik_guitar_pcm::BuildGuitarPcmBank();
    EXPECT_EQ(again.writer.metaData(), plan().writer.metaData());
    const auto files = again.writer.sampleFiles();
    EXPECT_EQ(files, plan().writer.sampleFiles());
    // And the files the build wrote hold the same bytes.
    EXPECT_EQ(fileBytes(kFolder + "/BankMetaData.img"), again.writer.metaData());
    for (const auto& [number, bytes] : files)
        EXPECT_EQ(fileBytes(kFolder + "/" + Clarent::feldane::SampleFileName(number)), bytes) << number;
}
