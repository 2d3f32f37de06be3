// An entry of a state-image list that supplies its picture itself.
#pragma once

#include <memory>

#include "ui/Image.h"

class SMImageSource {
public:
    virtual ~SMImageSource() = default;
    virtual std::shared_ptr<ui::Image> image() const = 0;
};
