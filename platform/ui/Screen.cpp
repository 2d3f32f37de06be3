/*
 * Holds the one shared Screen, built on first use.
 */
#include "ui/Screen.h"

namespace ui {

Screen& Screen::mainScreen()
{
    static Screen screen;
    return screen;
}

} // namespace ui
