#include "ui/SRVView.h"

SRVView::SRVView(InitKey) {}

void SRVView::initialize_(Step step, const cg::Rect& frame, const fnd::Value* coder)
{
    if (initialized_)
        return;
    switch (step) {
    case Step::Plain:
        setup();
        break;
    case Step::Coder:
        setupWithCoder(*coder);
        break;
    case Step::Frame:
        setupWithFrame(frame);
        break;
    }
    initialized_ = true;
    [[maybe_unused]] const bool reached = step == Step::Plain ? setup_ : step == Step::Coder ? setupCoder_ : setupFrame_;
    assert(reached);
}

void SRVView::setup()
{
    assert(!initialized_);
    setupView();
    setup_ = true;
}

void SRVView::setupWithCoder(const fnd::Value&)
{
    assert(!initialized_);
    setupView();
    setupCoder_ = true;
}

void SRVView::setupWithFrame(const cg::Rect&)
{
    assert(!initialized_);
    setupView();
    setupFrame_ = true;
}
