#pragma once

// The Obelin filter swept by an ADSR envelope and a tempo-synced LFO. The
// envelope, the LFO and the coefficients advance once per 64 samples; the
// filter runs per sample. The mono type filters the sum, writes both channels
// and then runs its own drive over the block; the stereo type filters each
// channel and has no drive.

#include "effects32/Q53710FxDrive.h"
#include "effects32/Q53710FxEffector.h"
#include "effects32/Q53710FxObelinCore.h"
#include "effects32/Q53710FxParameterStore.h"

#include <array>
#include <atomic>
#include <memory>

namespace velmar::VstXEffect {

// The envelope's rates and levels as the control step sets them.
class Eg {
public:
    static const std::array<int16_t, 16> m_egCoefTable;
    static const std::array<int16_t, 16> m_egDownCoefTable;

    virtual ~Eg() = default;

    int32_t attackRate = 32767;
    int32_t sustainLevel = 2;
    uint16_t attackIndex = 0;
    uint16_t decayIndex = 0;
    uint16_t sustainIndex = 0;
    uint16_t releaseIndex = 0;
};

class Q53710FxObelinFilterEgLfoBase : public Q53710FxEffector {
public:
    enum EgState : int32_t {
        kAttack = 0,
        kDecay = 1,
        kSustain = 2,
        kRelease = 3,
    };
    // Trigger types beyond the base's 0 and 1.
    static constexpr int32_t kTrigerStart = 2;
    static constexpr int32_t kTrigerRestart = 3;
    static constexpr int32_t kTrigerRelease = 4;
    static constexpr int32_t kControlInterval = 64;

    int32_t getNumParameter() override;
    int32_t getParameter(int32_t id) override;
    // Type, LFO Type, LFO FREQ and RetriggerMode as texts (empty outside their tables).
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;

    void Process(int16_t** io, uint32_t frames) noexcept override;
    // Values clamped to the table's ranges.
    int32_t SetParameter(int32_t id, int32_t value) override;
    // Tempo in BPM x 10, kept within 20..400 BPM.
    void SetTempo(int32_t tempo) override;
    void UpdateTimeConstants(bool immediate) override;
    // 1 restarts the LFO, 2 restarts the envelope when the retrigger mode allows,
    // 3 releases and restarts it, 4 releases it.
    void Triger(ETrigerType type) override;
    bool needRetrigger() override;
    // Zeroes the filter states; envelope, LFO and ramps keep running.
    void Reset() override;
    uint64_t getMemorySize() override;

    int32_t getEgLevel() const noexcept { return egLevel_; }
    EgState getEgState() const noexcept { return egState_; }
    int32_t getLfoIncrement() const noexcept { return static_cast<int32_t>(lfoIncrement_); }
    int32_t getLfoValue() const noexcept { return lfoValue_; }
    int32_t getCutoff() const noexcept { return cutoff_; }
    const Q53710FxObelinCore& getCore() const noexcept { return core_; }
    // Interpolated cutoff table value of a modulated cutoff (Cutoff steps x 32768).
    static int32_t modulatedCutoff(int64_t m) noexcept;

protected:
    explicit Q53710FxObelinFilterEgLfoBase(bool stereo);

    std::unique_ptr<Q53710FxDrive> drive_;

private:
    void controlStep_() noexcept;

    bool stereo_;
    Q53710FxParameterStore<14> parameters_{};
    std::array<int32_t, 14> control_{};
    std::atomic<int32_t> tempo_ = 1200;
    Eg eg_;
    int32_t egLevel_ = 0;
    int32_t decayCoefficient_ = 11606;
    int32_t releaseCoefficient_ = 11606;
    EgState egState_ = kAttack;
    int32_t retriggerMode_ = 0;
    int32_t outputMode_ = 0;
    uint32_t lfoIncrement_ = 0;
    uint32_t lfoPhase_ = 0x7FFFFFFF;
    int32_t lfoValue_ = 0;
    bool lfoRestart_ = true;
    int32_t counter_ = 0;
    int32_t inputGain_ = 0;
    int32_t cutoff_ = 0;
    Q53710FxObelinCore core_;
    std::array<Q53710FxObelinCore::Channel, 2> channels_{};
};

class Q53710FxObelinFilterEgLfo : public Q53710FxObelinFilterEgLfoBase {
public:
    Q53710FxObelinFilterEgLfo();
    const char* getName() override;
    const Q53710FxDrive& getDrive() const noexcept { return *drive_; }
};

class Q53710FxObelinFilterEgLfoStereo : public Q53710FxObelinFilterEgLfoBase {
public:
    Q53710FxObelinFilterEgLfoStereo();
    const char* getName() override;
};

} // namespace velmar::VstXEffect
