/*
 * Checks the editor's small parts without building the editor itself. The tooltip tests feed
 * normalised values from 0 to 1 into a provider and read back its texts and captions. The last
 * test exercises the lamp and the overlay directly, then renders a lamp inside a panel to inspect
 * its pixels and its redraw flag.
 */
#include "SVLED.h"
#include "SVVIScreenTopView.h"
#include "YorvinTooltipProvider.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "effects/SXCadrixFxLibrary.h"
#include "ui/Rendering.h"

namespace {

TEST(YorvinTooltips, ValueTextsOfEveryKind)
{
    YorvinTooltipProvider p;
    const struct {
        unsigned long index;
        float value;
        const char* text;
    } cases[] = {
        {0, 0.0f, "Triangle"}, {0, 0.5f, "Pulse 25%"}, {1, 0.0f, "-2"},    {2, 0.0f, "Off"},
        {16, 0.5f, "On"},      {3, 0.0f, "-10.00"},    {3, 0.5f, "0.00"},  {3, 1.0f, "+10.00"},
        {5, 0.0f, "Type 1"},   {5, 1.0f, "Type 7"},    {6, 0.0f, "0.00"},  {11, 0.0f, "Off"},
        {11, 1.0f, "Gate Reverb"}, {15, 0.0f, "-2.00"}, {15, 1.0f, "+2.00"}, {7, 0.0f, "0"}, {7, 1.0f, "127"},
    };
    // The rows share one provider, so each sets its own index just before reading it. Index 3
    // spans -10 to +10, which puts 0.5 at "0.00".
    for (const auto& c : cases) {
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    // A provider never given a value reads every parameter at 0.
    YorvinTooltipProvider fresh;
    for (const auto& [index, text] : std::vector<std::pair<unsigned long, const char*>>{
             {0, "Triangle"}, {1, "-2"}, {2, "Off"}, {3, "-10.00"}, {5, "Type 1"}, {6, "0.00"}, {11, "Off"},
             {15, "-2.00"}, {7, "0"}})
        EXPECT_EQ(fresh.getTooltip(index), text) << index;
}

TEST(YorvinTooltips, EffectEditCaptionsFollowTheEffectType)
{
    YorvinTooltipProvider p;
    EXPECT_EQ(p.getCaption(3), "");
    EXPECT_EQ(p.getCaption(12), "----");
    EXPECT_EQ(p.getCaption(13), "----");
    // Twelve effect types are spread over 0 to 1 in steps of 1/11, so 7/11 selects index 7.
    p.setParameter(11, 7.0f / 11.0f); // "Pump"
    // The library numbers this effect 18, unlike the selector's 7; an empty name there must show
    // as dashes.
    const std::string first = SXCadrixFxLibrary::getEffectParameterName(18, 0);
    EXPECT_EQ(p.getCaption(12), first.empty() ? "----" : first);
    EXPECT_FALSE(p.getCaption(12).empty());
    // "EQ" names the equaliser's two gains.
    p.setParameter(11, 1.0f / 11.0f);
    EXPECT_EQ(p.getCaption(12), "LOW GAIN");
    EXPECT_EQ(p.getCaption(13), "HIGH GAIN");
}

TEST(YorvinScreenParts, LampRedrawsOnlyOnChangeAndOverlayLetsTouchesThrough)
{
    SVLED lamp({0, 0, 10, 10});
    EXPECT_FALSE(lamp.isOn());
    lamp.setOn(true);
    EXPECT_TRUE(lamp.isOn());
    SVVIScreenTopView overlay({0, 0, 100, 50});
    EXPECT_FALSE(overlay.isUserInteractionEnabled());
    EXPECT_EQ(overlay.image(), nullptr);

    auto panel = std::make_shared<ui::View>(cg::Rect(0, 0, 20, 20));
    auto red = std::make_shared<SVLED>(cg::Rect(0, 0, 20, 20));
    red->setOn(true);
    panel->addSubview(red);
    // Rendering also clears the lamp's redraw flag, which the checks at the end depend on.
    auto image = ui::renderToImage(*panel);
    ASSERT_TRUE(image && image->cgImage());
    // Alpha sits in the top byte of a pixel, followed by red and then green, hence the shifts by
    // 24, 16 and 8.
    const uint32_t centre = image->cgImage()->pixel(10, 10);
    EXPECT_GT((centre >> 16) & 0xff, 200u);
    EXPECT_LT((centre >> 8) & 0xff, 100u);
    EXPECT_EQ(image->cgImage()->pixel(0, 0) >> 24, 0u) << "outside the lamp";
    // Drawn: the same state again asks for no drawing, a change does.
    EXPECT_FALSE(red->needsDisplay());
    red->setOn(true);
    EXPECT_FALSE(red->needsDisplay());
    red->setOn(false);
    EXPECT_TRUE(red->needsDisplay());
}

} // namespace
