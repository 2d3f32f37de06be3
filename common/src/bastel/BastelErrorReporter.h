// The funnel for the numeric failure codes of the shared-content classes. Each code is
// written once to standard error; callers that want to act on a code only once ask
// isAlreadyReported.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using BastelInternalErrorCode = int32_t;

class BastelErrorReporter {
public:
    static BastelErrorReporter& sharedInstance();

    static void reportError(BastelInternalErrorCode code);
    static void reportError(BastelInternalErrorCode code, const std::optional<std::string>& info);
    // "CFBundleShortVersionString" of the main bundle; empty when it has none.
    static std::string versionString();

    // True when the code was seen before; otherwise it is remembered and the answer is false.
    bool isAlreadyReported(BastelInternalErrorCode code);
    std::vector<BastelInternalErrorCode> reportedErrors() const;
    void setReportedErrors(std::vector<BastelInternalErrorCode> codes);

private:
    mutable std::mutex mutex_;
    std::vector<BastelInternalErrorCode> reportedErrors_;
    std::vector<BastelInternalErrorCode> written_;
};
