/*
 * Covers the life of a tone generator outside note handling: construction, the sample data all
 * instances share, the tables that depend on the sample rate, and the return of the voice lanes to
 * silence. SetSampleRate rebuilds the tables and ends in Setup, which points the lanes at the
 * shared data, so the constructor loads that data and allocates the lanes first. Resume runs Setup
 * again without rebuilding the tables.
 */
#include "CQ9TG.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/PathResolver.h"
#include "foundation/RegularFile.h"
#include "plugin/ProcessorFeatures.h"
#include "tg/Q9ExKeystream.h"
#include "tg/Q9TGTables.h"

namespace velmar::q9app {

int CQ9TG::sInstNum = 0;
std::vector<uint8_t> CQ9TG::sPcmData;
// Recursive because the constructor holds it while calling LoadPcmData, which locks it again.
std::recursive_mutex CQ9TG::sMutex;

// The lanes come from calloc, so they must go back through free and not delete.
void CQ9TG::BlockDeleter::operator()(VOICE_PARAM* p) const noexcept {
    std::free(p);
}

CQ9TG::CQ9TG()
    : m_pfPoleA(kFilterSteps, 0.0f), m_pfAllpassB(kFilterSteps, 0.0f), m_pfPoleC(kFilterSteps, 0.0f) {
    {
        std::lock_guard<std::recursive_mutex> lock(sMutex);
        ++sInstNum;
        LoadPcmData();
    }
    // The lane blocks: a failed allocation leaves the generator not ready (the host's
    // Initialize fails) instead of a null pointer met later.
    m_pBlocksOwner.reset(static_cast<VOICE_PARAM*>(std::calloc(kLaneBlocks, sizeof(VOICE_PARAM))));
    m_pBlocks = m_pBlocksOwner.get();
    for (int p = 0; p < kParts; ++p)
        m_aiPitchMgCoef[p] = m_aiCutoffMgCoef[p] = m_aiVdaMgCoef[p] = 1;
    SetSampleRate(44100.0f);
    for (int c = 0; c < kChannels; ++c)
        ResetMIDIEvents(c);
    UseAvx2Kernels(true);
}

void CQ9TG::UseAvx2Kernels(bool on) noexcept {
    m_bAvx2Kernels = on && velmar::ostin::core::math::vector_type() == 4;
    // Comes after the AVX2 flag is set because the wider form depends on it: switching AVX2 off
    // switches AVX-512 off too.
    UseAvx512Kernels(on);
}

void CQ9TG::UseAvx512Kernels(bool on) noexcept {
#if defined(__x86_64__)
    m_bAvx512Kernels = on && m_bAvx2Kernels && __builtin_cpu_supports("avx512f") &&
                       __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
                       __builtin_cpu_supports("avx512vl");
#else
    m_bAvx512Kernels = false;
#endif
}

CQ9TG::~CQ9TG() {
    std::lock_guard<std::recursive_mutex> lock(sMutex);
    // Lanes of every instance hold raw pointers into this data, so only the last instance may
    // clear it.
    if (--sInstNum == 0)
        sPcmData.clear();
}

// The result 1 means a load was tried, not that it worked; check whether the data is empty. After
// a failure the next call tries again.
int CQ9TG::LoadPcmData() {
    std::lock_guard<std::recursive_mutex> lock(sMutex);
    if (!sPcmData.empty())
        return 0;
    // Only a regular file is read (a folder, FIFO or device is left alone rather than read or
    // waited on), and only up to what a loop address can reach, so memory stays bounded.
    const std::string path = PathResolver::ResolveSharedPath("q9ex.dat");
    if (auto file = path.empty() ? std::nullopt : fnd::RegularFile::open(path)) {
        if (file->size() > 0 && file->size() <= kMaxPcmBytes) {
            sPcmData.resize(size_t(file->size()));
            // A short read drops everything, so a partly filled buffer is never played.
            if (file->readAt(0, sPcmData.data(), sPcmData.size()) != sPcmData.size())
                sPcmData.clear();
        }
    }
    if (!sPcmData.empty())
        Q9ExApplyKeystream(sPcmData.data(), sPcmData.size());
    return 1;
}

bool CQ9TG::IsSampleInside(int64_t start, int64_t loopStart, int64_t end) noexcept {
    const int64_t words = int64_t(GetPcmWords());
    // With 100 words the highest address accepted is 92, since 92 + 7 is the last word, 99. With
    // no data every address is refused.
    auto inside = [&](int64_t a) { return a >= 0 && a + kInterpolatorReach < words; };
    return inside(start) && inside(loopStart) && inside(end);
}

void CQ9TG::SetSampleRate(float rate) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0.0f))
        return;
    m_fRate = rate;
    const double ratio = 31250.0 / double(rate);
    // Entry 140 is the ratio itself and 12 entries make an octave: at 31250 Hz entry 140 is 1,
    // entry 152 is 2 and entry 128 is 0.5.
    for (int n = 0; n < 176; ++n)
        m_adSemitone[n] = std::pow(2.0, double(n - 140) / 12.0) * ratio;
    m_adSemitone[176] = 250000.0 / double(rate);
    // 1536 is 12 times 128, so the 128 fine steps divide one semitone and stop just short of the
    // next.
    for (int k = 0; k < kFine; ++k)
        m_adFine[k] = std::pow(2.0, double(k) / 1536.0);

    const double pi = std::acos(-1.0);
    auto pole = [&](int i) {
        // Index 4416 stands for 440 Hz and 768 steps make an octave, so 5184 gives 880 Hz. The
        // frequency is a fraction of the sample rate, held at one half.
        double f = 440.0 * std::pow(2.0, double(i - 4416) / 768.0) / double(rate);
        if (f > 0.5)
            f = 0.5;
        const double w = 2.0 * pi * f;
        const double d = 4.0 - 2.0 * std::cos(w);
        // The smaller root of p * p - d * p + 1 = 0, the pole of a one-pole low-pass that passes
        // half the power at w. At f = 0.5, d is 6 and p about 0.17157, which is where the floor
        // lies.
        const double p = (d - std::sqrt(d * d - 4.0)) / 2.0;
        return p > kPoleFloor ? p : double(kPoleFloor);
    };
    for (int i = 0; i < kFilterSteps; ++i) {
        const double p = pole(i);
        m_pfPoleA[size_t(i)] = float(p);
        double f = 440.0 * std::pow(2.0, double(i - 4416) / 768.0) / double(rate);
        if (f > 0.5)
            f = 0.5;
        const double w = 2.0 * pi * f;
        double c[5], s[5];
        for (int k = 1; k <= 4; ++k) {
            c[k] = std::cos(k * w);
            s[k] = std::sin(k * w);
        }
        const double h = std::pow(1.0 - p, 4.0);
        const double re = 1.0 - 4.0 * p * c[1] + 6.0 * p * p * c[2] - 4.0 * p * p * p * c[3] + p * p * p * p * c[4];
        const double im = 4.0 * p * s[1] - 6.0 * p * p * s[2] + 4.0 * p * p * p * s[3] - p * p * p * p * s[4];
        // Phase at w of four equal poles in a row plus one sample of delay; re and im are the
        // parts of the fourth power of the one-pole denominator.
        const double phi = std::atan2(-h * (re * s[1] + c[1] * im), h * (re * c[1] - s[1] * im));
        const double r = std::tan(phi + pi / 2.0) * s[1];
        const double denominator = -2.0 * (r - c[1]);
        const double b = denominator != 0.0 ? (2.0 - std::sqrt(4.0 * (r - c[1]) * (r + c[1]) + 4.0)) / denominator : 0.0;
        m_pfAllpassB[size_t(i)] = std::isfinite(b) ? float(b) : 0.0f;
    }
    for (int i = 0; i <= 7191; ++i)
        m_pfPoleC[size_t(i)] = float(pole(i));
    // Past 7191 the table runs on in a straight line with the mean slope of the last 100 steps;
    // 7191 + 1000 is 8191, the last entry.
    const float step = (m_pfPoleC[7191] - m_pfPoleC[7091]) / 100.0f;
    for (int k = 0; k <= 1000 && 7191 + k < kFilterSteps; ++k)
        m_pfPoleC[size_t(7191 + k)] = m_pfPoleC[7191] + float(k) * step;
    // Entries up to 7191 equal table A and stay unchanged; above that the gap to table A grows by
    // 0.4 of itself.
    for (int i = 0; i < kFilterSteps; ++i)
        m_pfPoleC[size_t(i)] = m_pfPoleC[size_t(i)] + 0.4f * (m_pfPoleC[size_t(i)] - m_pfPoleA[size_t(i)]);
    // A rate change therefore also ends every sounding voice.
    ResetVoiceList();
    ResetVoiceDelayList();
    Setup();
}

