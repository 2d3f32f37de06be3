#pragma once

// The work behind the processor glue: owns the plug-in object and the editor facade,
// keeps the 23 automatable parameters, turns them into host calls and passes MIDI and
// audio on to the plug-in object once per render call.

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/ProcessDataStructure.h"

namespace velmar::q9app {
class CQ9Vst;
}

namespace velmar::q9plugin {

class ZoltryHost;

class Q9PluginProcessor {
public:
    static constexpr int kNumParameters = 23;
    struct Descriptor {
        char name[16];
        float minimum;
        float maximum;
        float defaultValue;
        float reserved;
    };
    static_assert(sizeof(Descriptor) == 32, "a descriptor is a 32-byte record");
    static const Descriptor descriptors[kNumParameters];

    explicit Q9PluginProcessor(float sampleRate);
    ~Q9PluginProcessor();
    Q9PluginProcessor(const Q9PluginProcessor&) = delete;
    Q9PluginProcessor& operator=(const Q9PluginProcessor&) = delete;

    // One render call; true when a parameter event changed a slot.
    bool process(pelk::ProcessDataStructure<float>& data);
    void setParameter(int index, float value);
    float getParameter(int index) const;
    const Descriptor* getParameterDescription(int index) const;
    std::string getParameterDisplay(int index) const;
    void setTempo(float tempo);
    void resume();
    void suspend();

    void ApplyParameter(int slot);
    void ApplyAllParameter(bool withProgram);
    void ApplyProgram();
    void InitializeParameters();

    q9app::CQ9Vst* getQ9Vst() const noexcept { return m_pVst.get(); }
    ZoltryHost* getZoltryHost() const noexcept { return m_pZoltryHost.get(); }
    // False when the plug-in object could not be initialised (no host object).
    bool IsInitialized() const noexcept { return m_bInitialized; }

private:
    struct Slot {
        int32_t pendingOffset = -1;
        float value = 0.0f;
    };
    void SendMidi_(uint8_t status, uint8_t data1, uint8_t data2, int32_t offset, int size);
    void LoadRequestedProgram_();

    std::unique_ptr<q9app::CQ9Vst> m_pVst;
    std::unique_ptr<ZoltryHost> m_pZoltryHost;
    int32_t m_iRequestBank = 0;
    int32_t m_iRequestProgram = 0;
    bool m_bProgramRequest = false;
    bool m_bInitialized = false;
    Slot m_aSlots[kNumParameters];
};

} // namespace velmar::q9plugin
