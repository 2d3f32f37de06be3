#include "plugin/SorvikTooltipProvider.h"

namespace velmar::sorvik::tooltip {

std::string SorvikTooltipProvider::getCaption(unsigned long) {
    return {};
}

float SorvikTooltipProvider::getParameter(unsigned long index) {
    return reserve_(index) ? values[index] : 0.0f;
}

void SorvikTooltipProvider::setParameter(unsigned long index, float value) {
    if (reserve_(index))
        values[index] = value;
}

// Grows the table with zeros to hold index; false for an index beyond any instrument's parameters.
bool SorvikTooltipProvider::reserve_(unsigned long index) {
    if (index >= kMaxParameters)
        return false;
    if (values.size() <= index)
        values.resize(index + 1, 0.0f);
    return true;
}

} // namespace velmar::sorvik::tooltip
