/*
 * Connects the VST 2 calls of AudioEffectX with an engine host. Calls from the plug-in side go
 * down through m_pHost, while automation and edit gestures come back up through the CQHSHostOwner
 * overrides to the AudioEffectX methods. The pointer starts null, so each forwarded call tests it:
 * without a host, audio and setter calls do nothing and numeric getters return zero. MIDI goes
 * from processEvents through MidiToHost_, which passes on the MIDI entries of the list one at a
 * time.
 */
#pragma once

// A VST 2 instrument that forwards its plug-in operations to an engine host object it
// owns. The host object is created by the derived plug-in's `Initialize`.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/CQHSHostOwner.h"
#include "vst/AudioEffectX.h"

template <typename Host> class CQHSVst : public AudioEffectX, public CQHSHostOwner {
public:
    CQHSVst(audioMasterCallback callback, int32_t programs, int32_t params)
        : AudioEffectX(callback, programs, params) {}
    ~CQHSVst() override = default;

    // The third argument, the offset, is dropped because setParameterAutomated takes just an index
    // and a value.
    void QHSHostOwnerSetParameterAutomated(int index, float value, int) override {
        setParameterAutomated(index, value);
    }
    bool QHSHostOwnerBeginEdit(int index) override { return beginEdit(index); }
    bool QHSHostOwnerEndEdit(int index) override { return endEdit(index); }
    // Succeeds without creating anything; m_pHost stays null until an override fills it.
    virtual bool Initialize() { return true; }
    virtual void Uninitialize() {}

    void resume() override {
        if (m_pHost)
            m_pHost->Resume();
    }
    void suspend() override {
        if (m_pHost)
            m_pHost->Suspend();
    }
    void process(float** in, float** out, int32_t n) override {
        if (m_pHost)
            m_pHost->VstProcess(in, out, n);
    }
    void processReplacing(float** in, float** out, int32_t n) override {
        if (m_pHost)
            m_pHost->VstProcessReplacing(in, out, n);
    }
    int32_t processEvents(VstEvents* events) override { return MidiToHost_(events); }
    void setParameter(int32_t index, float value) override {
        if (m_pHost)
            m_pHost->SetParameter(index, value, 0);
    }
    float getParameter(int32_t index) override { return m_pHost ? m_pHost->GetParameter(index) : 0.0f; }
    void getParameterName(int32_t index, char* text) override {
        // The limit of 24 includes the terminator, so a longer name is cut to 23 characters.
        // Without a host the caller's buffer is left as it was.
        if (text && m_pHost)
            std::snprintf(text, 24, "%s", m_pHost->GetParameterName(index).c_str());
    }
    void getParameterDisplay(int32_t index, char* text) override {
        if (text && m_pHost)
            std::snprintf(text, 24, "%s", m_pHost->GetParameterDisplay(index).c_str());
    }
    void getParameterLabel(int32_t index, char* text) override {
        if (text && m_pHost)
            m_pHost->GetParameterLabel(index, text, 24);
    }
    void setProgram(int32_t index) override {
        if (m_pHost)
            m_pHost->SetProgram(index, 0);
    }
    int32_t getProgram() override { return m_pHost ? m_pHost->GetProgram() : 0; }
    void setProgramName(char* name) override {
        if (m_pHost)
            m_pHost->SetProgramName(name);
    }
    void getProgramName(char* name) override {
        // Unlike the parameter texts, this buffer is written even without a host: the empty string
        // copies no bytes and leaves just the terminator.
        if (name)
            CopyName_(m_pHost ? m_pHost->GetProgramName() : std::string(), name);
    }

    Host* GetHost() const noexcept { return m_pHost.get(); }

protected:
    // Each MIDI event of the list to the host object's MidiInFromOwner; 1.
    int32_t MidiToHost_(VstEvents* events) {
        if (!events || !m_pHost)
            return 1;
        for (int i = 0; i < events->numEvents; ++i) {
            const VstEvent* e = events->events[i];
            // The type must be known before the cast, since VstEvent is only the common head of
            // the event records and other kinds have no midiData. Null entries are skipped.
            if (e && e->type == kVstMidiType) {
                const auto* m = static_cast<const VstMidiEvent*>(e);
                m_pHost->MidiInFromOwner(m->midiData[0], m->midiData[1], m->midiData[2], e->deltaFrames);
            }
        }
        return 1;
    }
    // At most 23 characters and the terminator.
    static void CopyName_(const std::string& from, char* to) {
        // A 30-character name copies 23 bytes and puts the terminator at to[23], so the
        // destination needs 24 bytes; a 5-character name ends at to[5].
        const size_t n = from.size() < 23 ? from.size() : 23;
        std::memcpy(to, from.data(), n);
        to[n] = 0;
    }

    // Sole owner of the host object; GetHost lends a plain pointer that is valid only while this
    // one holds it.
    std::unique_ptr<Host> m_pHost;
};
