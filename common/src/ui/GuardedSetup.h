// The once-only set-up shared by SVEditControlBase and SRVView: the creation function
// runs exactly one entry step (plain, from a coder or with a frame), and every override
// of that step must reach the base's own step, which records that it ran.
#pragma once

#include <cassert>

#include "foundation/Value.h"
#include "graphics/Geometry.h"

class GuardedSetup {
public:
    enum class Step { Plain, Coder, Frame };

    // Runs the owner's entry step for `step` unless the set-up already ran.
    template <class Owner> void run(Owner& owner, Step step, const cg::Rect& frame, const fnd::Value* coder) {
        if (initialized_)
            return;
        switch (step) {
        case Step::Plain:
            owner.setup();
            break;
        case Step::Coder:
            owner.setupWithCoder(*coder);
            break;
        case Step::Frame:
            owner.setupWithFrame(frame);
            break;
        }
        initialized_ = true;
        // An override that forgot the inherited step never reaches the base.
        [[maybe_unused]] const bool baseReached = step == Step::Plain   ? setup_
                                                  : step == Step::Coder ? setupCoder_
                                                                        : setupFrame_;
        assert(baseReached);
    }

    // Called by the base's own step once it has done its work.
    void reached(Step step) {
        assert(!initialized_);
        (step == Step::Plain ? setup_ : step == Step::Coder ? setupCoder_ : setupFrame_) = true;
    }

    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
    bool setup_ = false;
    bool setupCoder_ = false;
    bool setupFrame_ = false;
};
