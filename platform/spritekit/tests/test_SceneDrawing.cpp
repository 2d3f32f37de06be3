// Node trees drawn through a view: textures and their parts, filtering, anchors, scales,
// nesting, z order and hidden nodes land where they are placed, in the PNG as well; and a
// scene scaled into a view of another shape keeps its aspect.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "TempDir.h"
#include "spritekit/ShapeNode.h"
#include "spritekit/SpriteNode.h"
#include "spritekit/View.h"
#include "ui/Rendering.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kYellow = 0xFFFFFF00;

// A 4 x 4 image in quadrants: red top left, green top right, blue bottom left, white bottom right.
std::shared_ptr<sk::Texture> quadrants() {
    auto image = ui::Image::imageWithSize({4, 4}, 1, true, [](cg::Context& c) {
        c.setFillColor({1, 0, 0, 1});
        c.fillRect({0, 0, 2, 2});
        c.setFillColor({0, 1, 0, 1});
        c.fillRect({2, 0, 2, 2});
        c.setFillColor({0, 0, 1, 1});
        c.fillRect({0, 2, 2, 2});
        c.setFillColor({1, 1, 1, 1});
        c.fillRect({2, 2, 2, 2});
    });
    auto texture = sk::Texture::textureWithImage(image);
    texture->setFilteringMode(sk::TextureFilteringMode::Nearest);
    return texture;
}

std::shared_ptr<sk::View> viewWith(const std::shared_ptr<sk::Scene>& scene, cg::Rect frame) {
    auto view = std::make_shared<sk::View>(frame);
    view->presentScene(scene);
    return view;
}

