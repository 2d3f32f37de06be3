#pragma once

// The workstation engine in the shape of a VST 2 instrument: the host object runs at
// 31,250 Hz in blocks of 32 behind the sample-rate converter, and this object turns the
// converter's callbacks into calls on the host. Every instance shares one resource
// manager, created by the first `Initialize` and deleted with the last reference.

#include <memory>

#include "app/CQ9Host.h"
#include "app/CQ9HostOwner.h"
#include "app/CQHSVst.h"
#include "lib/CFsConvListener.h"
#include "lib/CFsConverter.h"

namespace velmar::q9app {

class CQ9Vst : public CQHSVst<CQ9Host>, public q9lib::CFsConvListener, public CQ9HostOwner {
public:
    static constexpr int32_t kFxId = int32_t('V') << 24 | int32_t('Q') << 16 | int32_t('Q') << 8 | int32_t('9');

    explicit CQ9Vst(audioMasterCallback callback);
    ~CQ9Vst() override;

    // Creates the host and the converter; false, nothing created, when the shared
    // resources cannot be had or a set-up allocation fails.
    bool Initialize() override;
    void Uninitialize() override;

    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override;
    float getSampleRate() const;
    int32_t getBlockSize() const;
    void processReplacing(float** in, float** out, int32_t n) override;
    void process(float** in, float** out, int32_t n) override;
    int32_t processEvents(VstEvents* events) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    int32_t getChunk(void**, bool) override { return 0; }
    int32_t setChunk(void*, int32_t, bool) override { return 0; }
    bool getEffectName(char* text) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    int32_t getVendorVersion() override;
    intptr_t vendorSpecific(int32_t, intptr_t, void*, float) override { return 0; }
    int32_t canDo(char* text) override;
    bool getOutputProperties(int32_t index, VstPinProperties* pin) override;

    // Owner operations the host object calls.
    int32_t GetFxId() override { return kFxId; }
    int32_t GetVersion() override;
    bool IsFxIdValid(int32_t id) override { return id == kFxId; }
    float GetTempo() override;
    void PostSetProgramIndex(int index) override;
    void EnableOutputChannel(unsigned channel, bool on) override;
    bool IsChannelEnabled(unsigned channel) override;
    void SetNumProcessedChannels(unsigned count) override;

    // Converter callbacks, in engine time.
    void OnFsConvProcess(float** in, float** out, int n) override;
    void OnFsConvProcessReplacing(float** in, float** out, int n) override;
    int OnFsConvProcessEvents(VstEvents* events) override;
    void OnFsConvSetSampleRate(float rate) override;
    void OnFsConvSetBlockSize(int n) override;
    void OnFsConvMidiEvent(unsigned message, int offset) override;
    void OnFsConvBeginProcess(float** outputs) override;
    void OnFsConvInitialDelayChanged(int delay) override { m_iInitialDelay = delay; }

    q9lib::CFsConverter* GetConverter() const noexcept { return m_pConverter.get(); }
    int GetInitialDelay() const noexcept { return m_iInitialDelay; }

private:
    void ReleaseResources_();

    std::unique_ptr<q9lib::CFsConverter> m_pConverter;
    int m_iInitialDelay = 0;
    bool m_bHoldsResources = false;
};

} // namespace velmar::q9app
