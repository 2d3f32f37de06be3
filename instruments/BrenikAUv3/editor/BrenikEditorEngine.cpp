#include "BrenikEditorEngine.h"

namespace velmar::brenik {

std::shared_ptr<BrenikEditorEngine> brenikEditorEngine(velmar::pelk::Generator<float>* generator) {
    auto* engine = dynamic_cast<BrenikEditorEngine*>(generator);
    // The processor owns itself; the pointer shares no ownership.
    return engine ? std::shared_ptr<BrenikEditorEngine>(std::shared_ptr<void>(), engine) : nullptr;
}

} // namespace velmar::brenik
