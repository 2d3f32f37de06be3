/*
 * Answers the editor by asking the host object afresh on each call. Nothing is cached: every
 * method fetches the pointer through Host_() and falls back to a neutral result when there is
 * none. The plug-in object is borrowed, so it has to outlive this facade.
 */
#include "ZoltryHost.h"

#include "app/CQ9Host.h"
#include "app/CQ9Vst.h"
#include "app/Q9Preset.h"

namespace velmar::q9plugin {

using q9app::CQ9Host;

// Null when there is no plug-in object or it has no host, so callers check one pointer for both
// cases.
CQ9Host* ZoltryHost::Host_() const noexcept {
    return m_pVst ? m_pVst->GetHost() : nullptr;
}

int ZoltryHost::GetNumProgsInBank(int bank) const {
    if (const auto* host = Host_())
        return host->GetNumProgsInBank(bank);
    // The static count table serves without a host; clamping keeps the index inside it.
    return CQ9Host::m_aiProgNum[q9app::Q9Preset::ClampSlot(bank)];
}

std::string ZoltryHost::GetProgNameInBank(int bank, int index) const {
    const auto* host = Host_();
    return host ? host->GetProgNameInBank(bank, index) : std::string();
}

void ZoltryHost::ClipProgramIndex(int* bank, int* program) const {
    // With either pointer null, neither value is changed. The bank is clamped first because its
    // count limits the program: bank 50 becomes 41, and the program is then held to the count of
    // bank 41.
    if (!bank || !program)
        return;
    *bank = q9app::Q9Preset::ClampSlot(*bank);
    *program = q9app::Q9Preset::ClampCount(*program, CQ9Host::m_aiProgNum[*bank]);
}

void ZoltryHost::LoadProgram(int part, int bank, int program, bool flag) {
    if (auto* host = Host_())
        host->LoadProgram(part, bank, program, flag);
}

int ZoltryHost::GetProgInst(int bank, int index) const {
    auto* host = Host_();
    return host ? host->GetProgInst(bank, index) : 0;
}

int ZoltryHost::GetIFxRoutingParameter(int part, int row, int sub, void* data) const {
    auto* host = Host_();
    return host ? host->GetIFxRoutingParameter(part, row, sub, data) : 0;
}

bool ZoltryHost::IsDspLocked() const {
    const auto* host = Host_();
    const auto* preset = host ? host->GetPreset() : nullptr;
    // A missing host or preset also counts as locked, which makes Q9PluginProcessor::process()
    // hold back parameters and MIDI.
    return !preset || !preset->IsLoaded();
}

int ZoltryHost::GetProgBank(int part) const {
    auto* host = Host_();
    return host ? host->GetProgBank(part) : 0;
}

int ZoltryHost::GetProgNum(int part) const {
    auto* host = Host_();
    return host ? host->GetProgNum(part) : 0;
}

int ZoltryHost::GetProgramParameter(int part, int id, int index, void* data) const {
    auto* host = Host_();
    return host ? host->GetProgramParameter(part, id, index, data) : 0;
}

bool ZoltryHost::GetProgramNameIndexed(int category, int index, std::string& name) const {
    auto* host = Host_();
    if (!host) {
        // Emptied so that the caller does not go on showing an earlier name.
        name.clear();
        return false;
    }
    return host->GetProgramNameIndexed(category, index, name);
}

void ZoltryHost::SetCurDrumSampleIndex(int part, int index) {
    if (auto* host = Host_())
        host->SetCurDrumSampleIndex(part, index);
}

int ZoltryHost::GetCurDrumSampleIndex(int part) const {
    auto* host = Host_();
    return host ? host->GetCurDrumSampleIndex(part) : 0;
}

int ZoltryHost::GetDrumSoundBank(int part) const {
    auto* host = Host_();
    return host ? host->GetDrumSoundBank(part) : 0;
}

int ZoltryHost::GetDrumSoundNum(int part) const {
    auto* host = Host_();
    return host ? host->GetDrumSoundNum(part) : 0;
}

int ZoltryHost::GetDrumSoundInst(int bank, int index) const {
    auto* host = Host_();
    return host ? host->GetDrumSoundInst(bank, index) : 0;
}

} // namespace velmar::q9plugin
