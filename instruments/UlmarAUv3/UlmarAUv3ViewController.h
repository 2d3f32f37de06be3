#pragma once

// The Ulmar editor: the common editor core with Ulmar's tooltip provider and no panel of
// its own (it has none yet). It follows the engine's reports, gives tooltip texts and
// captions and keeps the provider's values, all through the shared base.

#include <memory>

#include "ui/SorvikInstrumentEditorController.h"

class UlmarAUv3ViewController : public SorvikInstrumentEditorController {
public:
    explicit UlmarAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);

protected:
    ControlTable* controlTable() override { return nullptr; }
};
