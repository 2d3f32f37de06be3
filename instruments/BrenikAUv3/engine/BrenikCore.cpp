#include "BrenikCore.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "BrenikParameter.h"
#include "BrenikVst.h"
#include "host/BrenikHost.h"
#include "nqt/NqtAppDataDirectory.h"

using velmar::brenik::CNqtFile;
using velmar::breniklib::CParameter;

namespace {

constexpr int kRead = CNqtFile::kRead | CNqtFile::kBinary;
constexpr int kWrite = CNqtFile::kWrite | CNqtFile::kBinary;
constexpr int kPresetHeader = 60, kBankHeader = 160;

void copyText(char* text, int length, const char* source) {
    if (!text || length <= 0) return;
    std::strncpy(text, source, size_t(length));
    text[length - 1] = 0;
}

uint32_t fourCC(const char* code) {
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint32_t(uint8_t(code[3]));
}
void putBE(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}
uint32_t getBE(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The six NRPN conversion rows, one per part message (built at compile time, so the
// render thread's NRPN loads read a plain table).
constexpr int nrpnRow(int message, int v) {
    switch (message) {
    case 0: return v * 100 / 128;
    case 1: return v * 106 / 128;
    case 2: return v * 36 / 128 - 1;
    case 3: return (v * 17 + 8) / 128;
    case 4: // detune: 0 and 1 give -49, 63 and 64 give 0, 126 and 127 give 49, even steps between
        if (v <= 1) return -49;
        if (v <= 63) return -49 + ((v - 1) * 49 + 31) / 62;
        if (v >= 126) return 49;
        return ((v - 64) * 49 + 31) / 62;
    default: return v * 49 / 128 - 24;
    }
}

struct NrpnTable {
    int8_t rows[6][128] = {};
    constexpr NrpnTable() {
        for (int m = 0; m < 6; ++m)
            for (int v = 0; v < 128; ++v) rows[m][v] = int8_t(nrpnRow(m, v));
    }
};

constexpr NrpnTable kNrpnTable;

} // namespace

BrenikCore::BrenikCore(int voices) {
    ++sm_iRefCount;
    host_ = std::make_unique<BrenikHost>(this, voices);
}

BrenikCore::~BrenikCore() {
    host_.reset();
    --sm_iRefCount;
}

// --- parameters ---

void BrenikCore::GetParameterName(int group, int index, char* text, int length) {
    static const char* const kNames[3] = {"MASTER VOLUME", "JOYSTICK X", "JOYSTICK Y"};
    if (group != 0 || index < 0 || index > 2 || !text) return;
    copyText(text, length, kNames[index]);
}

void BrenikCore::GetParameterLabel(int group, int index, char* text, int length) {
    if (group != 0 || index < 0 || index > 2) return;
    copyText(text, length, "");
}

void BrenikCore::SetParameterFloat(int group, int index, float value, int offset) {
    if (group != 0) return;
    if (index == 0) host_->SetMasterVolume(value);
    else if (index == 1 || index == 2) host_->SetJoyStickValue(index == 1, CParameter::QuantizeToInt(value, 128, 0), offset);
    else return;
    PostSetParameterFloat(0, index, value, offset);
}

float BrenikCore::GetParameterFloat(int group, int index) {
    if (group != 0) return 0.0f;
    if (index == 0) return host_->GetMasterVolume();
    if (index == 1 || index == 2) return CParameter::RegulateFromInt(host_->GetJoyStickValue(index == 1) - 1, 128, 0);
    return 0.0f;
}

void BrenikCore::GetParameterText(int group, int index, char* text, int length) {
    GetParameterDisplay(index, text, GetParameterFloat(group, index), length);
}

// The displays round to the nearest of their steps (0.5 of master volume reads 50).
static int displayStep(float value, int steps) {
    const int k = int(float(steps - 1) * value + 0.5f);
    return std::clamp(k, 0, steps - 1);
}

void BrenikCore::GetParameterDisplay(int index, char* text, float value, int length) {
    if (!text || length <= 0) return;
    if (index == 0) std::snprintf(text, size_t(length), "%2d", displayStep(value, 100));
    else if (index == 1 || index == 2) std::snprintf(text, size_t(length), "%3d", displayStep(value, 101));
}

void BrenikCore::BeginParameterEdit(int group, int index) {
    if (group == 0 && vst_) vst_->beginEdit(index);
}

void BrenikCore::EndParameterEdit(int group, int index) {
    if (group == 0 && vst_) vst_->endEdit(index);
}

// --- programs and banks ---

void BrenikCore::SetBankIndex(int bank, int) {
    if (bank >= 0 && bank < 4) selectedBank_ = bank;
}

void BrenikCore::SetProgramIndex(int index, int) {
    if (index < 0 || index >= 50) return;
    host_->setCurPerfPartMute(0);
    host_->setCurPerfPartSolo(0);
    host_->setCurPartOscMute(0);
    const int before = host_->CurrentBank();
    host_->setCurPerformance(selectedBank_, index);
    if (before != selectedBank_) PostSetBankIndex(host_->CurrentBank());
    PostSetProgramIndex(host_->CurrentPerformance());
}

int BrenikCore::GetProgramIndex() { return host_->CurrentPerformance(); }
int BrenikCore::GetBankIndex() { return host_->CurrentBank(); }

void BrenikCore::GetProgramName(char* text, int length) { GetProgramName(GetProgramIndex(), text, length); }

void BrenikCore::GetProgramName(int index, char* text, int length) {
    if (index >= 0 && index < 50) GetProgramName(GetBankIndex(), index, text, length);
}

void BrenikCore::GetProgramName(int bank, int index, char* text, int length) {
    if (!text || length <= 0 || bank < 0 || bank >= 4 || index < 0 || index >= 50) return;
    char name[16];
    host_->getPerfName(bank, index, name);
    copyText(text, length, name);
}

void BrenikCore::SetBankData(void* data, int size) {
    if (!data || size < 12) return;
    if (getBE(static_cast<const uint8_t*>(data) + 8) > uint32_t(kMaxBankVersion)) return;
    if (!host_->SetAllData(data, size)) return;
    selectedBank_ = host_->CurrentBank();
    applyGlobalSettings_();
    PostSetBankData(data, size);
    applyGlobalSettings_();
}

int BrenikCore::GetBankData(void** out) { return host_->GetAllData(out); }

int BrenikCore::GetBankDataSize() { return BrenikHost::kAllDataSize; }

void BrenikCore::applyGlobalSettings_() {
    const bool e = host_->Outputs34();
    outputs34_ = e;
    if (vst_) vst_->EnableOutput34(e);
    host_->SetOutputs34(e);
    host_->setGlobalOutputGain(std::clamp(host_->GetGlobalOutputGain(), 1.0f, 4.0f));
    host_->SetVoiceNum(std::clamp(host_->GetVoiceNum(), 8, 256));
}

// --- MIDI and audio ---

void BrenikCore::MidiIn(int status, int data1, int data2, int deltaFrames) {
    section_.Lock();
    MidiInNoSema(status, data1, data2, deltaFrames, false);
    section_.Unlock();
}

void BrenikCore::MidiInNoSema(int status, int data1, int data2, int offset, bool flag) {
    host_->MidiEvents(status, data1, data2, offset, flag ? 1 : 0);
    const int key = data1 & 0x7F;
    switch (status & 0xF0) {
    case 0x90:
        if (data2 >= 1) {
            ++noteCounts_[key];
            ++heldNotes_;
            break;
        }
        [[fallthrough]];
    case 0x80:
        heldNotes_ -= noteCounts_[key];
        noteCounts_[key] = 0;
        break;
    case 0xB0:
        if (data1 == 120 || (data1 >= 123 && data1 <= 127)) {
            std::fill(std::begin(noteCounts_), std::end(noteCounts_), 0);
            heldNotes_ = 0;
        }
        break;
    default: break;
    }
    notifyListeners_([&](auto& l) { l.OnNqtAudioPluginMidiIn(this, status, data1, data2, offset, flag); });
}

void BrenikCore::Process(float** inputs, float** outputs, int frames) {
    section_.Lock();
    host_->process(inputs, outputs, frames);
    section_.Unlock();
}

void BrenikCore::ProcessReplacing(float** inputs, float** outputs, int frames) {
    section_.Lock();
    host_->processReplacing(inputs, outputs, frames);
    section_.Unlock();
}

void BrenikCore::SetSampleRate(float rate) { host_->setSampleRate(rate); }
void BrenikCore::SetBlockSize(int frames) {
    section_.Lock();
    host_->setBlockSize(frames);
    section_.Unlock();
}

void BrenikCore::StartAudio() {
    applyGlobalSettings_();
    section_.Lock();
    host_->resume();
    section_.Unlock();
}

void BrenikCore::StopAudio() {
    MidiIn(0xB0, 120, 0, 0);
    section_.Lock();
    host_->suspend();
    section_.Unlock();
}

void BrenikCore::Idle() {
    host_->ServiceDeferredWork();
    BrenikNqtAudioPlugin::Idle();
}

// --- identity ---

bool BrenikCore::GetEffectName(char* text, int length) {
    copyText(text, length, "MORVANE");
    return true;
}
bool BrenikCore::GetVendorName(char* text, int length) {
    copyText(text, length, "VELMAR");
    return true;
}
bool BrenikCore::GetProductName(char* text, int length) {
    copyText(text, length, "MORVANE");
    return true;
}
int BrenikCore::GetUniqueId() { return int(fourCC("VQMV")); }

// --- preset and bank files ---

bool BrenikCore::SaveChunk(const char* path, bool isPreset, bool remember) {
    CNqtFile file;
    if (!path || !file.Open(path, kWrite)) return false;
    const bool ok = SaveChunk(file, isPreset);
    if (ok && remember) SetFileName(path, isPreset);
    return file.Close() && ok;
}

bool BrenikCore::SaveChunk(CNqtFile& file, bool isPreset) {
    uint8_t header[kBankHeader] = {};
    std::memcpy(header, "CcnK", 4);
    std::memcpy(header + 8, isPreset ? "FPCh" : "FBCh", 4);
    putBE(header + 12, 1);
    putBE(header + 16, uint32_t(GetUniqueId()));
    putBE(header + 20, 1);
    if (isPreset) {
        char name[16] = {};
        GetProgramName(name, 16);
        std::memcpy(header + 28, name, 16);
        return file.Write(header, kPresetHeader) == kPresetHeader;
    }
    void* data = nullptr;
    const int size = GetBankData(&data);
    if (size <= 0 || !data) return false;
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size_t(size)]);
    if (!copy) return false;
    std::memcpy(copy.get(), data, size_t(size));
    host_->DisposeDataChunk();
    putBE(header + 156, uint32_t(size));
    return file.Write(header, kBankHeader) == kBankHeader && file.Write(copy.get(), size) == size;
}

