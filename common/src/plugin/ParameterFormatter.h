#pragma once

// Turns a normalised parameter value into the text an editor or the host
// shows. Formatters are plain values made on the stack for one request; the
// destructor is protected so that none is ever deleted through this base.

#include <string>

namespace velmar::sorvik {

class ParameterFormatter {
public:
    virtual std::string FormatValue(float value) const = 0;

protected:
    ParameterFormatter() = default;
    ParameterFormatter(const ParameterFormatter&) = default;
    ParameterFormatter& operator=(const ParameterFormatter&) = default;
    ~ParameterFormatter() = default;
};

} // namespace velmar::sorvik
