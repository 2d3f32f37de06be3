#pragma once

// The translucent overlay over the Yorvin screens: draws its image at 20 % opacity and
// lets every touch through to the screen controls below.

#include <memory>

#include "ui/Image.h"
#include "ui/View.h"

class SVVIScreenTopView : public ui::View {
public:
    explicit SVVIScreenTopView(const cg::Rect& frame);

    const std::shared_ptr<ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<ui::Image> image) { image_ = std::move(image); }
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

private:
    std::shared_ptr<ui::Image> image_;
};
