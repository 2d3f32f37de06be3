// The base of the scale-aware performance surfaces (scaled keyboard and chord pad).
// It holds the scale host the surface plays in, the four key images the editor
// supplies, and the window both surfaces show their keys through: a clipping root
// view over a base view that carries one key view per table entry and slides sideways
// to the chosen octave. Key views are made when they first come into view and reused.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "scale/ScaleHost.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/SVScaledKeyView.h"

class SVScaledPad : public ui::Control {
public:
    // 0 white key, 1 white key pressed, 2 black key, 3 black key pressed.
    using KeyImages = std::vector<std::shared_ptr<ui::Image>>;
    static constexpr size_t kMaxKeys = 128;

    SVScaledPad();
    explicit SVScaledPad(const cg::Rect& frame);

    // Not owned: the kernel keeps the host for longer than any surface. Lays the keys out.
    scale::ScaleHost* scale() const { return scale_; }
    void setScale(scale::ScaleHost* scale);
    const KeyImages& keyImages() const { return keyImages_; }
    void setKeyImages(KeyImages images);

    // The velocity of every note the surfaces play.
    virtual int32_t retrieveFixedVelocity() const { return 100; }

    // Hooks the surfaces implement: lay out the keys, follow an octave-position change,
    // rebuild after a change of scale, key, steps or range.
    virtual void setupViews() {}
    virtual void updateDisplayAnimated(bool) {}
    virtual void reloadKeyboardAnimated(bool) {}

    // Pitch classes 1, 3, 6, 8 and 10 are black keys.
    static bool isBlackNote(int64_t note);

    void layoutSubviews() override;

    const std::shared_ptr<ui::View>& rootView() const { return rootView_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    // Entry i is null until key i has first been in view.
    const std::array<std::shared_ptr<SVScaledKeyView>, kMaxKeys>& keyViews() const { return keyViews_; }
    int64_t octPosition() const { return octPosition_; }

    double oneKeyWidth() const;
    cg::Rect calcOneKeyRect(size_t index) const;
    cg::Rect calcBaseFrame(double octavePosition) const;

protected:
    // What a surface tells the window about its table.
    virtual size_t keyCount_() const = 0;
    // Note number, index, images, pressed state and mark of key `index`.
    virtual void updateKeyView_(SVScaledKeyView& view, size_t index) = 0;

    // Images and colour by the key colour rule, and the tonic mark, for a key of `note`.
    void applyKeyLook_(SVScaledKeyView& view, int64_t note) const;
    // Moves the base view to the host's octave position and places, creates (when in
    // view) or hides every key; the table must be rebuilt before.
    void layoutKeys_();
    // The per-key work for every key of the table, in view or not.
    void prepareAllViews();
    // Slides to the host's octave position (0.5 s when animated and it changed).
    void slideToOctavePosition_(bool animated);
    // Fades out, lays out again and fades back in (0.25 s each way when animated).
    void fadeAndReload_(bool animated);
    // Every key view shown released.
    void releaseAllKeyViews_();

private:
    void placeKey_(size_t index, bool createAlways);

    scale::ScaleHost* scale_ = nullptr;
    KeyImages keyImages_;
    std::shared_ptr<ui::View> rootView_;
    std::shared_ptr<ui::View> baseView_;
    std::array<std::shared_ptr<SVScaledKeyView>, kMaxKeys> keyViews_{};
    int64_t octPosition_ = 0;
};
