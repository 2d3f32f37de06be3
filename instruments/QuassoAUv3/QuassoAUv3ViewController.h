#pragma once

// The Quasso editor: the common editor core with Quasso's tooltip provider and no panel of
// its own (it has none yet), and the two sample-name methods the pad editors share: the
// path and the display name of a stored sample identifier, from the engine's catalogue.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/SorvikInstrumentEditorController.h"

class QuassoAUv3ViewController : public SorvikInstrumentEditorController {
public:
    explicit QuassoAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);

    // Empty when the catalogue does not know the identifier (or there is no plug-in).
    std::string retrieveSamplePath(uint64_t identifier) const;
    // The file name without its extension; "N/A" without a plug-in, path or name.
    std::string retrieveSampleName(uint64_t identifier) const;

protected:
    ControlTable* controlTable() override { return nullptr; }
};
