// A drawing context on a cairo surface: transforms, paths, fills, images, gradients and
// text laid out by pango. Text rendering uses fixed font options (grey antialiasing, no
// hinting) so the same drawing gives the same pixels on every run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "graphics/Image.h"

typedef struct _cairo cairo_t;

namespace cg {

enum class TextAlignment { Left, Center, Right };

// How text is set: a fontconfig family, a size in points, weight and slant.
struct TextAttributes {
    std::string family = "DejaVu Sans";
    double size = 12.0;
    int weight = 400; // 300 light, 400 regular, 500 medium, 700 bold
    bool italic = false;
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::Left;
    int maximumLines = 0; // 0: as many as needed; otherwise the last line ends in an ellipsis
    bool wraps = true;    // break lines at the width; false keeps one line
    bool wrapsCharacters = false; // with wraps: break anywhere in a word, not between words
    double kern = 0.0;    // points of letter spacing added between characters
};

enum class BlendMode { Normal, Clear, Copy, Multiply };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

class Context {
public:
    // Draws into `target` (which it keeps alive); user space is in points, `scale`
    // pixels per point.
    Context(std::shared_ptr<Image> target, double scale);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::shared_ptr<Image> target() const { return target_; }
    cairo_t* cairo() const { return cr_; }

    void saveGState();
    void restoreGState();
    void translateCTM(double x, double y);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double radians);
    void concatCTM(const AffineTransform& t);

    // Multiplies every later fill, stroke and image (kept with the graphics state).
    void setAlpha(double alpha);
    double alpha() const;
    void setBlendMode(BlendMode mode);
    // Groups the drawing until endTransparencyLayer and composites it with `alpha`.
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();
    // Ends the group as endTransparencyLayer does, composited only where `mask`, scaled
    // into `rect`, is opaque (the mask's alpha weighs each pixel).
    void endTransparencyLayerWithMask(const Rect& rect, const Image& mask);

    void setFillColor(const Color& c);
    void setStrokeColor(const Color& c);
    void setLineWidth(double w);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);

    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void clearRect(const Rect& r);
    void fillEllipseInRect(const Rect& r);
    void strokeEllipseInRect(const Rect& r);

    void beginPath();
    void moveToPoint(Point p);
    void addLineToPoint(Point p);
    void addRect(const Rect& r);
    void addEllipseInRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    // Angles in radians, clockwise on screen from the positive x axis.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void closePath();
    void fillPath();
    // Fills the path by the even-odd rule: a point inside an even number of its
    // contours stays empty, so overlapping shapes cut holes in each other.
    void eoFillPath();
    void strokePath();
    void clip();
    void clipToRect(const Rect& r);

    // Draws `image` scaled into `rect`, upright.
    void drawImage(const Rect& rect, const Image& image);
    // Pixel-art drawing: without antialiasing edges stay hard; without interpolation
    // drawImage samples the nearest pixel. Both belong to the graphics state.
    enum class InterpolationQuality { Default, None };
    void setShouldAntialias(bool antialias);
    void setInterpolationQuality(InterpolationQuality quality);
    // Draws the pixels of `source` (a rectangle of the image, in pixels) scaled into
    // `rect`, sampled with `filter`: nearest keeps pixel art sharp.
    enum class ImageFilter { Linear, Nearest };
    void drawImagePart(const Rect& rect, const Image& image, const Rect& source, ImageFilter filter);
    // Fills `rect` with `color` wherever `image` is opaque (template images).
    void drawImageAsMask(const Rect& rect, const Image& image, const Color& color);
    void drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations,
                            Point start, Point end);

    // Lays `text` out in the width of `rect` from its top edge; returns the size used.
    Size drawText(const std::string& text, const Rect& rect, const TextAttributes& attributes);
    // The size `text` takes when laid out in `width` points (unbounded when <= 0).
    static Size measureText(const std::string& text, const TextAttributes& attributes, double width = 0);
    // Families fontconfig knows, for resolving font names.
    static bool isFontFamilyAvailable(const std::string& family);

private:
    struct State {
        Color fill{0, 0, 0, 1};
        Color stroke{0, 0, 0, 1};
        double alpha = 1.0;
        bool nearest = false;
    };
    void setSource_(const Color& c);

    std::shared_ptr<Image> target_;
    cairo_t* cr_ = nullptr;
    std::vector<State> states_{State{}};
    std::vector<double> groupAlphas_;
};

} // namespace cg
