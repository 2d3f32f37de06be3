/*
 * Looks up each section's title by its position in a fixed table.
 */
#include "ui/EltrumSampleTableViewController.h"

#include <array>

std::optional<std::string> EltrumSampleTableViewController::titleForHeaderInSection(ui::TableView&,
                                                                                    size_t section) {
    static constexpr std::array<const char*, 5> kTitles = {"Boom", "Cinematic", "DJ Effect", "Instrument Hit",
                                                           "Synth Hit"};
    // Section 4 gets the last title; from 5 on there is none, which also keeps the index inside
    // the table.
    if (section >= kTitles.size())
        return std::nullopt;
    return kTitles[section];
}
