/*
 * Keeps a stack of open transactions: begin pushes one, commit pops it, and the accessors touch
 * just the innermost. Each gathers the longest animation time noted in it, which sets how long its
 * completion waits after commit.
 */
#include "graphics/Transaction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/RunLoop.h"

namespace ca {

namespace {

struct Frame {
    bool disableActions = false;
    double duration = 0.25;
    std::function<void()> completion;
    double longest = 0.0;
};

// Transactions belong to the main thread, which owns all layers.
std::vector<Frame>& stack()
{
    static std::vector<Frame> frames;
    return frames;
}

} // namespace

void Transaction::begin()
{
    // A nested transaction starts with the outer flag and duration, but with its own empty
    // completion and zero longest time.
    Frame f;
    if (!stack().empty()) {
        f.disableActions = stack().back().disableActions;
        f.duration = stack().back().duration;
    }
    stack().push_back(std::move(f));
}

void Transaction::commit()
{
    if (stack().empty())
        return;
    Frame f = std::move(stack().back());
    stack().pop_back();
    // The outer completion must also wait for nested animations: 0.4 inside and 0.25 outside leave
    // the outer at 0.4.
    if (!stack().empty())
        stack().back().longest = std::max(stack().back().longest, f.longest);
    if (f.completion) {
        if (std::isinf(f.longest))
            return; // waits on an animation that never ends
        if (f.longest > 0)
            fnd::RunLoop::main().performAfter(f.longest, std::move(f.completion));
        else
            fnd::RunLoop::main().perform(std::move(f.completion));
    }
}

void Transaction::flush() {}

bool Transaction::disableActions() { return !stack().empty() && stack().back().disableActions; }

void Transaction::setDisableActions(bool disable)
{
    if (!stack().empty())
        stack().back().disableActions = disable;
}

double Transaction::animationDuration() { return stack().empty() ? 0.25 : stack().back().duration; }

void Transaction::setAnimationDuration(double seconds)
{
    if (!stack().empty())
        stack().back().duration = seconds;
}

// A second block replaces the first in the same transaction. With none open there is no animation
// time to wait for, so the block goes straight to the run loop.
void Transaction::setCompletionBlock(std::function<void()> block)
{
    if (!stack().empty())
        stack().back().completion = std::move(block);
    else if (block)
        fnd::RunLoop::main().perform(std::move(block));
}

void Transaction::noteAnimation_(double totalTime)
{
    if (!stack().empty())
        stack().back().longest = std::max(stack().back().longest, totalTime);
}

} // namespace ca
