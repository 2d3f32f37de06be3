/*
 * Ties the value columns of a voice group to slots of the glide pool. A unit registers a slot for
 * an entry first, then starts or refreshes it by the stored slot id, and re-points the slot when
 * its column has changed place. The pool comes from the domain data given at construction.
 */
#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include "plugin/synth/vstxsynth/DrumDebugCheck.h"
#include "plugin/synth/vstxsynth/Q53710DrumSorvikDomainData.h"

namespace velmar::sorvik::plugin::cadrix {

Q53710DrumCoefInterpolator16Pool* DrumUnitProcessor4::getIPPool() const noexcept {
    SORVIK_DRUM_CHECK(sorvikDomainData_ != nullptr, "getIPPool", file_, "sorvikDomainData_");
    return sorvikDomainData_ ? &sorvikDomainData_->pool() : nullptr;
}

// The argument only gates the call: the slot work goes through the held domain data, so both must
// be non-null.
bool DrumUnitProcessor4::checkDomainData_(const Q53710DrumSorvikDomainData* domainData,
                                          const char* function) const noexcept {
    SORVIK_DRUM_CHECK(domainData != nullptr, function, file_, "sorvikDomainData");
    return domainData != nullptr && sorvikDomainData_ != nullptr;
}

void DrumUnitProcessor4::registerSlot_(Q53710DrumSorvikDomainData* domainData, int e, int32_t* slots,
                                       int32_t* values, int32_t retention) noexcept {
    if (!checkDomainData_(domainData, "registerModulePools"))
        return;
    slots[e] = getIPPool()->registerChannel(&values[e], retention);
}

void DrumUnitProcessor4::updateSlot_(Q53710DrumSorvikDomainData* domainData, int e, const int32_t* slots,
                                     int32_t* values) noexcept {
    if (!checkDomainData_(domainData, "updateModulePools"))
        return;
    getIPPool()->repoint(slots[e], &values[e]);
}

// Needs a registered slot and a held domain data. The slot is set even when v equals the old
// value, unlike in a refresh.
void DrumUnitProcessor4::startValue_(int32_t* values, const int32_t* slots, int e, int32_t v,
                                     int32_t coef) noexcept {
    values[e] = v;
    getIPPool()->setValue(slots[e], coef);
}

void DrumUnitProcessor4::refreshValue_(int32_t* values, const int32_t* slots, int e, int32_t v,
                                       int32_t coef) noexcept {
    // Only v is compared, so an unchanged value leaves the slot's target alone even if coef
    // differs.
    if (values[e] == v)
        return;
    values[e] = v;
    getIPPool()->setTarget(slots[e], coef);
}

} // namespace velmar::sorvik::plugin::cadrix
