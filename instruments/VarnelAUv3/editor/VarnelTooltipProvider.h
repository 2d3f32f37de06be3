#pragma once

// Value texts of the Varnel panel's macro parameters; other parameters get none, so a host
// shows their own display texts. Captions are empty: the editor shows the macro parameter's
// own name.

#include "plugin/SorvikTooltipProvider.h"

class VarnelTooltipProvider : public velmar::sorvik::tooltip::SorvikTooltipProvider {
public:
    // The panel's macro parameters, 0 to 28.
    static constexpr unsigned long kPanelParameters = 29;

    std::string getTooltip(unsigned long index) override;
};
