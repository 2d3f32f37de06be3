#include "SVPalvioImageDistributor.h"

namespace {

const char* const kImageNames[SVPalvioImageDistributor::kCount] = {
    "Palvio_KnobLarge",           "Palvio_KnobSmall",         "Soltra_Wheel",
    "Palvio_SyncButtonOff",       "Palvio_SyncButtonOn",      "Palvio_SyncButtonPushed",
    "Palvio_background",          "Palvio_OctUpButtonOff",    "Palvio_OctDownButtonOff",
    "Palvio_ScaleButtonOff",      "Palvio_KeyWhiteOff",       "Palvio_KeyWhiteOn",
    "Palvio_KeyBlackOff",         "Palvio_KeyBlackOn",        "Palvio_ProgramDisplay",
    "Palvio_ProgramButtonUpOff",  "Palvio_ProgramButtonUpOn", "Palvio_ProgramButtonDownOff",
    "Palvio_ProgramButtonDownOn", "Palvio_ProgramButtonUpOff", "Palvio_ProgramButtonUpOn",
};

} // namespace

SVPalvioImageDistributor::SVPalvioImageDistributor() : imageBundle_(PalvioImageLocator::bundle()) {
    names_.reserve(kCount);
    images_.reserve(kCount);
    for (const char* name : kImageNames) {
        names_.emplace_back(name);
        images_.emplace_back();
    }
}

std::shared_ptr<ui::Image> SVPalvioImageDistributor::image(int index) {
    if (index < 0 || size_t(index) >= names_.size())
        return nullptr;
    auto& slot = images_[size_t(index)];
    if (!slot)
        slot = ui::Image::imageNamed(names_[size_t(index)], imageBundle_);
    return slot;
}
