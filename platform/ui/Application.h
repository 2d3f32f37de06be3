// The application's life-cycle notifications, posted on the default centre by whoever
// runs the application (the host, a test).
#pragma once

namespace ui {

inline constexpr const char* ApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* ApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";

} // namespace ui
