// What an extension could not load that it needs to sound as asked: a bundle file that is
// missing, empty, damaged or not a regular file, a user sample that cannot be read, a
// container folder that is not a folder. Readers record each problem here (once) beside
// their line on standard error; the audio unit hands the list to the host
// (au::AudioUnit::loadProblems), which reports it and fails instead of rendering silence.
#pragma once

#include <string>
#include <vector>

namespace velmar::sorvik::plugin::LoadProblems {

// Records a one-line problem; true when it is new, false when it was recorded before
// (readers print only new ones, so a file refused for every multisound shows once).
bool report(const std::string& problem);
// report(), and the problem on standard error when it is new.
void reportAndPrint(const std::string& problem);
// Every problem recorded so far in this extension, oldest first.
std::vector<std::string> all();
// Forgets every problem, as a fresh process starts: for a process that loads input after
// input (a fuzz target), whose problems would otherwise pile up.
void clear();

} // namespace velmar::sorvik::plugin::LoadProblems
