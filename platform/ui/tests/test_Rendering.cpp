/*
 * Renders a small view tree off screen and checks single pixels of the result, then writes the
 * same kind of tree to a PNG and reads it back. makePanel builds a new tree on every call, so two
 * renders can be compared without sharing views. argb packs expected colours the way pixel()
 * returns them. Sample points are written as the scale times a position in the panel, so moving a
 * subview in makePanel means moving its samples too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "graphics/GradientLayer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Rendering.h"

namespace {

// A panel with a gradient, a label in a fallback font, a drawn image, a tinted
// template image, a system button and a view turned a quarter turn.
std::shared_ptr<ui::View> makePanel()
{
    auto panel = std::make_shared<ui::View>(cg::Rect(0, 0, 120, 80));
    panel->setBackgroundColor(ui::Color::colorWithWhite(0.2));

    auto gradient = ca::GradientLayer::layer();
    gradient->setFrame({0, 0, 120, 10});
    gradient->setColors({{0, 0, 0, 1}, {1, 1, 1, 1}});
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    panel->layer()->addSublayer(gradient);

    auto label = std::make_shared<ui::Label>(cg::Rect(4, 12, 80, 16));
    label->setText("Cutoff 12.5");
    label->setFont(ui::Font::fontWithName("Avenir-Heavy", 11));
    label->setTextColor(ui::Color::whiteColor());
    panel->addSubview(label);

    auto dot = ui::Image::imageWithSize({10, 10}, 2, false, [](cg::Context& c) {
        c.setFillColor({1, 0, 0, 1});
        c.fillEllipseInRect({0, 0, 10, 10});
    });
    // Given no frame, the image view takes the image's size at the panel's origin. It is added
    // after the gradient and so covers the gradient's first ten points.
    panel->addSubview(std::make_shared<ui::ImageView>(dot));

    auto mask = ui::Image::imageWithSize({8, 8}, 1, false, [](cg::Context& c) { c.fillRect({0, 0, 8, 8}); });
    auto tinted = std::make_shared<ui::ImageView>(cg::Rect(100, 30, 8, 8));
    // As a template the image lends its shape alone; its pixels take the tint colour, which is why
    // the mask sets no fill colour of its own.
    tinted->setImage(mask->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    tinted->setTintColor(ui::Color::greenColor());
    panel->addSubview(tinted);

    auto button = ui::Button::buttonWithType(ui::ButtonType::System);
    button->setFrame({4, 40, 60, 20});
    button->setTitle("Init", ui::ControlState::Normal);
    panel->addSubview(button);

    auto turned = std::make_shared<ui::View>(cg::Rect(0, 0, 30, 6));
    turned->setBackgroundColor(ui::Color::blueColor());
    turned->setTransform(cg::AffineTransform::makeRotation(M_PI / 2));
    turned->setCenter({90, 60}); // 6 wide, 30 high: x 87..93, y 45..75
    panel->addSubview(turned);
    return panel;
}

uint32_t argb(double r, double g, double b)
{
    // Rounds to the nearest step: 0.2 * 255 is 51, or 0x33, so argb(0.2, 0.2, 0.2) gives
    // 0xFF333333.
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

} // namespace

TEST(Rendering, AViewTreeRendersToTheSamePixelsEveryTime)
{
    auto panel = makePanel();
    auto first = ui::renderToImage(*panel, 2);
    // A second panel, not the first one again, so equality also covers building the tree.
    auto second = ui::renderToImage(*makePanel(), 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->cgImage()->width(), 240);
    EXPECT_EQ(first->cgImage()->height(), 160);
    EXPECT_TRUE(first->cgImage()->samePixels(*second->cgImage()));
    EXPECT_EQ(first->pngData().bytes(), second->pngData().bytes());

    const cg::Image& px = *first->cgImage();
    EXPECT_EQ(px.pixel(2 * 110, 2 * 70), argb(0.2, 0.2, 0.2));   // background
    EXPECT_EQ(px.pixel(2 * 104, 2 * 34), argb(0, 1, 0));          // tinted template image
    EXPECT_EQ(px.pixel(2 * 5, 2 * 5), argb(1, 0, 0));             // centre of the drawn dot
    // y 47 lies in the turned view's 45..75 but outside the 57..63 it would cover unturned.
    EXPECT_EQ(px.pixel(2 * 90, 2 * 47), argb(0, 0, 1));           // the turned view, upright
    // Unturned, the view would span x 75..105 and paint this point blue.
    EXPECT_EQ(px.pixel(2 * 96, 2 * 60), argb(0.2, 0.2, 0.2));     // beside it
    EXPECT_LT(px.pixel(2, 2 * 5) & 0xFF, px.pixel(2 * 118, 2 * 5) & 0xFF); // gradient runs dark to light

    // The label drew some light text pixels on the dark panel.
    int lit = 0;
    // These are the label's bounds at 2x: x 4..84 and y 12..28 in points. The background's blue is
    // 0x33, below the 0x80 threshold, so it adds nothing to the count.
    for (int y = 24; y < 56; ++y)
        for (int x = 8; x < 168; ++x)
                lit += (px.pixel(x, y) & 0xFF) > 0x80;
    EXPECT_GT(lit, 20);
}

TEST(Rendering, WritesAPngThatReadsBackIdentically)
{
    const auto dir = std::filesystem::temp_directory_path() / ("render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto panel = makePanel();
    const auto path = (dir / "panel.png").string();
    ASSERT_TRUE(ui::renderToPNG(*panel, path, 1));
    auto loaded = ui::Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->cgImage()->samePixels(*ui::renderToImage(*panel, 1)->cgImage()));

    // The folder "missing" was never created, and the writer reports that by returning false.
    EXPECT_FALSE(ui::renderToPNG(*panel, (dir / "missing" / "x.png").string(), 1));
    // A view without a size has nothing to render and yields a null image.
    ui::View empty;
    EXPECT_FALSE(ui::renderToImage(empty));
    std::filesystem::remove_all(dir);
}
