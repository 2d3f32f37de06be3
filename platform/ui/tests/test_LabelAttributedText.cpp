// A label's attributed text: its kern spaces the characters the label lays out.
#include <gtest/gtest.h>

#include "ui/Label.h"

TEST(LabelAttributedText, TheKernSpacesTheCharactersOfTheText)
{
    ui::Label plain({0, 0, 200, 20});
    plain.setText("Hall Reverb");
    ui::Label kerned({0, 0, 200, 20});
    kerned.setAttributedText({"Hall Reverb", 2.25});
    EXPECT_EQ(kerned.text(), "Hall Reverb");
    EXPECT_DOUBLE_EQ(kerned.kern(), 2.25);
    EXPECT_NEAR(kerned.sizeThatFits({200, 20}).width - plain.sizeThatFits({200, 20}).width, 11 * 2.25, 2.25);
}
