#pragma once

// The validation suite every extension must pass, as parameterised GoogleTest
// cases: repeated creation, rendering at every common rate and block size,
// events at every offset, random and out-of-range parameter values, state save
// and restore, damaged state and bank files, and a render thread that neither
// allocates, locks (other than the kernel's recursive mutexes) nor opens files
// in steady state. A program instantiates it for its extension:
//
//   using validation::ExtensionValidation;
//   INSTANTIATE_TEST_SUITE_P(Palvio, ExtensionValidation,
//       testing::Values(validation::ExtensionUnderTest{"Palvio",
//       ::sorvik::build_paths::inBuild("extensions")}), validation::extensionName);
//
// The program must link RenderThreadMonitor's interposer with exported symbols.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "host/Extension.h"

namespace validation {

struct ExtensionUnderTest {
    std::string name;      // "TestSynth"
    std::string directory; // the folder holding <name>AUv3/
    // Instruments that answer a note with sound; the suite then checks that a note sounds.
    bool soundsOnNote = true;
    // The keys the suite's phrases play: an instrument of pads plays those of its pads.
    uint8_t lowestKey = 48;
    uint8_t highestKey = 72;
};

void PrintTo(const ExtensionUnderTest& extension, std::ostream* out);
std::string extensionName(const testing::TestParamInfo<ExtensionUnderTest>& info);

class ExtensionValidation : public testing::TestWithParam<ExtensionUnderTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the extension from `directory` (the parameter's when empty); null on failure
    // with the reason recorded as a test failure.
    std::unique_ptr<host::Extension> load(const std::string& directory = {}) const;
    // A copy of the extension's folder under a fresh temporary folder, for damaging its files.
    // A copy of the extension's bundle: its folders, with links to the original's files.
    std::string copyExtension() const;
    std::string bundlePath(const std::string& directory) const;

    std::string scratch_;
};

} // namespace validation
