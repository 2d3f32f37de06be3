// A layer of the drawing tree: geometry (bounds, position, transform around the centre),
// look (background, contents bitmap, border, corners, opacity) and sublayers. Views keep
// their geometry here; rendering walks the layer tree.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Animation.h"
#include "graphics/Color.h"
#include "graphics/Context.h"
#include "graphics/Geometry.h"
#include "graphics/Image.h"
#include "graphics/Transform3D.h"

namespace ca {

class Layer;

// Draws a layer's own content (a view for its backing layer).
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    virtual void drawLayer(Layer& layer, cg::Context& context) = 0;
};

enum class ContentsGravity { Resize, ResizeAspect, ResizeAspectFill, Center, TopLeft };

// How contents are sampled when drawn smaller (minification) or larger (magnification).
enum class Filter { Linear, Nearest };

class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer() = default;
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    static std::shared_ptr<Layer> layer() { return std::make_shared<Layer>(); }

    // Geometry. The anchor point is the centre: position is where the centre of the
    // bounds sits in the superlayer, and the transform turns around it.
    cg::Rect bounds() const { return bounds_; }
    void setBounds(const cg::Rect& bounds);
    cg::Point position() const { return position_; }
    void setPosition(cg::Point position);
    cg::AffineTransform affineTransform() const { return transform_; }
    void setAffineTransform(const cg::AffineTransform& transform);
    // The 3-D transform. One without perspective is the affine transform; one with
    // perspective draws the layer's flattened content warped onto the screen, and points
    // map through it exactly.
    Transform3D transform() const;
    void setTransform(const Transform3D& transform);
    bool hasPerspective() const { return perspective_.has_value(); }
    // Sublayers draw in order of their z positions, equal ones in sublayer order.
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { zPosition_ = z; }
    // The bounding box of the transformed bounds in the superlayer. Setting it with a
    // scale or quarter-turn transform sizes the bounds so the transformed box matches.
    cg::Rect frame() const;
    void setFrame(const cg::Rect& frame);

    // Maps a point of this layer to its superlayer and back, and between any two layers
    // of one tree (nullptr: the root of this layer's tree).
    cg::AffineTransform transformToSuperlayer() const;
    cg::AffineTransform transformToRoot() const;
    cg::Point convertPointToLayer(cg::Point p, const Layer* layer) const;
    cg::Point convertPointFromLayer(cg::Point p, const Layer* layer) const;
    // The bounding box of the converted corners.
    cg::Rect convertRectToLayer(const cg::Rect& r, const Layer* layer) const;
    cg::Rect convertRectFromLayer(const cg::Rect& r, const Layer* layer) const;
    // One step up or down the tree, perspective included; a point with no image is at
    // infinity.
    cg::Point pointToSuperlayer(cg::Point p) const;
    cg::Point pointFromSuperlayer(cg::Point p) const;

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    std::optional<cg::Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<cg::Color> color) { backgroundColor_ = color; }
    std::shared_ptr<cg::Image> contents() const { return contents_; }
    void setContents(std::shared_ptr<cg::Image> image) { contents_ = std::move(image); }
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity g) { contentsGravity_ = g; }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double s) { contentsScale_ = s > 0 ? s : 1.0; }
    // The part of the contents shown, in unit coordinates of the image ({0, 0, 1, 1}: all).
    cg::Rect contentsRect() const { return contentsRect_; }
    void setContentsRect(const cg::Rect& r) { contentsRect_ = r; }
    Filter minificationFilter() const { return minificationFilter_; }
    void setMinificationFilter(Filter f) { minificationFilter_ = f; }
    Filter magnificationFilter() const { return magnificationFilter_; }
    void setMagnificationFilter(Filter f) { magnificationFilter_ = f; }
    // A rasterized layer is drawn, with its sublayers, into a bitmap of its bounds at
    // rasterizationScale pixels per point, which is then shown through the layer's filters.
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool rasterize) { shouldRasterize_ = rasterize; }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double s) { rasterizationScale_ = s > 0 ? s : 1.0; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    cg::Color borderColor() const { return borderColor_; }
    void setBorderColor(const cg::Color& c) { borderColor_ = c; }
    // The shadow drawn under the layer and its sublayers: their shape in `shadowColor` at
    // `shadowOpacity`, blurred over `shadowRadius` points and moved by `shadowOffset`. No
    // shadow while the opacity is 0 (the default).
    cg::Color shadowColor() const { return shadowColor_; }
    void setShadowColor(const cg::Color& c) { shadowColor_ = c; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { shadowOpacity_ = std::clamp(o, 0.0, 1.0); }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { shadowRadius_ = std::max(0.0, r); }
    cg::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const cg::Size& offset) { shadowOffset_ = offset; }
    // A layer whose alpha, drawn in this layer's coordinates, decides where this layer
    // and its sublayers show: nowhere outside its filled area. Not a sublayer.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask) { mask_ = std::move(mask); }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m) { masksToBounds_ = m; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Local time: (the superlayer's time - beginTime) x speed + timeOffset, the root's
    // parent time being the media time. Speed 0 holds the layer's animations still.
    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }
    double timeOffset() const { return timeOffset_; }
    void setTimeOffset(double offset) { timeOffset_ = offset; }
    double beginTime() const { return beginTime_; }
    void setBeginTime(double time) { beginTime_ = time; }
    // `time` of `layer` (nullptr: the media time) in this layer's local time.
    double convertTimeFromLayer(double time, const Layer* layer) const;

    // Tree.
    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void removeFromSuperlayer();

    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* delegate) { delegate_ = delegate; }
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    // Runs the layer's own drawing (and so its delegate's) when marked, into a scratch
    // bitmap: what the drawing changes besides pixels happens without a full render.
    void displayIfNeeded();

    // Animation records, by key. Adding one under a key that is in use replaces it
    // (the old one completes with false).
    void addAnimation(const Animation& animation, const std::string& key);
    std::shared_ptr<const Animation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();

    // Draws this layer and its sublayers; the context is in superlayer coordinates.
    void render(cg::Context& context);
    // The same in this layer's own coordinates (its position and transform left out).
    void renderInContext(cg::Context& context);

