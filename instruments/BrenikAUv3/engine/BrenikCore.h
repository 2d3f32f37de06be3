// The engine object the shell renders: an in-house audio plug-in with no inputs and four
// outputs (two stereo pairs) that owns the engine host. It answers the plug-in interface
// for the host: three parameters (master volume, the joystick axes), four banks of 50
// performances, the all-data bank block, MIDI input with held-note counts, audio start and
// stop, rendering under its critical section, VST preset and bank files, memory-data
// files, SysEx import, and the routing of the host's numbered notifications to its
// listener.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "nqt/BrenikNqtAudioPlugin.h"
#include "nqt/BrenikNqtCriticalSection.h"
#include "nqt/CNqtFile.h"

class BrenikHost;
class BrenikVst;

// What the core tells its owner (the instrument wrapper) of the host's changes.
class BrenikHostListener {
public:
    virtual ~BrenikHostListener() = default;
    virtual void HostDidRefresh() {}
    virtual void PerformanceDidChange(int, int) {}
    virtual void PatchDidLoad(int, int, int) {}
    virtual void HostMessage3(int, int, int, int) {}
    virtual void PartParameterDidChange(int, int) {}
    virtual void PatchParameterDidChange(int, int) {}
    virtual void HostMessage8(int, int, int) {}
    virtual void WaveSeqParameterDidChange(int, int, int) {}
    virtual void HostMessage10(int, int, int, int) {}
    virtual void HostMessage4(int) {}
    virtual void HostMessage5(int, int) {}
    virtual void HostMessage11(int, int) {}
    virtual void HostStateDidChange(int) {}
    virtual void JoystickDestinationDidChange() {}
    virtual void PartMuteDidChange() {}
};

class BrenikCore : public BrenikNqtAudioPlugin {
public:
    static constexpr int kVersion = 17235968;
    static constexpr int kMaxBankVersion = 17235966;
    static constexpr size_t kMaxSysExFile = 262144;
    static inline int sm_iRefCount = 0;

    explicit BrenikCore(int voices = 16);
    ~BrenikCore() override;

    // parameters
    int GetNumParameters(int group) override { return group == 0 ? 3 : 0; }
    void GetParameterName(int group, int index, char* text, int length) override;
    void GetParameterLabel(int group, int index, char* text, int length) override;
    void SetParameterFloat(int group, int index, float value, int offset) override;
    float GetParameterFloat(int group, int index) override;
    int GetParameterInt(int, int) override { return 0; }
    void GetParameterText(int group, int index, char* text, int length) override;
    void BeginParameterEdit(int group, int index) override;
    void EndParameterEdit(int group, int index) override;
    virtual void GetParameterDisplay(int index, char* text, float value, int length);
    void SetPitchBendRange(int) {}

    // programs and banks
    int GetNumBanks() override { return 4; }
    int GetNumPrograms() override { return 50; }
    void SetBankIndex(int bank, int) override;
    void SetProgramIndex(int index, int) override;
    virtual void SetProgramIndexNoSema(int, int) {}
    int GetProgramIndex() override;
    int GetBankIndex() override;
    bool CopyProgram(int) override { return false; }
    void GetProgramName(char* text, int length) override;
    void GetProgramName(int index, char* text, int length) override;
    void GetProgramName(int bank, int index, char* text, int length) override;
    void SetBankData(void* data, int size) override;
    int GetBankData(void** out) override;
    int GetBankDataSize() override;
    int SelectedBank() const noexcept { return selectedBank_; }

    // MIDI and audio
    void MidiIn(int status, int data1, int data2, int deltaFrames) override;
    // Takes a MIDI message without the core's lock: the host's intake, the held-note
    // counts, then the listeners.
    virtual void MidiInNoSema(int status, int data1, int data2, int offset, bool flag);
    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    int GetNumInputs() override { return 0; }
    int GetNumOutputs() override { return 4; }
    void SetSampleRate(float rate) override;
    void SetBlockSize(int frames) override;
    void StartAudio() override;
    void StopAudio() override;
    // Editing-thread work a render-thread load left (wave requests), then the listeners.
    void Idle() override;
    int NoteCount(int note) const noexcept { return note >= 0 && note < 128 ? noteCounts_[note] : 0; }
    int HeldNotes() const noexcept { return heldNotes_; }
    BrenikNqtCriticalSection& CriticalSection() noexcept { return section_; }

    void SetTempo(float tempo) noexcept { tempo_ = tempo; }
    float GetTempo() const noexcept { return tempo_; }

    // identity
    bool GetEffectName(char* text, int length) override;
    bool GetVendorName(char* text, int length) override;
    bool GetProductName(char* text, int length) override;
    int GetVersion() override { return kVersion; }
    virtual int GetUniqueId();

    // files
    virtual bool SaveChunk(const char* path, bool isPreset, bool remember);
    virtual bool SaveChunk(velmar::brenik::CNqtFile& file, bool isPreset);
    virtual bool LoadChunk(const char* path, bool isPreset);
    virtual bool LoadChunk(velmar::brenik::CNqtFile& file, bool isPreset, bool dryRun);
    virtual void SetFileName(const char* path, bool isPreset);
    virtual void GetFileName(char* text, int length, bool isPreset);
    virtual bool LoadPresetBank();
    virtual const char* GetPresetBankFileName() { return "MORVANE.fxb"; }
    virtual void GetPluginNameForAppDataDir(char* text, int length);
    virtual void GetPluginSupportPath(char* text, unsigned long length, bool create);
    virtual void GetFxbPath(char* text, unsigned long length, bool create);
    virtual int CheckSyx(const char* path);
    virtual bool ImportSyx(const char* path, int type, int bank, int number);
    virtual bool ImportSyx(velmar::brenik::CNqtFile& file, int type, int bank, int number);
    virtual bool SaveRam(const char* path, int which);
    virtual bool SaveRam(velmar::brenik::CNqtFile& file, int which);
    virtual bool LoadRam(const char* path, int which);
    virtual bool LoadRam(velmar::brenik::CNqtFile& file, int which, bool checkOnly);

    // host side
    void ReceiveNotifyMessage(int id, int a, int b, int c, int d);
    void RecivePartParamMessage(int param, int part, int value);
    void ReadFELDANEPCM(const std::string& path);
    void SetHostListener(BrenikHostListener* listener) noexcept { hostListener_ = listener; }
    void SetVst(BrenikVst* vst) noexcept { vst_ = vst; }
    BrenikHost& Host() noexcept { return *host_; }
    bool Outputs34() const noexcept { return outputs34_; }
    // The NRPN conversion of a 7-bit value for part message 0..5.
    static int NrpnTableValue(int message, int value) noexcept;

private:
    void applyGlobalSettings_();

    std::unique_ptr<BrenikHost> host_;
    int selectedBank_ = 0;
    char fileName_[1024] = {};
    BrenikNqtCriticalSection section_;
    int noteCounts_[128] = {};
    int heldNotes_ = 0;
    BrenikHostListener* hostListener_ = nullptr;
    bool outputs34_ = false;
    BrenikVst* vst_ = nullptr;
    float tempo_ = 120.0f;
};
