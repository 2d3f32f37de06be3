// A control whose value is a float within a range, stepped by a shared quantizer.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/IParameterQuantizer.h"
#include "ui/SMControl.h"

class SMContinuousStateControl : public SMControl {
public:
    virtual std::shared_ptr<IParameterQuantizer> quantizer() const = 0;
    virtual void setQuantizer(std::shared_ptr<IParameterQuantizer> quantizer) = 0;
    virtual uint64_t resolution() const = 0;
    virtual void setResolution(uint64_t resolution) = 0;
    virtual float minValue() const = 0;
    virtual void setMinValue(float value) = 0;
    virtual float maxValue() const = 0;
    virtual void setMaxValue(float value) = 0;
    virtual float currentValue() const = 0;
    virtual void setCurrentValue(float value) = 0;
};
