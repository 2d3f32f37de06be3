/*
 * Looks section titles up by index in a fixed table, ignoring the table view.
 */
#include "ui/CadrixSampleTableViewController.h"

#include <array>

std::optional<std::string> CadrixSampleTableViewController::titleForHeaderInSection(ui::TableView&,
                                                                                    size_t section) {
    static constexpr std::array<const char*, 10> kTitles = {"Kick", "Snare",  "Clap", "Close HH", "Open HH",
                                                            "Tom",  "Cymbal", "Perc", "FX",       "Hit"};
    // Section 9 is the last titled one ("Hit"); 10 and above would read past the array.
    if (section >= kTitles.size())
        return std::nullopt;
    return kTitles[section];
}
