#pragma once

// The pictures a panel with the keyboard strip, the program buttons and an LED has, at the
// same leading indices in its distributor; the panel's own pictures follow from
// kPanelPictureCount.
struct SVKeyboardPanelPictures {
    enum PanelPicture : int {
        kBackground = 0,
        kOctaveUp = 1,
        kOctaveDown = 2,
        kScaleButton = 3,
        kKeyWhite = 4,
        kKeyWhiteOn = 5,
        kKeyBlack = 6,
        kKeyBlackOn = 7,
        kProgramButton = 8,
        kProgramInc = 9,
        kProgramDec = 10,
        kLedOff = 11,
        kLedOn = 12,
        kPanelPictureCount = 13,
    };
};
