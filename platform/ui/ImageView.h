// Shows an image (or its highlighted image while highlighted), placed by the content mode;
// template images take the tint colour. Takes no touches by default.
#pragma once

#include <memory>

#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const cg::Rect& frame);
    explicit ImageView(std::shared_ptr<Image> image); // sized to the image
    ImageView(std::shared_ptr<Image> image, std::shared_ptr<Image> highlightedImage);

    const std::shared_ptr<Image>& image() const { return image_; }
    virtual void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    virtual void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // The image drawn now.
    std::shared_ptr<Image> displayedImage() const;

    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
};

// Where an image of `imageSize` goes in `bounds` under `mode`.
cg::Rect contentRectForMode(ContentMode mode, const cg::Rect& bounds, cg::Size imageSize);

} // namespace ui
