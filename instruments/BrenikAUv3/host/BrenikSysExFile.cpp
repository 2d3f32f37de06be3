/*
 * Reads a dump file into memory, splits it into its messages and passes them to one importer, in
 * an order that brings in a record before those that embed it. Files and memory buffers share the
 * same path from the split onwards, and the sink gets a single commit at the end if anything was
 * stored.
 */
#include "BrenikSysExFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "BrenikSysExImport.h"
#include "foundation/RegularFile.h"

namespace velmar::brenik {

namespace {

std::optional<std::vector<uint8_t>> readHead(const std::string& path) {
    std::string why;
    auto file = fnd::RegularFile::open(path, &why);
    if (!file) {
        std::fprintf(stderr, "SysEx file %s not read: %s\n", path.c_str(), why.c_str());
        return std::nullopt;
    }
    // A message cut by the limit fails the size check and ends the scan: two all-data dumps need
    // 269,218 bytes, so just the first is found.
    std::vector<uint8_t> data(size_t(std::min<uint64_t>(file->size(), kSysExFileLimit)));
    data.resize(file->readAt(0, data.data(), data.size()));
    return data;
}

} // namespace

bool CheckSyx(const std::string& path, std::vector<kBrenikSysExType>& types) {
    const auto data = readHead(path);
    if (!data)
        return false;
    std::vector<BrenikSysExRecord> records;
    GetMvSysExType(data->data(), data->size(), records);
    for (const auto& record : records)
        types.push_back(std::get<0>(record));
    return true;
}

bool ImportSyxBuffer(const uint8_t* data, size_t size, int type, int a, int b, bool dryRun,
                     BrenikLibrarySink& sink) {
    std::vector<BrenikSysExRecord> records;
    const int kind = GetMvSysExType(data, size, records);
    // No dump is refused even when no kind was asked for (-1 would equal the kind -1).
    if (kind < 0 || (type >= 0 && type != kind)) {
        const std::string line = kind < 0 ? "SysEx import refused: the data is not a dump"
                                          : "SysEx import refused: a dump of kind " + std::to_string(kind) +
                                                " where kind " + std::to_string(type) + " was asked for";
        std::fprintf(stderr, "%s\n", line.c_str());
        sink.ReportRefused(line);
        return false;
    }
    if (dryRun)
        return true;
    std::sort(records.begin(), records.end());
    // One importer serves the whole buffer, because it keeps the records it stores and later
    // patches and performances embed copies of them.
    BrenikSysExImporter importer(sink);
    bool all = true;
    // The import stands to the left of && so that a failed message does not stop those after it.
    for (const auto& [recordType, offset, length] : records)
        all = importer.ImportSysEx(data + offset, length, recordType, a, b) && all;
    if (importer.stored())
        sink.Commit();
    return all;
}

bool ImportSyx(const std::string& path, int type, BrenikLibrarySink& sink) {
    const auto data = readHead(path);
    return data && ImportSyxBuffer(data->data(), data->size(), type, -1, -1, false, sink);
}

} // namespace velmar::brenik
