/*
 * Ties the macro controls to a generator type: targets wrap the generator pointer, MIDI learn
 * edits the control-change map, and changes reach the processor when one is set.
 */
#include "plugin/MacroController.h"

namespace velmar::pelk {

template <class G>
MacroController<G>::MacroController(G* generator, unsigned long numberOfBanks)
    : MacroControllerBase(numberOfBanks), generator_(generator) {}

// Notifies here because the base destructor can no longer reach this class's parametersChanged; a
// processor still set must be alive.
template <class G> MacroController<G>::~MacroController() {
    clearControls_(true);
}

template <class G> void MacroController<G>::learnControlChange(int cc) noexcept {
    if (!learnMode_.load() || cc > 127)
        return;
    // Read once, so the test and the use see the same target.
    const int32_t target = learnTarget_.load();
    if (target < 0)
        return;
    const bool changed = cc < 0 ? controlChangeMap().learn(-1, uint64_t(target))
                                : controlChangeMap().learnOnRender(uint8_t(cc), uint64_t(target));
    if (changed)
        parametersChanged();
}

template <class G> void MacroController<G>::parametersChanged() {
    if (processor_)
        processor_->parametersUpdated();
}

template <class G> std::unique_ptr<MacroParameterControlTarget> MacroController<G>::createControlTarget() {
    return std::make_unique<MacroParameterControlTargetAny<G*>>(generator_);
}

template class MacroController<Generator<float>>;

} // namespace velmar::pelk
