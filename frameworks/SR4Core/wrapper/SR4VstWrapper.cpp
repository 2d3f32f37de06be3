/*
 * Holds the facade members that are not inline and the process-wide wrapper instance. The
 * constructor builds the engine and starts it if it initialises; both facade variants are
 * instantiated here.
 */
#include "wrapper/SR4VstWrapper.h"

#include <cstring>
#include <new>

#include "engine/SR4Strings.h"

namespace SR4 {

template <bool Main> CSR4VstFacade<Main>::CSR4VstFacade(float rate) : m_pImpl(new Impl) {
    m_pImpl->sampleRate = rate;
    m_pImpl->engine = new CSR4Vst(nullptr);
    // Without a successful initialisation the engine is neither given its rate nor started.
    if (m_pImpl->engine->Initialize()) {
        m_pImpl->engine->setSampleRate(rate);
        m_pImpl->engine->resume();
    }
}

template <bool Main> std::string CSR4VstFacade<Main>::GetCCNameLong(int controller) const {
    return CSR4Strings::CCLongName(controller & 0x7F);
}

template <bool Main> void CSR4VstFacade<Main>::CopyName(char* text, int size, const char* name) {
    if (!text || size <= 0)
        return;
    // A name that fills size leaves no room for a terminator.
    const size_t n = strnlen(name, size_t(size));
    std::memcpy(text, name, n);
    std::memset(text + n, 0, size_t(size) - n);
}

template <bool Main> bool CSR4VstFacade<Main>::CopyText(char* text, const char* value) {
    if (!text)
        return false;
    // No length is passed, so the caller's buffer must hold the text and its terminator.
    std::strcpy(text, value);
    return true;
}

// These definitions satisfy the header's extern template declarations.
template class CSR4VstFacade<true>;
template class CSR4VstFacade<false>;

} // namespace SR4

CSR4VstWrapper* CSR4VstWrapper::instance = nullptr;

void CSR4VstWrapper::createInstance(float rate) {
    // A second call keeps the first instance and ignores its rate.
    if (!instance)
        instance = new CSR4VstWrapper(rate);
}

void CSR4VstWrapper::deleteInstance() {
    delete instance;
    instance = nullptr;
}