TEST(SceneDrawing, SpritesLandWhereTheirPositionAnchorScaleAndZOrderPutThem) {
    // 64 x 32 points, origin at the bottom left: scene y = 32 - view y.
    auto scene = sk::Scene::sceneWithSize({64, 32});
    scene->setBackgroundColor({0, 0, 0, 1});

    auto whole = sk::SpriteNode::spriteNodeWithTexture(quadrants(), {8, 8});
    whole->setAnchorPoint({0, 0});
    scene->addChild(whole); // view x 0..8, y 24..32

    // The top right quarter of the texture (unit coordinates start at the bottom left).
    auto quarter = sk::Texture::textureWithRect({0.5, 0.5, 0.5, 0.5}, quadrants());
    quarter->setFilteringMode(sk::TextureFilteringMode::Nearest);
    auto part = sk::SpriteNode::spriteNodeWithTexture(quarter);
    EXPECT_EQ(part->size(), (cg::Size{2, 2}));
    part->setSize({4, 4});
    part->setScale(2);
    part->setAnchorPoint({1, 1});
    part->setPosition({32, 16});
    scene->addChild(part); // view x 24..32, y 16..24

    auto mirrored = sk::SpriteNode::spriteNodeWithTexture(quadrants(), {8, 8});
    mirrored->setAnchorPoint({0, 0});
    mirrored->setXScale(-1);
    mirrored->setPosition({16, 0});
    scene->addChild(mirrored); // view x 8..16, red at the right

    // The red one is added first but lies above the blue one.
    auto over = sk::SpriteNode::spriteNodeWithColor({1, 0, 0, 1}, {8, 8});
    over->setZPosition(1);
    over->setPosition({48, 24}); // view x 44..52, y 4..12
    scene->addChild(over);
    auto under = sk::SpriteNode::spriteNodeWithColor({0, 0, 1, 1}, {8, 8});
    under->setPosition({52, 24}); // view x 48..56
    scene->addChild(under);

    // Children take their parent's position and scale; a hidden node hides its children.
    auto group = sk::Node::node();
    group->setPosition({40, 0});
    group->setScale(2);
    auto child = sk::SpriteNode::spriteNodeWithColor({1, 1, 0, 1}, {2, 2});
    child->setAnchorPoint({0, 0});
    child->setPosition({1, 1});
    group->addChild(child); // view x 42..46, y 26..30
    scene->addChild(group);
    auto hidden = sk::Node::node();
    hidden->setHidden(true);
    hidden->addChild(sk::SpriteNode::spriteNodeWithColor({1, 1, 1, 1}, {64, 32}));
    scene->addChild(hidden);

    auto view = viewWith(scene, {0, 0, 64, 32});
    TempDir dir;
    ASSERT_TRUE(ui::renderToPNG(*view, dir / "scene.png"));
    auto png = cg::Image::loadPNG(dir / "scene.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), 64);

    struct Probe {
        int x, y;
        uint32_t argb;
    };
    const Probe probes[] = {
        {1, 25, kRed},     {7, 25, kGreen},   {1, 31, kBlue},   {7, 31, kWhite},  // whole texture
        {24, 16, kGreen},  {31, 23, kGreen},  {23, 20, kBlack}, {32, 20, kBlack}, // its part, scaled
        {9, 25, kGreen},   {15, 25, kRed},                                        // mirrored
        {50, 8, kRed},     {54, 8, kBlue},                                        // z order
        {42, 26, kYellow}, {45, 29, kYellow}, {41, 26, kBlack}, {46, 29, kBlack}, // nested
        {60, 1, kBlack},                                                          // background
    };
    for (const auto& p : probes)
        EXPECT_EQ(png->pixel(p.x, p.y), p.argb) << "at " << p.x << ", " << p.y;
}

TEST(SceneDrawing, NearestFilteringKeepsTexelsWhereLinearBlendsThem) {
    auto image = ui::Image::imageWithSize({2, 1}, 1, true, [](cg::Context& c) {
        c.setFillColor({1, 1, 1, 1});
        c.fillRect({1, 0, 1, 1});
    });
    auto scene = sk::Scene::sceneWithSize({16, 2});
    for (auto mode : {sk::TextureFilteringMode::Nearest, sk::TextureFilteringMode::Linear}) {
        auto texture = sk::Texture::textureWithImage(image);
        texture->setFilteringMode(mode);
        auto sprite = sk::SpriteNode::spriteNodeWithTexture(texture, {16, 2});
        sprite->setAnchorPoint({0, 0});
        scene->removeAllChildren();
        scene->addChild(sprite);
        auto view = viewWith(scene, {0, 0, 16, 2});
        auto bitmap = ui::renderToImage(*view)->cgImage();
        const uint32_t left = bitmap->pixel(7, 0), right = bitmap->pixel(8, 0);
        if (mode == sk::TextureFilteringMode::Nearest) {
            EXPECT_EQ(left, kBlack);
            EXPECT_EQ(right, kWhite);
        } else {
            EXPECT_NE(left & 0xFF, 0u);
            EXPECT_NE(left, kWhite);
            EXPECT_NE(right, kWhite);
        }
    }
}

TEST(SceneDrawing, AspectFitCentresTheWholeSceneAtOneScale) {
    auto scene = sk::Scene::sceneWithSize({512, 256});
    scene->setScaleMode(sk::SceneScaleMode::AspectFit);
    struct Case {
        cg::Size view;
        cg::Rect expected;
    };
    const Case cases[] = {
        {{512, 256}, {0, 0, 512, 256}},
        {{300, 300}, {0, 75, 300, 150}},
        {{600, 100}, {200, 0, 200, 100}},
        {{1024, 512}, {0, 0, 1024, 512}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene->rectInView(c.view), c.expected) << c.view.width << " x " << c.view.height;
    scene->setScaleMode(sk::SceneScaleMode::Fill);
    EXPECT_EQ(scene->rectInView({300, 300}), (cg::Rect{0, 0, 300, 300}));

    // Drawn: the scene (origin at its top left) fills the middle band of a square view,
    // with its outline along that band's edges and a sprite in its top left corner.
    scene->setScaleMode(sk::SceneScaleMode::AspectFit);
    scene->setAnchorPoint({0, 1});
    scene->setBackgroundColor({1, 0, 0, 1});
    auto corner = sk::SpriteNode::spriteNodeWithColor({1, 1, 0, 1}, {64, 64});
    corner->setAnchorPoint({0, 1});
    scene->addChild(corner);
    auto outline = sk::ShapeNode::shapeNodeWithRect(scene->frame());
    outline->setLineWidth(8);
    scene->addChild(outline);
    EXPECT_EQ(scene->frame(), (cg::Rect{0, -256, 512, 256}));

    auto view = viewWith(scene, {0, 0, 300, 300});
    view->setBackgroundColor(ui::Color::blueColor());
    auto bitmap = ui::renderToImage(*view)->cgImage();
    EXPECT_EQ(bitmap->pixel(150, 70), kBlue);
    EXPECT_EQ(bitmap->pixel(150, 230), kBlue);
    EXPECT_EQ(bitmap->pixel(150, 150), kRed);
    EXPECT_EQ(bitmap->pixel(150, 75), kWhite);  // outline, top edge
    EXPECT_EQ(bitmap->pixel(299, 150), kWhite); // right edge
    EXPECT_EQ(bitmap->pixel(10, 85), kYellow);  // 64 points are 37.5 pixels here
    EXPECT_EQ(bitmap->pixel(40, 120), kRed);
}

} // namespace
