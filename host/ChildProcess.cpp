/*
 * Forks, lets the child do the work, and blocks the parent until the child has ended, then folds
 * the wait status into one int.
 */
#include "host/ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

namespace host {
namespace {

void flushStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

} // namespace

int runInChildProcess(const std::function<int()>& body, std::string* error) {
    // What is buffered now would otherwise be written by both processes.
    flushStreams();
    const pid_t child = fork();
    if (child < 0) {
        if (error)
            *error = std::string("cannot start a child process: ") + std::strerror(errno);
        return -1;
    }
    if (child == 0) {
        // Stays 1 if body throws, so the parent sees a failure and the exception never unwinds
        // past the fork.
        int status = 1;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::cerr << "child process: " << e.what() << "\n";
        } catch (...) {
            std::cerr << "child process: unknown exception\n";
        }
        flushStreams();
        std::exit(status);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            if (error)
                *error = std::string("cannot wait for the child process: ") + std::strerror(errno);
            return -1;
        }
    }
    // An exit status keeps only the low 8 bits, so a body that returns 256 reads as 0 here.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGKILL, signal 9, comes back as 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

} // namespace host
