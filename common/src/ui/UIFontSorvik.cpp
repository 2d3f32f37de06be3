/*
 * Looks up the regular and bold faces by name, but takes the italic from the system font.
 */
#include "ui/UIFontSorvik.h"

ui::Font UIFontSorvik::defaultFontOfSize(double size) { return ui::Font::fontWithName("Avenir-Medium", size); }

ui::Font UIFontSorvik::defaultBoldFontOfSize(double size) { return ui::Font::fontWithName("Avenir-Heavy", size); }

ui::Font UIFontSorvik::defaultItalicFontOfSize(double size) { return ui::Font::italicSystemFontOfSize(size); }
