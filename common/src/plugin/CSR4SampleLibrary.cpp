/*
 * Fills a flat list of names by one of two routes, fixed at construction, and serves lookups by
 * index from it. Both routes append, so importing the same file twice lists its entries twice.
 */
#include "plugin/CSR4SampleLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "plugin/MasterParameterReader.h"

namespace velmar::pelk {

bool CSR4SampleLibrary::import(const std::string& path) {
    if (rule_ == ImportRule::RawRecords) {
        std::error_code ec;
        // On some platforms a directory opens as a stream without error, so it is refused
        // beforehand.
        if (std::filesystem::is_directory(path, ec))
            return false;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (file.bad())
            return false;
        // A trailing partial record is dropped: 30 bytes give entries at 0 and 12.
        for (size_t at = 0; at + 12 <= bytes.size(); at += 12)
            names_.push_back(bytes.substr(at, 8));
        return true;
    }
    using velmar::sorvik::plugin::multisound::MasterParameterReader;
    using velmar::sorvik::plugin::multisound::MultiSoundInfo;
    const auto records = MasterParameterReader::ReadFrom(path);
    for (const auto& record : records)
        names_.push_back(record.displayName());
    if (!records.empty())
        return true;
    // Nothing listed: a file holding at least one whole record was refused as corrupt.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // ec is set for a missing file, which counts as an empty list.
    return ec || size < MultiSoundInfo::kSize;
}

std::string CSR4SampleLibrary::getSampleName(int index) {
    if (index < 0 || size_t(index) >= names_.size())
        return {};
    return names_[size_t(index)];
}

} // namespace velmar::pelk
