// A plain view with the same guarded, once-only set-up as SVEditControlBase. Created
// only through create / createWithFrame / createWithCoder.
#pragma once

#include <cassert>
#include <memory>

#include "foundation/Value.h"
#include "ui/GuardedSetup.h"
#include "ui/View.h"

class SRVView : public ui::View {
public:
    class InitKey {
        InitKey() = default;
        friend class SRVView;
    };

    explicit SRVView(InitKey);

    template <class T> static std::shared_ptr<T> create()
    {
        auto view = std::make_shared<T>(InitKey{});
        view->initialize_(GuardedSetup::Step::Plain, {}, nullptr);
        return view;
    }
    template <class T> static std::shared_ptr<T> createWithFrame(const cg::Rect& frame)
    {
        auto view = std::make_shared<T>(InitKey{});
        view->setFrame(frame);
        view->initialize_(GuardedSetup::Step::Frame, frame, nullptr);
        return view;
    }
    template <class T> static std::shared_ptr<T> createWithCoder(const fnd::Value& coder)
    {
        auto view = std::make_shared<T>(InitKey{});
        view->initialize_(GuardedSetup::Step::Coder, {}, &coder);
        return view;
    }

    virtual void setup();
    virtual void setupWithCoder(const fnd::Value& coder);
    virtual void setupWithFrame(const cg::Rect& frame);

private:
    void initialize_(GuardedSetup::Step step, const cg::Rect& frame, const fnd::Value* coder)
    {
        setupGuard_.run(*this, step, frame, coder);
    }
    void setupView() {}

    GuardedSetup setupGuard_;
};