bool BrenikCore::LoadChunk(const char* path, bool isPreset) {
    CNqtFile file;
    if (!path || !file.Open(path, kRead)) return false;
    const bool ok = LoadChunk(file, isPreset, false);
    if (ok) SetFileName(path, isPreset);
    file.Close();
    return ok;
}

bool BrenikCore::LoadChunk(CNqtFile& file, bool isPreset, bool dryRun) {
    const int headerSize = isPreset ? kPresetHeader : kBankHeader;
    uint8_t header[kBankHeader] = {};
    if (file.Read(header, headerSize) != headerSize) return false;
    if (std::memcmp(header, "CcnK", 4) != 0 || std::memcmp(header + 8, isPreset ? "FPCh" : "FBCh", 4) != 0 ||
        getBE(header + 16) != uint32_t(GetUniqueId()))
        return false;
    const uint32_t size = getBE(header + (isPreset ? 56 : 156));
    // The chunk is bounded by the all-data size and by what the file holds.
    const long length = file.Length();
    if (size > uint32_t(BrenikHost::kAllDataSize) || (length >= 0 && long(size) > length - headerSize)) {
        std::fprintf(stderr, "brenik: the chunk of a %s file is larger than it can be; refused\n",
                     isPreset ? "preset" : "bank");
        return false;
    }
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size ? size : 1]);
    if (!data) return false;
    if (size && file.Read(data.get(), int(size)) != int(size)) return false;
    if (dryRun || isPreset) return true;
    SetBankData(data.get(), int(size));
    return true;
}

