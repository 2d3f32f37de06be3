// Groups layer changes. Changes never animate implicitly here, so the transaction only
// carries the disable-actions flag, a default duration for animations added within it,
// and a completion block that runs on the main run loop once those animations have ended.
#pragma once

#include <functional>

namespace ca {

class Transaction {
public:
    static void begin();
    static void commit();
    static void flush(); // nothing to flush: changes apply at once

    static bool disableActions();
    static void setDisableActions(bool disable);
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static void setCompletionBlock(std::function<void()> block);

    // Layers report each animation they record, so the completion can wait for it.
    static void noteAnimation_(double totalTime);
};

} // namespace ca
