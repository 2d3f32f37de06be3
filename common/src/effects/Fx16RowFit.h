#pragma once

// Builds a 128-entry control table that is known only by some of its rows.
// Between two neighbouring rows the value moves linearly along a chosen
// coordinate of the control value (for example v squared) and in a chosen
// domain of the value (for example a time constant); the known rows hold
// exactly, and values before the first row keep the first row's value.

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace velmar::sorvik::plugin::cadrix::effects {

template <class Coordinate, class ToDomain, class FromDomain>
std::array<int32_t, 128> fitTableThroughRows(std::initializer_list<std::pair<int32_t, int32_t>> rows,
                                             Coordinate coordinate, ToDomain toDomain, FromDomain fromDomain) {
    std::array<int32_t, 128> table{};
    const std::pair<int32_t, int32_t>* previous = nullptr;
    for (const auto& row : rows) {
        if (previous == nullptr) {
            for (int32_t v = 0; v <= row.first; ++v)
                table[v] = row.second;
        } else {
            const double u0 = coordinate(previous->first);
            const double u1 = coordinate(row.first);
            const double y0 = toDomain(previous->second);
            const double y1 = toDomain(row.second);
            for (int32_t v = previous->first + 1; v < row.first; ++v) {
                const double t = (coordinate(v) - u0) / (u1 - u0);
                table[v] = static_cast<int32_t>(std::lround(fromDomain(y0 + (y1 - y0) * t)));
            }
            table[row.first] = row.second;
        }
        previous = &row;
    }
    if (previous != nullptr)
        for (int32_t v = previous->first + 1; v < 128; ++v)
            table[v] = previous->second;
    return table;
}

} // namespace velmar::sorvik::plugin::cadrix::effects