void BrenikCore::SetFileName(const char* path, bool isPreset) {
    if (isPreset || !path) return;
    std::memset(fileName_, 0, sizeof fileName_);
    std::strncpy(fileName_, path, sizeof fileName_ - 1);
}

void BrenikCore::GetFileName(char* text, int length, bool isPreset) {
    if (!text || length <= 0) return;
    if (!isPreset) {
        copyText(text, length, fileName_);
        return;
    }
    char effect[16] = {};
    GetEffectName(effect, 16);
    char name[16] = {};
    GetProgramName(name, 16);
    std::snprintf(text, size_t(length), "%s_%s", effect, name);
}

void BrenikCore::GetPluginNameForAppDataDir(char* text, int length) {
    if (length > 0) GetEffectName(text, length);
}

void BrenikCore::GetPluginSupportPath(char* text, unsigned long length, bool create) {
    char name[16] = {};
    GetEffectName(name, 16);
    NqtGetAppDataDirectory(text, length, "VELMAR", name, create);
}

void BrenikCore::GetFxbPath(char* text, unsigned long length, bool create) {
    if (!text || length == 0) return;
    GetPluginSupportPath(text, length, create);
    std::string path(text, strnlen(text, length));
    if (!path.empty() && path.back() != '/') path += '/';
    path += GetPresetBankFileName();
    copyText(text, int(std::min<unsigned long>(length, 1u << 30)), path.c_str());
}

