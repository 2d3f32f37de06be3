/*
 * Gives the base factory's fixed answer: null, with a reason if error is non-null.
 */
#include "audiounit/ViewController.h"

namespace au {

std::shared_ptr<AudioUnit>
ViewController::createAudioUnitWithComponentDescription(const ComponentDescription&, std::string* error) {
    if (error)
        *error = "this view controller creates no audio unit";
    return nullptr;
}

} // namespace au
