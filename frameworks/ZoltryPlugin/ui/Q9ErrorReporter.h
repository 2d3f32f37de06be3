// The editor's error sink: one process-wide instance, made on first use. Reports go nowhere.
#pragma once

class Q9ErrorReporter {
public:
    static Q9ErrorReporter* sharedInstance();
    static void reportError(int code);

private:
    Q9ErrorReporter() = default;
};