bool BrenikCore::LoadPresetBank() {
    char path[1024] = {};
    GetFxbPath(path, sizeof path, false);
    CNqtFile file;
    if (!file.Open(path, kRead)) return false;
    const bool ok = LoadChunk(file, false, false);
    file.Close();
    return ok;
}

// --- memory data and SysEx ---

bool BrenikCore::SaveRam(const char* path, int which) {
    CNqtFile file;
    if (!path || !file.Open(path, kWrite)) return false;
    const bool ok = SaveRam(file, which);
    return file.Close() && ok;
}

bool BrenikCore::SaveRam(CNqtFile& file, int which) {
    const int size = host_->GetRamData(which, nullptr, 0);
    if (size <= 0) return false;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(size)]);
    if (!data) return false;
    if (host_->GetRamData(which, data.get(), size) <= 0) return false;
    return file.Write(data.get(), size) == size;
}

bool BrenikCore::LoadRam(const char* path, int which) {
    CNqtFile file;
    if (!path || !file.Open(path, kRead)) return false;
    const bool ok = LoadRam(file, which, false);
    file.Close();
    return ok;
}

bool BrenikCore::LoadRam(CNqtFile& file, int which, bool checkOnly) {
    const int headerSize = host_->GetRamDataHeaderSize();
    if (headerSize <= 0 || headerSize > 4096) return false;
    std::vector<uint8_t> header(static_cast<size_t>(headerSize));
    if (file.Read(header.data(), headerSize) != headerSize) return false;
    const int size = host_->CheckRamData(header.data());
    if (size <= 0) return false;
    if (checkOnly) return true;
    const long length = file.Length();
    if (size < headerSize || (length >= 0 && long(size) > length)) return false;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(size)]);
    if (!data || !file.SetPos(0, 2) || file.Read(data.get(), size) != size) return false;
    return host_->SetRamData(which, data.get(), (unsigned long)size);
}

int BrenikCore::CheckSyx(const char* path) {
    CNqtFile file;
    if (!path || !file.Open(path, kRead)) return -1;
    std::vector<uint8_t> data(kMaxSysExFile);
    const int n = file.Read(data.data(), int(data.size()));
    file.Close();
    return n > 0 ? host_->GetMvSysExType(data.data(), size_t(n)) : -1;
}

bool BrenikCore::ImportSyx(const char* path, int type, int bank, int number) {
    CNqtFile file;
    if (!path || !file.Open(path, kRead)) return false;
    const bool ok = ImportSyx(file, type, bank, number);
    file.Close();
    return ok;
}

bool BrenikCore::ImportSyx(CNqtFile& file, int type, int bank, int number) {
    std::vector<uint8_t> data(kMaxSysExFile);
    const int n = file.Read(data.data(), int(data.size()));
    if (n <= 0) return false;
    return host_->ImportSysExFile(data.data(), size_t(n), type, bank, number);
}

// --- host side ---

void BrenikCore::ReceiveNotifyMessage(int id, int a, int b, int c, int d) {
    BrenikHostListener* l = hostListener_;
    if (!l || id < 0 || id > 15) return;
    switch (id) {
    case 0: l->HostDidRefresh(); break;
    case 1: l->PerformanceDidChange(a, b); break;
    case 2: l->PatchDidLoad(a, b, c); break;
    case 3: l->HostMessage3(a, b, c, d); break;
    case 4: l->HostMessage4(a); break;
    case 5: l->HostMessage5(a, b); break;
    case 6: l->PartParameterDidChange(a, b); break;
    case 7: l->PatchParameterDidChange(a, b); break;
    case 8: l->HostMessage8(a, b, c); break;
    case 9: l->WaveSeqParameterDidChange(a, b, c); break;
    case 10: l->HostMessage10(a, b, c, d); break;
    case 11: l->HostMessage11(a, b); break;
    case 12: l->HostStateDidChange(0); break;
    case 13: l->HostStateDidChange(1); break;
    case 14: l->JoystickDestinationDidChange(); break;
    case 15: l->PartMuteDidChange(); break;
    default: break;
    }
}

int BrenikCore::NrpnTableValue(int message, int value) noexcept {
    if (message < 0 || message > 5) return 0;
    return kNrpnTable.rows[message][value & 0x7F];
}

void BrenikCore::RecivePartParamMessage(int param, int part, int value) {
    static constexpr int kTargets[6] = {2, 3, 1, 0, 10, 9};
    if (param < 0 || param > 5) return;
    host_->setPartParameter(part, kTargets[param], NrpnTableValue(param, value));
}

void BrenikCore::ReadFELDANEPCM(const std::string& path) { BrenikTG::ReadFELDANEPCMBank(path); }
