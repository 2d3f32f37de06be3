#pragma once

// The picker list of an instrument's multisounds, in master-file order; a
// multisound's position is the step its parameter stores. How import reads a file is
// the instrument's rule: a multisound master file through the multisound reader, or the
// raw twelve-byte records of a bank's multisample list.

#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

namespace velmar::pelk {

class CSR4SampleLibrary : public SampleLibrary {
public:
    enum class ImportRule {
        // The records the multisound reader accepts; true also for a missing or empty
        // file, false when the file is there but was refused.
        MultisoundMaster,
        // One entry per whole twelve-byte record, named by its first eight bytes as they
        // stand (zero bytes included); false only when the file cannot be read.
        RawRecords,
    };

    explicit CSR4SampleLibrary(ImportRule rule = ImportRule::MultisoundMaster) : rule_(rule) {}

    // Appends the entries of the file (entries already listed stay).
    bool import(const std::string& path) override;
    int numberOfSamples() override { return int(names_.size()); }
    int numberOfSamples(int) override { return int(names_.size()); }
    int numberOfSampleCategories() override { return 1; }
    // "" for an index outside the list.
    std::string getSampleName(int index) override;
    int getSampleCategory(int) override { return 0; }
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int number) override { return number; }
    std::string getSampleInfo(int, int) override { return {}; }

private:
    ImportRule rule_;
    std::vector<std::string> names_;
};

} // namespace velmar::pelk
