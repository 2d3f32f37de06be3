/*
 * Draws the finder's symbols and lays out the row that shows them. symbolImage draws a symbol on
 * first demand and keeps it in a table shared by the whole process; symbolName searches that table
 * the other way, from image to name. In a row, the icon view turns its touches into press states
 * and hands them to the recogniser, which stores the state and then calls its target. The cell
 * owns both the icon and the recogniser, and the icon refers to the recogniser only weakly.
 */
#include "sampleimport/SVFinderCellView.h"

#include <map>
#include <mutex>

namespace finderui {

namespace {

struct Symbols {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<ui::Image>> byName;
};

// Built on first use and kept for the life of the process. Nothing here erases entries, so a
// stored image's address stays tied to its name, which symbolName relies on.
Symbols& symbols() {
    static Symbols shared;
    return shared;
}

// A plain drawing per symbol family, in template mode so that tints apply.
void drawSymbol(const std::string& name, cg::Context& c) {
    const cg::Rect box{3, 3, 18, 18};
    c.setLineWidth(1.6);
    c.setStrokeColor(cg::Color{0, 0, 0, 1});
    c.setFillColor(cg::Color{0, 0, 0, 1});
    const bool filled = name.find(".fill") != std::string::npos;
    // The order of the tests matters: "square.and.arrow.down" also starts with "square", so its
    // exact test has to come before that prefix test. Exact tests take no variants: "play.fill"
    // would be drawn as the page, while "folder.badge.plus" is drawn as a folder.
    if (name.rfind("folder", 0) == 0) {
        c.strokeRect({3, 7, 18, 13});
        c.fillRect({3, 5, 8, 3});
    } else if (name == "play") {
        c.beginPath();
        c.moveToPoint({7, 4});
        c.addLineToPoint({19, 12});
        c.addLineToPoint({7, 20});
        c.closePath();
        c.fillPath();
    } else if (name == "ellipsis") {
        for (double x : {5.0, 11.0, 17.0})
            c.fillEllipseInRect({x, 10.5, 3, 3});
    } else if (name == "square.and.arrow.down") {
        c.beginPath();
        c.moveToPoint({5, 10});
        c.addLineToPoint({5, 21});
        c.addLineToPoint({19, 21});
        c.addLineToPoint({19, 10});
        c.moveToPoint({12, 3});
        c.addLineToPoint({12, 15});
        c.moveToPoint({8, 11});
        c.addLineToPoint({12, 15});
        c.addLineToPoint({16, 11});
        c.strokePath();
    } else if (name == "checkmark.square") {
        c.strokeRect(box);
        c.beginPath();
        c.moveToPoint({7, 12});
        c.addLineToPoint({11, 16});
        c.addLineToPoint({17, 8});
        c.strokePath();
    } else if (name.rfind("square", 0) == 0) {
        if (filled)
            c.fillRect(box);
        else
            c.strokeRect(box);
    } else if (name.rfind("speaker", 0) == 0) {
        c.fillRect({4, 9, 5, 6});
        // Circles around the canvas centre (12, 12): radius 4 gives the box {8, 8, 8, 8} and
        // radius 10 gives {2, 2, 20, 20}.
        for (double r : {4.0, 7.0, 10.0})
            c.strokeEllipseInRect({12 - r, 12 - r, 2 * r, 2 * r});
    } else if (name == "magnifyingglass") {
        c.strokeEllipseInRect({4, 4, 11, 11});
        c.beginPath();
        c.moveToPoint({14, 14});
        c.addLineToPoint({20, 20});
        c.strokePath();
    } else if (name == "xmark") {
        c.beginPath();
        c.moveToPoint({5, 5});
        c.addLineToPoint({19, 19});
        c.moveToPoint({19, 5});
        c.addLineToPoint({5, 19});
        c.strokePath();
    } else {
        // Documents and everything else: a page with a folded corner.
        c.beginPath();
        c.moveToPoint({6, 3});
        c.addLineToPoint({15, 3});
        c.addLineToPoint({19, 7});
        c.addLineToPoint({19, 21});
        c.addLineToPoint({6, 21});
        c.closePath();
        c.strokePath();
    }
}

} // namespace

std::shared_ptr<ui::Image> symbolImage(const std::string& name, bool originalColours) {
    Symbols& shared = symbols();
    std::lock_guard lock(shared.mutex);
    // The two colourings of a symbol are separate entries, such as "folder" and "folder#original".
    // The lock is held through the drawing as well, so two threads asking for one name at once get
    // the same image.
    auto& image = shared.byName[originalColours ? name + "#original" : name];
    // A failed drawing leaves a null entry, so the next call for that name tries again.
    if (!image) {
        auto drawn = ui::Image::imageWithSize({24, 24}, 2.0, false, [&](cg::Context& c) { drawSymbol(name, c); });
        image = drawn ? drawn->imageWithRenderingMode(originalColours ? ui::ImageRenderingMode::AlwaysOriginal
                                                                      : ui::ImageRenderingMode::AlwaysTemplate)
                      : nullptr;
    }
    return image;
}

std::string symbolName(const ui::Image* image) {
    if (!image)
        return {};
    Symbols& shared = symbols();
    std::lock_guard lock(shared.mutex);
    // Compares addresses, not pictures. Cutting the key at '#' makes "folder" and
    // "folder#original" both come back as "folder".
    for (const auto& [name, known] : shared.byName)
        if (known.get() == image)
            return name.substr(0, name.find('#'));
    return {};
}

} // namespace finderui

