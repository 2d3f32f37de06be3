// Base of the effect plug-in: serialises every host entry point with its own mutex,
// forwards them to capitalised operations, keeps the file names and the display flag,
// warms the plug-in up on resume and dispatches MIDI to per-message handlers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "util/NqtMutex.h"
#include "vst/AudioEffectX.h"

class CQ7240VstBase : public AudioEffectX {
public:
    static constexpr const char* sm_sVstFileNameBankDefault = "Untitled Bank.fxb";
    static constexpr const char* sm_sVstFileNameProgramDefault = "Untitled Program.fxp";

    CQ7240VstBase(audioMasterCallback callback, int numPrograms, int numParams);
    ~CQ7240VstBase() override;

    // Host entry points, each under the mutex.
    void processReplacing(float** in, float** out, int32_t frames) override;
    void process(float** in, float** out, int32_t frames) override;
    int32_t processEvents(VstEvents* events) override;
    void setParameter(int32_t index, float value) override;
    void setProgram(int32_t program) override;
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override;
    void suspend() override;
    void resume() override;
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t size, bool isPreset) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    bool copyProgram(int32_t destination) override;
    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    virtual bool Initialize();
    virtual bool OnInitialize() { return true; }
    // 1: the plug-in wants keyboard input.
    virtual int32_t keysRequired() { return 1; }
    virtual void Process(float**, float**, int) {}
    virtual void ProcessReplacing(float**, float**, int) {}
    virtual void SetParameter(int, float, int) {}
    virtual float GetParameter(int, int) { return 0.0f; }
    // Gives a parameter back the value it has in the remembered program.
    virtual void ResetParameterToDefault(int) {}
    virtual int GetNumParams() { return 0; }
    virtual void MakeParameterModified(bool modified) { m_bParameterModified = modified; }
    virtual void SetProgram(int, int) {}
    virtual void SetProgramName(char*) {}
    // The current program's name (or its edit-buffer name with `useEditBuffer`).
    bool GetProgramName(char* text, int size, bool useEditBuffer) const {
        return GetProgramNameIndexed(curProgram, text, size, useEditBuffer);
    }
    virtual bool GetProgramNameIndexed(int, char*, int, bool) const { return false; }
    virtual bool CopyProgram(int) { return false; }
    virtual int GetNumPrograms() { return 1; }
    virtual uint32_t GetFxId() const { return 0; }
    // The effect name, at most size - 1 characters and terminated; size 0 writes nothing.
    virtual void GetPluginNameForAppDataDir(char* text, int size);
    virtual int GetChunk(void**, bool) { return 0; }
    virtual int SetChunk(void*, int, bool) { return 0; }
    virtual void SetSampleRate(float) {}
    virtual void SetBlockSize(int) {}
    virtual void Suspend() {}
    virtual void Resume() {}
    virtual void PreResume() {}
    virtual void MidiProc(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames);

    void UpdateDisplay(bool now);
    void SetChannelX(int channel) { m_iChannelX = channel >= 0 && channel <= 15 ? channel : -1; }
    int GetChannelX() const { return m_iChannelX; }
    CNqtMutex* GetMutex() { return m_pMutex; }

protected:
    void WarmUpProcess();

    bool m_bParameterModified = false;
    int32_t m_iChannelX = -1;
    char m_sBankFileName[1024] = {};
    char m_sProgramFileName[1024] = {};
    bool m_bDisplayDirty = false;
    CNqtMutex* m_pMutex = nullptr;
};