void CQ9TG::Setup() {
    m_wRandomScale = 0x594F;
    m_uActivity = 0;
    m_iActivityCountdown = 3125;
    if (!m_pBlocks)
        return;
    // Zeroing clears the active masks, which silences every lane; the loop then gives each lane
    // valid kernel and bus pointers again.
    std::memset(static_cast<void*>(m_pBlocks), 0, sizeof(VOICE_PARAM) * kLaneBlocks);
    const int16_t* base = sPcmData.empty() ? nullptr : reinterpret_cast<const int16_t*>(sPcmData.data());
    for (int blk = 0; blk < kLaneBlocks; ++blk) {
        VOICE_PARAM& b = m_pBlocks[blk];
        for (int l = 0; l < 4; ++l) {
            b.base[l] = base;
            b.kernel[l] = &Q9TGTables::Get().fir[0][0][0];
            b.busL[l] = &m_afBus[0][0][0];
            b.busR[l] = &m_afBus[0][0][1];
            b.endFlag[l] = -1;
        }
    }
    for (VoiceControl& vc : m_aVoice) {
        vc = VoiceControl{};
        vc.panX = 0.0f; // pan position 0.5 of the full range
    }
}

void CQ9TG::Resume() {
    // Setup leaves channel state and the voice lists alone, so controllers and notes are dealt
    // with here before the lanes are wiped.
    for (int c = 0; c < kChannels; ++c) {
        ResetAllControllers(c);
        AllSoundOff(c);
    }
    Setup();
}

void CQ9TG::Suspend() {
    for (int c = 0; c < kChannels; ++c)
        ResetAllControllers(c);
}

} // namespace velmar::q9app
