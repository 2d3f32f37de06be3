/*
 * Sits between the plug-in host and the engine, with the converter in the middle. Audio, events,
 * sample rate and block size go from the VST entry points to the converter, and its OnFsConv
 * callbacks carry them on to the engine host. Names and versions are asked of the engine host
 * directly. Both objects exist only after a successful Initialize, so the methods test the
 * pointers and fall back to a neutral result without them.
 */
#include "CQ9Vst.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <new>

#include "app/CQ9ResourceManager.h"
#include "app/CQHSResourceManager.h"

namespace velmar::q9app {

using SharedResources = CQHSResourceManager<CQ9ResourceManager>;

CQ9Vst::CQ9Vst(audioMasterCallback callback) : CQHSVst<CQ9Host>(callback, 100, 121) {}

// The engine host and converter were both built with a pointer to this object, so they go while it
// is still whole, and before the shared resources are given back.
CQ9Vst::~CQ9Vst() {
    m_pHost.reset();
    m_pConverter.reset();
    ReleaseResources_();
}

// The flag ties each instance to at most one reference, so Uninitialize followed by the destructor
// releases it once.
void CQ9Vst::ReleaseResources_() {
    if (m_bHoldsResources) {
        SharedResources::Release();
        m_bHoldsResources = false;
    }
}

bool CQ9Vst::Initialize() {
    if (!m_bHoldsResources) {
        if (!SharedResources::Acquire())
            return false;
        m_bHoldsResources = true;
    }
    // Both objects are built in locals, and the members are replaced only once both prove valid.
    // The nothrow form turns a failed allocation into a null that the test below catches.
    auto host = std::unique_ptr<CQ9Host>(new (std::nothrow) CQ9Host(this));
    auto converter = std::unique_ptr<q9lib::CFsConverter>(new (std::nothrow) q9lib::CFsConverter(this));
    if (!host || !host->IsValid() || !converter || !converter->IsValid()) {
        ReleaseResources_();
        return false;
    }
    // The members are set before the converter is reset, because its callbacks reach the engine
    // through m_pHost and do nothing while that is null.
    m_pHost = std::move(host);
    m_pConverter = std::move(converter);
    m_pConverter->Reset();
    // The qualified name runs the base class's version, not one CQ9Host may define. The engine
    // gets the converter's fixed rate, not the plug-in host's.
    m_pHost->CQHSHost::SetSampleRate(q9lib::CFsConverter::kEngineRate);
    m_pHost->SetBlockSize(q9lib::CFsConverter::kEngineBlock);
    // Validity is tested again because the host has since been given its rate and block size; here
    // it is destroyed before the resources are released.
    if (!m_pHost->IsValid()) {
        m_pHost.reset();
        m_pConverter.reset();
        ReleaseResources_();
        return false;
    }
    // Seven master outputs, for example, give 2 * 7 + 2 = 16 channels, the most that
    // getOutputProperties describes.
    const int outputs = 2 * m_pHost->GetMasterOutputNum() + 2;
    isSynth(true);
    setNumInputs(0);
    setNumOutputs(outputs);
    SetNumProcessedChannels(unsigned(outputs));
    canProcessReplacing(true);
    programsAreChunks(true);
    setUniqueID(GetFxId());
    editor = nullptr;
    suspend();
    return true;
}

void CQ9Vst::Uninitialize() {
    editor = nullptr;
    m_pHost.reset();
    m_pConverter.reset();
    ReleaseResources_();
}

void CQ9Vst::suspend() {
    if (m_pHost)
        m_pHost->Suspend();
}

void CQ9Vst::resume() {
    if (m_pConverter)
        m_pConverter->Reset();
    if (m_pHost)
        m_pHost->Resume();
}

// Only the converter is told; the engine's own rate changes through OnFsConvSetSampleRate.
void CQ9Vst::setSampleRate(float rate) {
    if (m_pConverter)
        m_pConverter->setSampleRate(rate);
}

void CQ9Vst::setBlockSize(int32_t frames) {
    if (m_pConverter)
        m_pConverter->setBlockSize(frames);
}

float CQ9Vst::getSampleRate() const {
    return m_pConverter ? m_pConverter->getSampleRate() : 0.0f;
}

int32_t CQ9Vst::getBlockSize() const {
    return m_pConverter ? m_pConverter->getBlockSize() : 0;
}

void CQ9Vst::processReplacing(float** in, float** out, int32_t n) {
    if (m_pConverter)
        m_pConverter->processReplacing(in, out, n);
}

void CQ9Vst::process(float** in, float** out, int32_t n) {
    if (m_pConverter)
        m_pConverter->process(in, out, n);
}

int32_t CQ9Vst::processEvents(VstEvents* events) {
    return m_pConverter ? m_pConverter->processEvents(events) : 1;
}

void CQ9Vst::getProgramName(char* name) {
    if (name)
        CopyName_(m_pHost ? m_pHost->GetProgramName() : std::string(), name);
}

// The text is written even on failure, and is empty when there is no engine host.
bool CQ9Vst::getProgramNameIndexed(int32_t category, int32_t index, char* text) {
    if (!text)
        return false;
    std::string name;
    const bool ok = m_pHost && m_pHost->GetProgramNameIndexed(category, index, name);
    CopyName_(name, text);
    return ok;
}

bool CQ9Vst::getEffectName(char* text) {
    if (!text || !m_pHost)
        return false;
    // The terminator goes to index 31, so the caller's buffer needs 32 bytes; the product and
    // vendor strings below need 64.
    m_pHost->GetPluginName(text, 31);
    text[31] = 0;
    return true;
}

bool CQ9Vst::getProductString(char* text) {
    if (!text || !m_pHost)
        return false;
    m_pHost->GetPluginName(text, 63);
    text[63] = 0;
    return true;
}

bool CQ9Vst::getVendorString(char* text) {
    if (!text || !m_pHost)
        return false;
    m_pHost->GetVendorName(text, 63);
    text[63] = 0;
    return true;
}

int32_t CQ9Vst::getVendorVersion() {
    return GetVersion();
}

int32_t CQ9Vst::GetVersion() {
    return m_pHost ? m_pHost->GetVersion() : 0x01070000;
}

// The match is exact and case-sensitive. Anything else gets -1, a plain no in VST 2, and never 0,
// which would mean "don't know".
int32_t CQ9Vst::canDo(char* text) {
    if (!text)
        return -1;
    static const char* const kCan[] = {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                       "receiveVstMidiEvent", "receiveVstTimeInfo"};
    for (const char* can : kCan)
        if (std::strcmp(text, can) == 0)
            return 1;
    return -1;
}

bool CQ9Vst::getOutputProperties(int32_t index, VstPinProperties* pin) {
    if (index > 15 || index < 0 || !pin)
        return false;
    char name[64] = {};
    if (m_pHost)
        m_pHost->GetPluginName(name, 63);
    // Clearing the low bit gives both channels of a pair the same label: 4 and 5 both yield "5+6".
    const int first = (index & ~1) + 1;
    // The name keeps room for the pair's numbers.
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, " %d+%d", first, first + 1);
    std::string label = name;
    // With a 64-byte label and " 15+16", the name keeps at most 57 characters. Without the min,
    // resize would pad a short name with zero bytes and the numbers after them would be lost when
    // printed.
    label.resize(std::min(label.size(), sizeof pin->label - 1 - std::strlen(numbers)));
    label += numbers;
    std::snprintf(pin->label, sizeof pin->label, "%s", label.c_str());
    pin->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

// Gives 120 when no valid tempo is supplied, and otherwise holds it within 20 to 400, so 500
// becomes 400.
float CQ9Vst::GetTempo() {
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid | kVstTransportChanged);
    if (!info || !(info->flags & kVstTempoValid))
        return 120.0f;
    float tempo = float(info->tempo);
    return tempo < 20.0f ? 20.0f : (tempo > 400.0f ? 400.0f : tempo);
}

