/*
 * Prints failure codes to stderr and keeps two independent lists under one mutex. written_ decides
 * whether a line is printed, while reportedErrors_ serves callers who ask through
 * isAlreadyReported or replace the list. Changing the second list therefore does not make a code
 * print again.
 */
#include "bastel/BastelErrorReporter.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Bundle.h"

BastelErrorReporter& BastelErrorReporter::sharedInstance() {
    static BastelErrorReporter reporter;
    return reporter;
}

void BastelErrorReporter::reportError(BastelInternalErrorCode code) {
    reportError(code, std::nullopt);
}

void BastelErrorReporter::reportError(BastelInternalErrorCode code, const std::optional<std::string>& info) {
    // The answers of the callers never change; the line only tells what failed, once per code.
    auto& reporter = sharedInstance();
    {
        // Search and insertion share one lock, so two threads cannot both print a code; the
        // printing itself happens after release. The first report fixes the text: a later one with
        // more information is dropped.
        std::lock_guard lock(reporter.mutex_);
        if (std::find(reporter.written_.begin(), reporter.written_.end(), code) != reporter.written_.end())
            return;
        reporter.written_.push_back(code);
    }
    if (info && !info->empty())
        std::fprintf(stderr, "shared sample content: error %d (%s)\n", int(code), info->c_str());
    else
        std::fprintf(stderr, "shared sample content: error %d\n", int(code));
}

std::string BastelErrorReporter::versionString() {
    const auto value = fnd::Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString");
    return value.isString() ? value.asString() : std::string();
}

// Asking also records: the first call for a code answers false, the next one true.
bool BastelErrorReporter::isAlreadyReported(BastelInternalErrorCode code) {
    std::lock_guard lock(mutex_);
    if (std::find(reportedErrors_.begin(), reportedErrors_.end(), code) != reportedErrors_.end())
        return true;
    reportedErrors_.push_back(code);
    return false;
}

std::vector<BastelInternalErrorCode> BastelErrorReporter::reportedErrors() const {
    std::lock_guard lock(mutex_);
    return reportedErrors_;
}

void BastelErrorReporter::setReportedErrors(std::vector<BastelInternalErrorCode> codes) {
    std::lock_guard lock(mutex_);
    reportedErrors_ = std::move(codes);
}
