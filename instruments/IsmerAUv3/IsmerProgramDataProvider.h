// The store of the 128 Ismer programs, behind the program-store interface the engine
// addresses it through, and the three global values that travel in the chunk.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "IsmerProgram.h"

namespace velmar::sorvik::plugin::ismer {

class IsmerDataProvider {
public:
    enum BibliographicalInformation : int { kName = 1, kText2 = 2, kText3 = 3 };

    virtual ~IsmerDataProvider() = default;
    virtual void import(const void* chunk) = 0;
    virtual void store(void* chunk) const = 0;
    virtual const IsmerProgram* load(int index) const = 0;
    virtual const IsmerProgram* load(int bank, int program) const = 0;
    virtual int allPatternSize() const = 0;
    virtual int numberOfBanks() const = 0;
    virtual int bankSize(int bank) const = 0;
    virtual void initialize(int, int) {}
    virtual void insert(int from, int to) = 0;
    virtual bool write(const void* record, int program, int bank) = 0;
    virtual bool write(const void* record, int index) = 0;
    virtual int patternIndex(int program, int bank) const = 0;
    virtual void patternIndexToBankInfo(int, int&, int&) const {}
    virtual const char* bibliographicalInformation(int index, int kind) const = 0;
    virtual bool existsEditBuffer() const { return false; }
    virtual void loadEditBuffer() {}
    virtual void writeEditBuffer() {}
    virtual void removeEditBuffer() {}
};

class IsmerProgramDataProvider : public IsmerDataProvider {
public:
    IsmerProgramDataProvider();

    // Replaces every record by the 128 records of a chunk in the current layout.
    void import(const void* chunk) override;
    // Writes the records into a chunk in the current layout.
    void store(void* chunk) const override;
    const IsmerProgram* load(int index) const override;
    const IsmerProgram* load(int bank, int program) const override;
    int allPatternSize() const override { return int(records_.size()); }
    int numberOfBanks() const override { return 1; }
    int bankSize(int) const override { return int(records_.size()); }
    void insert(int from, int to) override;
    bool write(const void* record, int program, int bank) override;
    bool write(const void* record, int index) override;
    int patternIndex(int program, int bank) const override { return program + 128 * bank; }
    const char* bibliographicalInformation(int index, int kind) const override;

private:
    bool valid_(int index) const noexcept { return index >= 0 && size_t(index) < records_.size(); }

    std::vector<IsmerProgram> records_;
};

class IsmerGlobalParam {
public:
    static constexpr int kCount = 3;
    struct Description {
        const char* name;
        int32_t minimum;
        int32_t maximum;
    };
    static constexpr std::array<Description, kCount> kDescriptions = {{
        {"Master Volume", 0, 127},
        {"Tube Gain", 0, 127},
        {"Preview Sounds", 0, 1},
    }};

    IsmerGlobalParam();

    // An index of 3 or more is ignored; the value is clamped into the entry's range.
    void SetValue(int index, int32_t value);
    int32_t GetValue(int index) const;

private:
    struct Entry {
        mutable std::recursive_mutex mutex;
        int32_t value = 0;
    };
    std::array<Entry, kCount> entries_;
};

} // namespace velmar::sorvik::plugin::ismer