void CQ9Vst::PostSetProgramIndex(int index) {
    curProgram = index;
    updateDisplay();
}

void CQ9Vst::EnableOutputChannel(unsigned channel, bool on) {
    if (m_pConverter)
        m_pConverter->EnableChannel(channel, on);
}

bool CQ9Vst::IsChannelEnabled(unsigned channel) {
    return m_pConverter && m_pConverter->IsChannelEnabled(channel);
}

void CQ9Vst::SetNumProcessedChannels(unsigned count) {
    if (m_pConverter)
        m_pConverter->SetNumProcessedChannels(count);
}

void CQ9Vst::OnFsConvProcess(float** in, float** out, int n) {
    if (m_pHost)
        m_pHost->VstProcess(in, out, n);
}

void CQ9Vst::OnFsConvProcessReplacing(float** in, float** out, int n) {
    if (m_pHost)
        m_pHost->VstProcessReplacing(in, out, n);
}

int CQ9Vst::OnFsConvProcessEvents(VstEvents* events) {
    return MidiToHost_(events);
}

void CQ9Vst::OnFsConvSetSampleRate(float rate) {
    if (m_pHost)
        m_pHost->CQHSHost::SetSampleRate(rate);
}

void CQ9Vst::OnFsConvSetBlockSize(int n) {
    if (m_pHost)
        m_pHost->SetBlockSize(n);
}

void CQ9Vst::OnFsConvMidiEvent(unsigned message, int offset) {
    // The bytes are packed from the top down: 0x90407F00 arrives as 0x90, 0x40, 0x7F, and the
    // lowest byte is dropped.
    if (m_pHost)
        m_pHost->MidiInProc(uint8_t(message >> 24), uint8_t(message >> 16), uint8_t(message >> 8), offset);
}

void CQ9Vst::OnFsConvBeginProcess(float**) {
    if (m_pHost)
        m_pHost->BeginProcess();
}

} // namespace velmar::q9app
