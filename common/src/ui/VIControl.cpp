/*
 * Stores the value and its bounds, skipping the redraw for an unchanged number; moving a bound
 * does not clamp the value.
 */
#include "ui/VIControl.h"

void VIControl::setValue(float value)
{
    if (value == value_)
        return;
    value_ = value;
    setNeedsDisplay();
}

void VIControl::setMinimum(float minimum)
{
    if (minimum == minimum_)
        return;
    minimum_ = minimum;
    setNeedsDisplay();
}

void VIControl::setMaximum(float maximum)
{
    if (maximum == maximum_)
        return;
    maximum_ = maximum;
    setNeedsDisplay();
}
