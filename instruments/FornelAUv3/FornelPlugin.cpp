/*
 * Adapts the instrument to the host's processor interface: each block applies the queued parameter
 * changes, then the MIDI events, then renders, so notes in a block start with that block's
 * parameters.
 */
#include "FornelPlugin.h"

namespace velmar::sorvik::plugin::fornel {

FornelPlugin::FornelPlugin() : instrument_(std::make_unique<Fornel>()) {}

FornelPlugin::~FornelPlugin() = default;

void FornelPlugin::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    bool changed = false;
    if (data.parameterChanges) {
        velmar::pelk::ValueChange<float> change;
        while (data.parameterChanges->pop(change)) {
            instrument_->SetFloatParameter(change.index, change.value);
            changed = true;
        }
    }
    instrument_->ProcessEvents(data.midiInEvents);
    // Without both output channels nothing is rendered, though parameters and events have still
    // been applied.
    if (data.outputs && data.outputs[0] && data.outputs[1])
        instrument_->ProcessReplacing(data.outputs, int(data.frames));
    if (changed && listener_)
        listener_->parametersUpdated();
}

bool FornelPlugin::getParameterDescription(int index, velmar::pelk::ParameterDescription* description) {
    return description && instrument_->GetParameterDescription(index, *description);
}

} // namespace velmar::sorvik::plugin::fornel
