#pragma once

// The macro controller of a processor over a generator type: creates the
// control targets that forward to the generator, tells the processor when the
// parameter set or the control-change map changed, runs MIDI learn and keeps
// the native-mode map.

#include "plugin/Generator.h"
#include "plugin/MacroControllerBase.h"
#include "plugin/MacroNativeModeMap.h"
#include "plugin/MacroParameterControlTarget.h"
#include "plugin/PluginListener.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace velmar::pelk {

template <class G> class MacroController : public MacroControllerBase {
public:
    explicit MacroController(G* generator, unsigned long numberOfBanks = 4);
    ~MacroController() override;

    G* getGenerator() const { return generator_; }
    // The owning processor, told of changes through parametersUpdated().
    void setProcessor(PluginListener* processor) { processor_ = processor; }
    PluginListener* getProcessor() const { return processor_; }

    // Set by the control-change map view while it is on screen.
    void setLearnMode(bool on) { learnMode_.store(on); }
    bool getLearnMode() const { return learnMode_.load(); }
    void setLearnTarget(int32_t parameter) { learnTarget_.store(parameter); }
    int32_t getLearnTarget() const { return learnTarget_.load(); }

    // With learn on and a target chosen: cc 0 to 127 is a received control
    // change (render thread) that now drives the target; -1 takes the
    // target's control change away (main thread, the map view). The processor
    // is told when the map changed.
    void learnControlChange(int cc) noexcept;

    bool loadNativeModeMap(const std::string& path) { return nativeModeMap_.load(path); }
    midi_controller::MacroNativeModeMap& nativeModeMap() { return nativeModeMap_; }

    void parametersChanged() override;

protected:
    std::unique_ptr<MacroParameterControlTarget> createControlTarget() override;

private:
    G* generator_ = nullptr;
    PluginListener* processor_ = nullptr;
    std::atomic<bool> learnMode_{false};
    std::atomic<int32_t> learnTarget_{-1};
    midi_controller::MacroNativeModeMap nativeModeMap_;
};

extern template class MacroController<Generator<float>>;

} // namespace velmar::pelk
