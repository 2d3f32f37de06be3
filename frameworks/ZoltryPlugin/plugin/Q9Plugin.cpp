/*
 * Forwards the pelk::Generator calls to the one Q9PluginProcessor it owns and adds only the
 * listener notification and the descriptor copy.
 */
#include "Q9Plugin.h"

#include <cstring>

namespace velmar::q9plugin {

Q9Plugin::Q9Plugin(float sampleRate) : m_pProcessor(std::make_unique<Q9PluginProcessor>(sampleRate)) {}

Q9Plugin::~Q9Plugin() = default;

void Q9Plugin::process2(pelk::ProcessDataStructure<float>& data) {
    // process() runs first and renders even without a listener; the listener hears only of blocks
    // in which an event changed a slot.
    if (m_pProcessor->process(data) && listener_)
        listener_->parametersUpdated();
}

void Q9Plugin::setParameter(int index, float value) {
    m_pProcessor->setParameter(index, value);
}

float Q9Plugin::getParameter(int index) {
    return m_pProcessor->getParameter(index);
}

bool Q9Plugin::getParameterDescription(int index, pelk::ParameterDescription* description) {
    if (!description)
        return false;
    // The processor returns a record for any index, so the source is never null.
    // ParameterDescription must match the 32-byte Descriptor layout.
    std::memcpy(static_cast<void*>(description), m_pProcessor->getParameterDescription(index), sizeof(*description));
    return true;
}

std::string Q9Plugin::getParameterDisplay(int index) {
    return m_pProcessor->getParameterDisplay(index);
}

void Q9Plugin::setTempo(float bpm) {
    m_pProcessor->setTempo(bpm);
}

void Q9Plugin::resume() {
    m_pProcessor->resume();
}

void Q9Plugin::suspend() {
    m_pProcessor->suspend();
}

ZoltryHost* Q9Plugin::getZoltryHost() const noexcept {
    return m_pProcessor->getZoltryHost();
}

} // namespace velmar::q9plugin
