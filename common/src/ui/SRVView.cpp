#include "ui/SRVView.h"

SRVView::SRVView(InitKey) {}

void SRVView::setup()
{
    setupView();
    setupGuard_.reached(GuardedSetup::Step::Plain);
}

void SRVView::setupWithCoder(const fnd::Value&)
{
    setupView();
    setupGuard_.reached(GuardedSetup::Step::Coder);
}

void SRVView::setupWithFrame(const cg::Rect&)
{
    setupView();
    setupGuard_.reached(GuardedSetup::Step::Frame);
}
