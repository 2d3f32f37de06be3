/*
 * Keeps one shared list of distinct texts behind one mutex: report appends a text not yet listed,
 * and all hands out a copy.
 */
#include "plugin/LoadProblems.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace velmar::sorvik::plugin::LoadProblems {
namespace {

// Readers run on the main thread and on loader threads.
std::mutex& mutex() {
    static std::mutex shared;
    return shared;
}

// Call with mutex() held, and drop the reference before the lock ends.
std::vector<std::string>& problems() {
    static std::vector<std::string> shared;
    return shared;
}

} // namespace

bool report(const std::string& problem) {
    std::lock_guard lock(mutex());
    auto& list = problems();
    if (std::find(list.begin(), list.end(), problem) != list.end())
        return false;
    list.push_back(problem);
    return true;
}

// Prints after report has released the lock, so slow output holds up no other thread.
void reportAndPrint(const std::string& problem) {
    if (report(problem))
        std::fprintf(stderr, "%s\n", problem.c_str());
}

std::vector<std::string> all() {
    std::lock_guard lock(mutex());
    return problems();
}

void clear() {
    std::lock_guard lock(mutex());
    problems().clear();
}

} // namespace velmar::sorvik::plugin::LoadProblems
