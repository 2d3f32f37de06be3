/*
 * Turns parameter events and MIDI into calls on the plug-in object and its host, then renders the
 * block. Values wait in m_aSlots, where pendingOffset -1 means nothing to send and 0 or more marks
 * a change. process() takes in the events, loads a requested program, applies the pending slots,
 * forwards MIDI and renders, in that order. A slot 0 change made through ApplyParameter only sets
 * m_bProgramRequest, and a later process() does the loading.
 */
#include "Q9PluginProcessor.h"

#include <cstring>

#include "app/CParameter.h"
#include "app/CQ9Host.h"
#include "app/CQ9Vst.h"
#include "app/PathResolver.h"
#include "plugin/ZoltryHost.h"
#include "plugin/ZoltryParameter.h"

namespace velmar::q9plugin {

using q9app::CParameter;

// The position in this table is the parameter index used in process() and ApplyParameter(), so
// entries must not be reordered. Fields are name, minimum, maximum, default and reserved; a name
// has room for 15 characters.
const Q9PluginProcessor::Descriptor Q9PluginProcessor::descriptors[kNumParameters] = {
    {"Card/Program", 0.0f, 1.0f, 0.39f, 0.0f}, {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},
    {"Osc Balance", 0.0f, 1.0f, 0.5f, 0.0f},   {"Cutoff", 0.0f, 1.0f, 0.5f, 0.0f},
    {"Resonance", 0.0f, 1.0f, 0.5f, 0.0f},     {"EG Intensity", 0.0f, 1.0f, 0.5f, 0.0f},
    {"Attack Time", 0.0f, 1.0f, 0.5f, 0.0f},   {"Decay Time", 0.0f, 1.0f, 0.5f, 0.0f},
    {"Release Time", 0.0f, 1.0f, 0.5f, 0.0f},  {"Fx1 Dry/Wet", 0.0f, 1.0f, 0.0f, 0.0f},
    {"Fx2 Dry/Wet", 0.0f, 1.0f, 0.0f, 0.0f},   {"Output Level", 0.0f, 1.0f, 0.8f, 0.0f},
    {"Pitchbend", 0.0f, 1.0f, 0.5f, 0.0f},     {"Modulation", 0.0f, 1.0f, 0.0f, 0.0f},
    {"Damper", 0.0f, 1.0f, 0.0f, 0.0f},        {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},
    {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},      {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},
    {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},      {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},
    {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},      {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},
    {"Reserved", 0.0f, 1.0f, 0.0f, 0.0f},
};

Q9PluginProcessor::Q9PluginProcessor(float sampleRate) {
    m_pVst = std::make_unique<q9app::CQ9Vst>(nullptr);
    // The facade keeps a raw pointer to the plug-in object, which therefore has to exist first.
    m_pZoltryHost = std::make_unique<ZoltryHost>(m_pVst.get());
    m_bInitialized = m_pVst->Initialize();
    if (m_bInitialized) {
        m_pVst->setSampleRate(sampleRate);
        m_pVst->resume();
        auto* host = m_pVst->GetHost();
        host->SetPreLoadData();
        host->LoadLibrary(q9app::PathResolver::ResolveSharedPath("library.cards"),
                          q9app::PathResolver::ResolveSharedPath("library2.cards"));
    }
    m_iRequestBank = 0;
    m_iRequestProgram = 0;
    for (int i = 0; i < kNumParameters; ++i)
        m_aSlots[i] = {0, descriptors[i].defaultValue};
    // Works without a host too, since ApplyParameter() then just clears the pending marks. Slot 0
    // leaves a program request behind, which the first unlocked process() loads.
    ApplyAllParameter(true);
}

Q9PluginProcessor::~Q9PluginProcessor() {
    // The facade goes first because it points into the plug-in object.
    m_pZoltryHost.reset();
    m_pVst.reset();
}

void Q9PluginProcessor::setParameter(int index, float value) {
    if (index < 0 || index >= kNumParameters)
        return;
    // Offset 0 marks the slot as pending for the next unlocked process(); nothing reaches the host
    // here.
    m_aSlots[index] = {0, value};
}

float Q9PluginProcessor::getParameter(int index) const {
    return index >= 0 && index < kNumParameters ? m_aSlots[index].value : 0.0f;
}

const Q9PluginProcessor::Descriptor* Q9PluginProcessor::getParameterDescription(int index) const {
    // An index out of range gets the last descriptor, a reserved one, so callers never receive
    // null.
    return &descriptors[index >= 0 && index < kNumParameters ? index : kNumParameters - 1];
}

std::string Q9PluginProcessor::getParameterDisplay(int) const {
    return "----";
}

void Q9PluginProcessor::setTempo(float tempo) {
    if (auto* host = m_pVst->GetHost())
        host->SetTempo(tempo);
}

void Q9PluginProcessor::resume() {
    if (auto* host = m_pVst->GetHost())
        host->Resume();
}

void Q9PluginProcessor::suspend() {
    if (auto* host = m_pVst->GetHost())
        host->Suspend();
}

void Q9PluginProcessor::SendMidi_(uint8_t status, uint8_t data1, uint8_t data2, int32_t offset, int size) {
    processShortMidi(*m_pVst, status, data1, data2, offset, size);
}

void Q9PluginProcessor::LoadRequestedProgram_() {
    if (auto* host = m_pVst->GetHost())
        host->LoadProgram(0, m_iRequestBank, m_iRequestProgram, false);
    // The stored values of slots 2 to 11 are sent again so that they also hold for the program
    // just loaded. This clears their pending marks as well.
    ApplyAllParameter(false);
}

bool Q9PluginProcessor::process(pelk::ProcessDataStructure<float>& data) {
    if (!m_pVst->GetHost())
        return false;
    bool changed = false;
    // While the presets are not loaded, events are not popped and MIDI is not forwarded, but the
    // block is still rendered below.
    if (!m_pZoltryHost->IsDspLocked()) {
        if (data.parameterChanges) {
            pelk::ValueChange<float> record;
            while (data.parameterChanges->pop(record)) {
                const int32_t offset = int32_t(record.offset);
                switch (record.index) {
                case 12: {
                    int p = CParameter::QuantizeToInt(record.value, 16384, 0);
                    // The clamp keeps the bend within 14 bits before it is split, low seven bits
                    // first: 8192 is sent as 0x00, 0x40.
                    p = p < 0 ? 0 : (p > 16383 ? 16383 : p);
                    SendMidi_(0xE0, uint8_t(p & 0x7F), uint8_t(p >> 7), offset, 3);
                    break;
                }
                case 13:
                    SendMidi_(0xB0, 0x01, uint8_t(CParameter::QuantizeToInt(record.value, 128, 0)), offset, 3);
                    break;
                case 14:
                    SendMidi_(0xB0, 0x40, uint8_t(CParameter::QuantizeToInt(record.value, 128, 0)), offset, 3);
                    break;
                default:
                    if (record.index >= 0 && record.index < kNumParameters) {
                        Slot& slot = m_aSlots[record.index];
                        // An event wins only with a later offset than the one pending. From an
                        // idle slot at -1, offsets 10, 5 and 20 store the first, drop the second
                        // and end with the third. The host gets just the final value, once per
                        // call.
                        if (slot.pendingOffset < offset) {
                            slot.pendingOffset = offset;
                            slot.value = record.value;
                            changed = true;
                        }
                    }
                    break;
                }
            }
        }
        // The program comes before the other slots because loading it reapplies them all. Clearing
        // m_bProgramRequest drops an older request that this newer choice replaces.
        if (m_aSlots[0].pendingOffset >= 0) {
            m_aSlots[0].pendingOffset = -1;
            const auto [bank, program] = ZoltryParameter::QuantizeProgramIndex(m_aSlots[0].value);
            m_iRequestBank = bank;
            m_iRequestProgram = program;
            m_bProgramRequest = false;
            LoadRequestedProgram_();
        } else if (m_bProgramRequest) {
            m_bProgramRequest = false;
            LoadRequestedProgram_();
        }
        for (int slot = 0; slot < kNumParameters; ++slot)
            if (m_aSlots[slot].pendingOffset >= 0)
                ApplyParameter(slot);
        // MIDI follows the program load and the parameter changes, so this block's notes reach the
        // plug-in object after them.
        if (data.midiInEvents) {
            for (const auto& message : *data.midiInEvents) {
                const int size = message.getSize();
                // Only messages of one to three bytes fit SendMidi_; longer ones, such as system
                // exclusive, are skipped.
                if (size < 1 || size > 3)
                    continue;
                const uint8_t* bytes = message.getData();
                SendMidi_(bytes[0], size > 1 ? bytes[1] : 0, size > 2 ? bytes[2] : 0,
                          int32_t(uint32_t(message.getTime())), size);
            }
        }
    }
    m_pVst->processReplacing(data.inputs, data.outputs, int32_t(data.frames));
    return changed;
}

void Q9PluginProcessor::ApplyParameter(int slot) {
    if (slot < 0 || slot >= kNumParameters)
        return;
    m_aSlots[slot].pendingOffset = -1;
    // Slots 12 to 14 act only as events, which process() sends as MIDI; here they and the reserved
    // slots just lose their pending mark.
    if (slot > 11)
        return;
    const float value = m_aSlots[slot].value;
    if (slot == 0) {
        const auto [bank, program] = ZoltryParameter::QuantizeProgramIndex(value);
        m_iRequestBank = bank;
        m_iRequestProgram = program;
        m_bProgramRequest = true;
        return;
    }
    if (slot == 1)
        return;
    auto* host = m_pVst->GetHost();
    if (!host)
        return;
    const int v = CParameter::QuantizeToInt(value, 101, 0);
    if (slot <= 8) {
        // Slots 2 to 8 address parameters 18 to 24 with a value centred on zero: slot 3 with v =
        // 75 sends 25 to parameter 19.
        host->SetTrackParameter(0, 16 + slot, 0, v - 50, nullptr);
    } else if (slot == 9 || slot == 10) {
        // Each wet/dry slot sets two neighbouring rows to the same value: slot 9 rows 2 and 3,
        // slot 10 rows 4 and 5.
        const int row = slot == 9 ? 2 : 4;
        host->SetIFxRoutingParameter(0, row, 0, v, nullptr);
        host->SetIFxRoutingParameter(0, row + 1, 0, v, nullptr);
    } else {
        host->SetMasterVolume(CParameter::RegulateFromInt(v, 101, 0));
    }
}

void Q9PluginProcessor::ApplyAllParameter(bool withProgram) {
    if (withProgram) {
        ApplyParameter(0);
        ApplyParameter(1);
    }
    for (int slot = 2; slot < kNumParameters; ++slot)
        ApplyParameter(slot);
}

void Q9PluginProcessor::ApplyProgram() {
    // Loads at once with the bank and program last requested, without waiting for process().
    LoadRequestedProgram_();
}

void Q9PluginProcessor::InitializeParameters() {
    m_iRequestBank = 0;
    m_iRequestProgram = 0;
    for (int i = 0; i < kNumParameters; ++i)
        m_aSlots[i] = {0, descriptors[i].defaultValue};
    // As in the constructor, the default program is only requested here and loads in a later
    // process().
    ApplyAllParameter(true);
}

} // namespace velmar::q9plugin
