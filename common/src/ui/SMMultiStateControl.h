// A control that shows one of a number of states.
#pragma once

#include <cstdint>

#include "ui/SMControl.h"

class SMMultiStateControl : public SMControl {
public:
    virtual uint64_t numberOfStates() const = 0;
    virtual int64_t currentState() const = 0;
    virtual void setCurrentState(int64_t state) = 0;
};
