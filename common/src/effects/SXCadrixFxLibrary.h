#pragma once

// The 26 effect types a user can choose for an instrument's effect slot, with the
// captions of their two edit knobs. Ids are the steps of an instrument's effect-type
// parameter (not the slot host's ids; the macro layer translates one into the other).

#include <string>
#include <vector>

class SXCadrixFxLibrary {
public:
    static int numEffects();
    static std::vector<std::string> getAllEffectNames();
    // "invalid" for an id outside 0..25.
    static std::string getEffectName(unsigned long id);
    // which 0 is the Edit1 caption, 1 the Edit2 caption; "invalid" for anything else.
    // A knob the effect does not use has the empty caption.
    static std::string getEffectParameterName(unsigned long id, unsigned long which);
};
