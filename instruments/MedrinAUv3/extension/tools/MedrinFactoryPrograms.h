#pragma once

// The Medrin factory programs, grouped by kind (breaks, kits, percussion, tonal, bass,
// textures, performance sets), and the base every program starts from. Each loads up to
// eight factory loops into its slots by catalogue id and sets its slices' own settings in
// the slice parameters' id values (one byte per slot).

#include <string>
#include <vector>

#include "FamilyResources.h"

namespace medrin_resources {

// The loops' folder below the factory samples (the sample library's factory list), and the
// catalogue id of a factory loop file in it.
inline constexpr const char* kLoopFolder = "Medrin";
uint64_t loopIdentifier(const std::string& file);

std::vector<velmar::sorvik::tools::Setting> medrinProgramBase();
std::vector<velmar::sorvik::tools::IdSetting> medrinBaseIds();
struct MedrinPrograms {
    std::vector<velmar::sorvik::tools::FactoryProgram> programs;
    std::vector<std::vector<velmar::sorvik::tools::IdSetting>> ids; // one list per program
};
MedrinPrograms medrinFactoryPrograms();

} // namespace medrin_resources