protected:
    // This layer's own content, in its coordinates; the base draws through the delegate.
    virtual void drawInContext(cg::Context& context);

private:
    void drawContents_(cg::Context& context);
    void drawContentsPart_(cg::Context& context, const cg::Rect& r);
    void renderRasterized_(cg::Context& context);
    void renderShadow_(cg::Context& context);
    void renderUnmasked_(cg::Context& context);
    void renderLayer_(cg::Context& context);
    void renderWarped_(cg::Context& context);
    bool perspectiveOnPathToRoot_() const;
    void finishAnimation_(const std::shared_ptr<Animation>& animation);
    size_t indexOf_(const Layer* layer) const;

    cg::Rect bounds_;
    cg::Point position_;
    cg::AffineTransform transform_;
    std::optional<Transform3D> perspective_;
    double zPosition_ = 0.0;
    bool hidden_ = false;
    double opacity_ = 1.0;
    std::optional<cg::Color> backgroundColor_;
    std::shared_ptr<cg::Image> contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;
    double contentsScale_ = 1.0;
    cg::Rect contentsRect_{0, 0, 1, 1};
    Filter minificationFilter_ = Filter::Linear;
    Filter magnificationFilter_ = Filter::Linear;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1.0;
    double cornerRadius_ = 0.0;
    double borderWidth_ = 0.0;
    cg::Color borderColor_{0, 0, 0, 1};
    bool masksToBounds_ = false;
    std::shared_ptr<Layer> mask_;
    cg::Color shadowColor_{0, 0, 0, 1};
    double shadowOpacity_ = 0.0;
    double shadowRadius_ = 3.0;
    cg::Size shadowOffset_{0, -3};
    std::string name_;
    double speed_ = 1.0;
    double timeOffset_ = 0.0;
    double beginTime_ = 0.0;
    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    LayerDelegate* delegate_ = nullptr;
    bool needsDisplay_ = false;
    std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations_;
};

// Seconds on the main run loop's clock: the time base of layer timing.
double currentMediaTime();

} // namespace ca
