// Macro chunks (an instrument's macro parameters, curves and factory programs) read into
// a fresh controller that builds its controls from them, written again and read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugin/Generator.h"
#include "plugin/MacroController.h"
#include "plugin/PluginListener.h"

namespace {

struct Listener : velmar::pelk::PluginListener {
    void parametersUpdated() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Listener listener;
    velmar::pelk::MacroController<velmar::pelk::Generator<float>> controller{nullptr};
    controller.setProcessor(&listener);
    if (!controller.loadMacroChunk(data, size, true))
        return 0;
    const std::vector<uint8_t> written = controller.getMacroChunk();
    velmar::pelk::MacroController<velmar::pelk::Generator<float>> again{nullptr};
    again.setProcessor(&listener);
    if (!again.loadMacroChunk(written.data(), written.size(), true))
        __builtin_trap();
    return 0;
}
