#pragma once

// The workstation's PCM tone generator: sixteen voices playing 16-bit multisamples and
// drum samples. Built so far: the sample data shared by every instance (read once at
// set-up, never on the render thread), the rate tables and the pointers to the host's
// sounding performance. Voices, events and the renderer come next.

#include <cstdint>
#include <mutex>
#include <vector>

#include "app/Q9Records.h"

namespace velmar::q9app {

class CQ9TG {
public:
    static constexpr int kSemitones = 177;
    static constexpr int kFine = 128;
    static constexpr int kFilterSteps = 8192;
    static constexpr float kPoleFloor = 0.171574f;
    // The interpolator reads this many words past a position.
    static constexpr int kInterpolatorReach = 7;

    CQ9TG();
    ~CQ9TG();
    CQ9TG(const CQ9TG&) = delete;
    CQ9TG& operator=(const CQ9TG&) = delete;

    // Loads and descrambles the shared data when it is empty; 0 when it was already there.
    static int LoadPcmData();
    static const std::vector<uint8_t>& GetPcmData() noexcept { return sPcmData; }
    // Words of sample data (16-bit), the bound every sample address is checked against.
    static size_t GetPcmWords() noexcept { return sPcmData.size() / 2; }
    // True when a sample with these addresses can be played without reading outside the data.
    static bool IsSampleInside(int64_t start, int64_t loopStart, int64_t end) noexcept;

    void SetSampleRate(float rate);
    void SetDataPtr(COMBI_EX* data, tagQ9GlobalParam* global) noexcept {
        m_pCombiEx = data;
        m_pGlobal = global;
    }
    void Setup();
    void Resume();
    void Suspend();
    static int DetermineMaxVoicesByDevice() noexcept { return 16; }

    const double* GetSemitoneTable() const noexcept { return m_adSemitone; }
    const double* GetFineTable() const noexcept { return m_adFine; }
    const float* GetPoleTableA() const noexcept { return m_pfPoleA.data(); }
    const float* GetAllpassTableB() const noexcept { return m_pfAllpassB.data(); }
    const float* GetPoleTableC() const noexcept { return m_pfPoleC.data(); }
    uint16_t GetRandomScaleRegister() const noexcept { return m_wRandomScale; }
    COMBI_EX* GetDataPtr() const noexcept { return m_pCombiEx; }

    static int sInstNum;

private:
    static std::vector<uint8_t> sPcmData;
    static std::recursive_mutex sMutex;

    double m_adSemitone[kSemitones] = {};
    double m_adFine[kFine] = {};
    std::vector<float> m_pfPoleA;
    std::vector<float> m_pfAllpassB;
    std::vector<float> m_pfPoleC;
    COMBI_EX* m_pCombiEx = nullptr;
    tagQ9GlobalParam* m_pGlobal = nullptr;
    uint16_t m_wRandomScale = 0x594F;
    int m_iActivityCountdown = 3125;
    uint32_t m_uActivity = 0;
};

} // namespace velmar::q9app
