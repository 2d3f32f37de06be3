#include "plugin/CSR4SampleLibrary.h"

#include <filesystem>

#include "plugin/MasterParameterReader.h"

namespace velmar::pelk {

bool CSR4SampleLibrary::import(const std::string& path) {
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
    return ec || size < MultiSoundInfo::kSize;
}

std::string CSR4SampleLibrary::getSampleName(int index) {
    if (index < 0 || size_t(index) >= names_.size())
        return {};
    return names_[size_t(index)];
}

} // namespace velmar::pelk
