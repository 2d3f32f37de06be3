// Colours by name or components, as the editors ask for them.
#pragma once

#include "graphics/Color.h"

namespace ui {

// Holds a colour as four doubles that the factories fill in and the derived copies leave
// untouched, and converts implicitly both ways with cg::Color, so either type can be passed where
// the other is expected.
class Color {
public:
    constexpr Color() = default;
    // Components are stored as given, with no clamping to 0..1.
    constexpr Color(double red, double green, double blue, double alpha = 1.0)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}
    constexpr Color(const cg::Color& c) : red_(c.red), green_(c.green), blue_(c.blue), alpha_(c.alpha) {}

    static Color colorWithRed(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    static Color colorWithWhite(double white, double alpha = 1.0) { return {white, white, white, alpha}; }
    static Color blackColor() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    // Black at zero alpha, so it does not compare equal to
    // whiteColor().colorWithAlphaComponent(0), though both are fully transparent.
    static Color clearColor() { return {0, 0, 0, 0}; }
    static Color grayColor() { return colorWithWhite(0.5); }
    static Color darkGrayColor() { return colorWithWhite(1.0 / 3.0); }
    static Color lightGrayColor() { return colorWithWhite(2.0 / 3.0); }
    static Color redColor() { return {1, 0, 0, 1}; }
    static Color greenColor() { return {0, 1, 0, 1}; }
    static Color blueColor() { return {0, 0, 1, 1}; }
    static Color yellowColor() { return {1, 1, 0, 1}; }
    static Color orangeColor() { return {1, 0.5, 0, 1}; }
    // The default tint of controls.
    static Color systemBlueColor() { return {0.0, 122.0 / 255.0, 1.0, 1.0}; }
    // The background of plain screens and opaque bars (the light appearance).
    static Color systemBackgroundColor() { return whiteColor(); }

    // Replaces the alpha instead of multiplying it: a colour at 0.5 asked for 0.5 stays at 0.5,
    // not 0.25.
    Color colorWithAlphaComponent(double alpha) const { return {red_, green_, blue_, alpha}; }
    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    cg::Color cgColor() const { return {red_, green_, blue_, alpha_}; }
    operator cg::Color() const { return cgColor(); }
    // Compares all four doubles exactly, with no tolerance for rounding.
    bool operator==(const Color&) const = default;

private:
    double red_ = 0.0;
    double green_ = 0.0;
    double blue_ = 0.0;
    // Alpha starts at 1, so a default Color is opaque black and equals blackColor().
    double alpha_ = 1.0;
};

} // namespace ui
