/*
 * Keeps the current mode and page, tells listeners when they change, and passes parameter edits to
 * the owner, if there is one. A change is checked, stored and then announced, first to the
 * object's own hook and then to the listeners.
 */
#include "CQHSHost.h"

#include <cstdlib>

int32_t CQHSHost::sm_iRefCount = 0;

CQHSHost::CQHSHost(CQHSHostOwner* owner) : m_pOwner(owner) {
    ++sm_iRefCount;
}

CQHSHost::~CQHSHost() {
    RemoveAllListeners();
    --sm_iRefCount;
}

void CQHSHost::SetParameterAutomated(int index, float value, int offset) {
    if (m_pOwner)
        m_pOwner->QHSHostOwnerSetParameterAutomated(index, value, offset);
}

void CQHSHost::GetParameterLabel(int, char* text, int size) {
    if (text && size > 0)
        text[0] = 0;
}

bool CQHSHost::BeginEdit(int index) {
    return m_pOwner && m_pOwner->QHSHostOwnerBeginEdit(index);
}

bool CQHSHost::EndEdit(int index) {
    return m_pOwner && m_pOwner->QHSHostOwnerEndEdit(index);
}

// An invalid mode is refused even with force. Force announces an unchanged mode again, with old
// and new equal. The mode is stored first, so the hook and listeners already see the new one.
void CQHSHost::SetMode(PMode mode, bool force) {
    if (!IsModeValid(mode))
        return;
    const PMode old = m_iMode;
    if (force || old != mode) {
        m_iMode = mode;
        PostSetMode(mode, old);
    }
}

void CQHSHost::PostSetMode(PMode newMode, PMode oldMode) {
    OnPostSetMode(newMode, oldMode);
    Notify([&](CQHSHostListener& l) { l.OnModeChanged(newMode, oldMode); });
}

void CQHSHost::SetPage(PPage page, bool force) {
    if (!IsPageValid(page))
        return;
    const PPage old = m_iPage;
    if (force || old != page) {
        m_iPage = page;
        PostSetPage(page, old);
    }
}

// Calls the base version by name, bypassing any SetPage of a derived class; IsPageValid still
// applies.
void CQHSHost::SetPageNoneAuthorized(PPage page, bool force) {
    CQHSHost::SetPage(page, force);
}

void CQHSHost::PostSetPage(PPage newPage, PPage oldPage) {
    OnPostSetPage(newPage, oldPage);
    Notify([&](CQHSHostListener& l) { l.OnPageChanged(newPage, oldPage); });
}

bool CQHSHost::AddListener(CQHSHostListener* listener) {
    // The result goes to a local because a failed realloc leaves the old array valid and still
    // owned by the member.
    auto* grown = static_cast<CQHSHostListener**>(
        std::realloc(m_ppListeners, sizeof(CQHSHostListener*) * size_t(m_iListenerNum + 1)));
    if (!grown)
        return false;
    m_ppListeners = grown;
    m_ppListeners[m_iListenerNum++] = listener;
    return true;
}

// Removes the first match only, so a listener added twice must be removed twice; the others keep
// their order.
bool CQHSHost::RemoveListener(CQHSHostListener* listener) {
    for (int i = 0; i < m_iListenerNum; ++i) {
        if (m_ppListeners[i] != listener)
            continue;
        for (int j = i + 1; j < m_iListenerNum; ++j)
            m_ppListeners[j - 1] = m_ppListeners[j];
        --m_iListenerNum;
        return true;
    }
    return false;
}

// Frees the array but not the listeners; the null pointer lets a later AddListener start afresh.
void CQHSHost::RemoveAllListeners() {
    m_iListenerNum = 0;
    std::free(m_ppListeners);
    m_ppListeners = nullptr;
}
