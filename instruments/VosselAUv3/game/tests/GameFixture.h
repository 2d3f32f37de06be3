// An editor stand-in for the game: a waveform to build stages from, the notes, points and
// visibility requests it receives, each stamped with the frame it came in; and a font
// image whose every cell is its own colour, so a glyph shows which cell it was cut from.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "VosselGame.h"
#include "spritekit/View.h"

class FakeEditor : public VosselGameDelegate {
public:
    void noteOn(uint8_t note) override { notes.push_back({frame, note}); }
    void scoreUp(uint32_t points) override { scores.push_back({frame, points}); }
    float getCurrentWaveFormAtIndex(uint32_t index) override { return index < 32 ? wave[index] : -1.0f; }
    void setGameViewVisible(bool visible) override {
        visibility.push_back({frame, visible ? 1u : 0u});
        // As the editor does: the game view is hidden and shows no scene.
        if (!visible && view) {
            view->setHidden(true);
            view->presentScene(nullptr);
        }
    }

    struct Event {
        uint32_t frame;
        uint32_t value;
        bool operator==(const Event&) const = default;
    };
    std::array<float, 32> wave{};
    std::vector<Event> notes, scores, visibility;
    uint32_t frame = 0;
    sk::View* view = nullptr;
};

// Cell (column c, row r from the top) is filled with red 8c, green 8r, blue 255.
inline std::shared_ptr<ui::Image> cellCodedFont() {
    return ui::Image::imageWithSize({256, 256}, 1, true, [](cg::Context& c) {
        for (int row = 0; row < 32; ++row)
            for (int col = 0; col < 32; ++col) {
                c.setFillColor({col * 8 / 255.0, row * 8 / 255.0, 1, 1});
                c.fillRect({col * 8.0, row * 8.0, 8, 8});
            }
    });
}
