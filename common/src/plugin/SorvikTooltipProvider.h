#pragma once

// Base of the instruments' tooltip providers: a caption and a value text per
// parameter index. It keeps the last value reported for every parameter so
// that a provider can phrase one parameter's value according to others.
// Not synchronised: one thread at a time.

#include <string>
#include <vector>

namespace velmar::sorvik::tooltip {

class SorvikTooltipProvider {
public:
    virtual ~SorvikTooltipProvider() = default;

    // The parameter's title; empty means the editor shows the parameter's own name.
    virtual std::string getCaption(unsigned long index);
    // The value text; empty means the provider has no text of its own.
    virtual std::string getTooltip(unsigned long index) = 0;

    // The stored value; a parameter never stored reads 0.
    float getParameter(unsigned long index);
    void setParameter(unsigned long index, float value);

    // Indexes from here on are ignored rather than grown into.
    static constexpr unsigned long kMaxParameters = 1ul << 16;

protected:
    std::vector<float> values;

private:
    bool reserve_(unsigned long index);
};

} // namespace velmar::sorvik::tooltip
