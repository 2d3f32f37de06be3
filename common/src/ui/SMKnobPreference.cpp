#include "ui/SMKnobPreference.h"

SMKnobPreference::SMKnobPreference()
{
    defaultKnobMode_.store(UIKnobModeLinear);
    load();
}

SMKnobPreference& SMKnobPreference::sharedInstance()
{
    static SMKnobPreference instance; // thread-safe once-only construction
    return instance;
}

int SMKnobPreference::knobModeFor(int mode)
{
    return mode != 0 ? mode : sharedInstance().defaultKnobMode();
}

int SMKnobPreference::defaultKnobMode() const { return defaultKnobMode_.load(); }

void SMKnobPreference::setDefaultKnobMode(int mode)
{
    if (mode != UIKnobModeLinear && mode != UIKnobModeRotary)
        return;
    if (defaultKnobMode_.load() != mode)
        defaultKnobMode_.store(mode);
}
