#pragma once

// Picture indices panels share at the start of their distributors. A panel with the
// keyboard strip has its background and the strip's pictures first; one that also has the
// program buttons and an LED has those next. The panel's own pictures follow.
struct SVKeyboardStripPictures {
    enum StripPicture : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhite = 4,
        kKeyWhiteOn = 5,
        kKeyBlack = 6,
        kKeyBlackOn = 7,
        kStripPictureCount = 8,
    };
};

struct SVKeyboardPanelPictures : SVKeyboardStripPictures {
    enum PanelPicture : int {
        kProgramButton = kStripPictureCount,
        kProgramInc = kStripPictureCount + 1,
        kProgramDec = kStripPictureCount + 2,
        kLedOff = kStripPictureCount + 3,
        kLedOn = kStripPictureCount + 4,
        kPanelPictureCount = kStripPictureCount + 5,
    };
};
