#include "ZoltryHost.h"

#include "app/CQ9Host.h"
#include "app/CQ9Vst.h"
#include "app/Q9Preset.h"

namespace velmar::q9plugin {

int ZoltryHost::GetNumProgsInBank(int bank) const {
    const auto* host = m_pVst ? m_pVst->GetHost() : nullptr;
    if (host)
        return host->GetNumProgsInBank(bank);
    bank = bank < 0 ? 0 : (bank >= q9app::CQ9Host::kBanks ? q9app::CQ9Host::kBanks - 1 : bank);
    return q9app::CQ9Host::m_aiProgNum[bank];
}

void ZoltryHost::ClipProgramIndex(int* bank, int* program) const {
    if (!bank || !program)
        return;
    *bank = *bank < 0 ? 0 : (*bank >= q9app::CQ9Host::kBanks ? q9app::CQ9Host::kBanks - 1 : *bank);
    const int count = q9app::CQ9Host::m_aiProgNum[*bank];
    *program = *program < 0 ? 0 : (*program >= count ? count - 1 : *program);
}

void ZoltryHost::LoadProgram(int part, int bank, int program, bool flag) {
    if (auto* host = m_pVst ? m_pVst->GetHost() : nullptr)
        host->LoadProgram(part, bank, program, flag);
}

bool ZoltryHost::IsDspLocked() const {
    const auto* host = m_pVst ? m_pVst->GetHost() : nullptr;
    const auto* preset = host ? host->GetPreset() : nullptr;
    return !preset || !preset->IsLoaded();
}

} // namespace velmar::q9plugin