// The target runs while the state is still Ended or Cancelled, so it can tell the two apart. Only
// afterwards does the state fall back to Possible, ready for the next press.
void SVFinderPressRecognizer::transition_(SVFinderPressState state) {
    state_ = state;
    if (target_) {
        auto target = target_; // the target may replace itself
        target(*this);
    }
    if (state == SVFinderPressState::Ended || state == SVFinderPressState::Cancelled)
        state_ = SVFinderPressState::Possible;
}

namespace {

// The row's symbol: it takes its own touches and reports them to the press recogniser.
class SVFinderIconView : public ui::ImageView {
public:
    explicit SVFinderIconView(std::weak_ptr<SVFinderPressRecognizer> press) : press_(std::move(press)) {
        setUserInteractionEnabled(true);
        setContentMode(ui::ContentMode::Center);
    }
    void touchesBegan(const ui::TouchSet&, const ui::Event*) override { report_(SVFinderPressState::Began); }
    // Sliding the finger changes nothing: the press stays Began until the touch ends or is
    // cancelled.
    void touchesMoved(const ui::TouchSet&, const ui::Event*) override {}
    void touchesEnded(const ui::TouchSet&, const ui::Event*) override { report_(SVFinderPressState::Ended); }
    void touchesCancelled(const ui::TouchSet&, const ui::Event*) override {
        report_(SVFinderPressState::Cancelled);
    }

private:
    void report_(SVFinderPressState state) {
        // The locked pointer keeps the recogniser alive while its target runs; if the recogniser
        // has gone, the touch is dropped.
        if (auto press = press_.lock())
            press->transition_(state);
    }
    std::weak_ptr<SVFinderPressRecognizer> press_;
};

} // namespace

SVFinderCellView::SVFinderCellView(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
    iconView_ = std::make_shared<SVFinderIconView>(press_);
    press_->setView_(iconView_.get());
    addSubview(iconView_);
}

void SVFinderCellView::setAccessoryView(std::shared_ptr<ui::View> view) {
    if (accessoryView_ == view)
        return;
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_)
        addSubview(accessoryView_);
    setNeedsLayout();
}

void SVFinderCellView::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    setAccessoryView(nullptr);
}

void SVFinderCellView::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const cg::Rect b = bounds();
    const double side = b.height();
    iconView_->setFrame({b.minX(), b.minY(), side, side});
    const double right = accessoryView_ ? side : 0.0;
    if (accessoryView_)
        accessoryView_->setFrame({b.maxX() - side, b.minY(), side, side});
    // For a row 320 wide and 44 high with an accessory, the content starts at 44 and is 320 - 44 -
    // 44 = 232 wide; without one it is 276. The max keeps a very narrow row from getting a
    // negative width.
    contentView()->setFrame({b.minX() + side, b.minY(), std::max(0.0, b.width() - side - right), side});
    const cg::Rect c = contentView()->bounds();
    const double half = c.height() / 2;
    textLabel()->setFrame({0, 4, c.width(), half - 4});
    if (detailTextLabel())
        detailTextLabel()->setFrame({0, half, c.width(), half - 4});
}
