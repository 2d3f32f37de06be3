// A plain view with the same guarded, once-only set-up as SVEditControlBase. Created
// only through create / createWithFrame / createWithCoder.
#pragma once

#include <cassert>
#include <memory>

#include "foundation/Value.h"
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
        view->initialize_(Step::Plain, {}, nullptr);
        return view;
    }
    template <class T> static std::shared_ptr<T> createWithFrame(const cg::Rect& frame)
    {
        auto view = std::make_shared<T>(InitKey{});
        view->setFrame(frame);
        view->initialize_(Step::Frame, frame, nullptr);
        return view;
    }
    template <class T> static std::shared_ptr<T> createWithCoder(const fnd::Value& coder)
    {
        auto view = std::make_shared<T>(InitKey{});
        view->initialize_(Step::Coder, {}, &coder);
        return view;
    }

    virtual void setup();
    virtual void setupWithCoder(const fnd::Value& coder);
    virtual void setupWithFrame(const cg::Rect& frame);

private:
    enum class Step { Plain, Coder, Frame };
    void initialize_(Step step, const cg::Rect& frame, const fnd::Value* coder);
    void setupView() {}

    bool initialized_ = false;
    bool setup_ = false;
    bool setupCoder_ = false;
    bool setupFrame_ = false;
};
