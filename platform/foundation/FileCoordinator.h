// Coordinated access to files within the process: a coordination claims the items it
// names (an item covers everything below it), readers of the same item run together,
// a writer runs alone, and the accessor is handed the path to work on. A thread may
// coordinate items it already holds again (a batch, then each item inside it). There
// are no file presenters and no other processes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

struct FileCoordinatorError {
    int code = 0;
    std::string description;
    std::string failureReason;
};

class FileCoordinator {
public:
    enum class ReadingOptions { None, WithoutChanges };
    enum class WritingOptions { None, ForDeleting, ForMoving, ForMerging, ForReplacing };
    using Error = std::optional<FileCoordinatorError>;
    using Accessor = std::function<void(const std::string& path)>;
    using PairAccessor = std::function<void(const std::string& first, const std::string& second)>;

    // Code of the error for a path that is not absolute.
    static constexpr int kInvalidURLError = 262;

    // Each call waits until its items are free, runs the accessor on the calling thread
    // and returns; the error is set (and the accessor not run) when a path is not valid.
    Error coordinateReading(const std::string& path, ReadingOptions options, const Accessor& accessor);
    Error coordinateWriting(const std::string& path, WritingOptions options, const Accessor& accessor);
    Error coordinateWriting(const std::string& first, WritingOptions firstOptions, const std::string& second,
                            WritingOptions secondOptions, const PairAccessor& accessor);
    Error coordinateReadingWriting(const std::string& readPath, ReadingOptions readOptions,
                                   const std::string& writePath, WritingOptions writeOptions,
                                   const PairAccessor& accessor);
    // Claims every item of both lists at once for the whole batch; inside the accessor
    // the same thread coordinates the single items again.
    Error prepareForReadingItems(const std::vector<std::string>& readPaths, ReadingOptions readOptions,
                                 const std::vector<std::string>& writePaths, WritingOptions writeOptions,
                                 const std::function<void()>& accessor);

    // Tests: called whenever a coordination has to wait for another thread's claim.
    static void setWaitObserver(std::function<void()> observer);
};

} // namespace fnd
