/*
 * Parses fixed-size records into a list sorted by category, with a count per category beside it,
 * and answers index, category and number lookups from the two. Import builds both in local vectors
 * and moves them in together at the end, so the counts describe the entries they sit beside.
 */
#include "plugin/CadrixSampleLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "foundation/Data.h"
#include "plugin/ByteReader.h"

namespace velmar::pelk {

bool CadrixSampleLibrary::import(const std::string& path) {
    const std::optional<fnd::Data> data = fnd::Data::fromFile(path);
    if (!data || data->size() == 0)
        return false;

    std::vector<Entry> entries;
    int skipped = 0;
    ByteReader reader(data->bytes().data(), data->size());
    // Position advances for skipped records too, so a number stays the record's place in the file:
    // if record 0 is skipped, the first entry read is number 1.
    for (int position = 0; reader.remaining() >= kRecordSize; ++position) {
        int32_t stored = 0;
        char name[kNameSize] = {};
        reader.readI32(stored);
        reader.readBytes(name, kNameSize);
        // The rest of the record is consumed before the category test, so that continue resumes at
        // the next record's start.
        reader.skip(kRecordSize - 4 - kNameSize);
        if (stored < 1 || stored > kMaximumCategories) {
            ++skipped;
            continue;
        }
        // A name that fills all 12 bytes has no terminator, hence the bounded length.
        entries.push_back({position, int(stored) - 1, std::string(name, strnlen(name, kNameSize))});
    }
    if (skipped > 0)
        std::fprintf(stderr, "CadrixSampleLibrary: %s: %d records with a category outside 1 to %d skipped\n",
                     path.c_str(), skipped, kMaximumCategories);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.category < b.category; });

    // Category 0 is always counted, so a file without a whole record lists one category
    // of no entries.
    std::vector<int> counts(1, 0);
    // Gaps keep a zero count: entries in categories 0 and 2 alone give counts 1, 0, 1.
    for (const Entry& e : entries) {
        if (size_t(e.category) >= counts.size())
            counts.resize(size_t(e.category) + 1, 0);
        ++counts[size_t(e.category)];
    }
    entries_ = std::move(entries);
    categoryCounts_ = std::move(counts);
    return true;
}

int CadrixSampleLibrary::numberOfSamples(int category) {
    if (category < 0 || size_t(category) >= categoryCounts_.size())
        return 0;
    return categoryCounts_[size_t(category)];
}

// The pointer refers into entries_ and is valid only until the next successful import.
const CadrixSampleLibrary::Entry* CadrixSampleLibrary::entry_(int index) const {
    if (index < 0 || size_t(index) >= entries_.size())
        return nullptr;
    return &entries_[size_t(index)];
}

std::string CadrixSampleLibrary::getSampleName(int index) {
    const Entry* e = entry_(index);
    return e ? e->name : std::string();
}

int CadrixSampleLibrary::getSampleCategory(int index) {
    const Entry* e = entry_(index);
    return e ? e->category : 0;
}

int CadrixSampleLibrary::getSampleNumber(int index) {
    const Entry* e = entry_(index);
    return e ? e->number : 0;
}

int CadrixSampleLibrary::getIndexForSample(int number) {
    // Sorting by category leaves the numbers out of order, so the search is linear.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [number](const Entry& e) { return e.number == number; });
    return it == entries_.end() ? 0 : int(it - entries_.begin());
}

} // namespace velmar::pelk
