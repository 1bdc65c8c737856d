// Starting the built program (or a shell) as a user would, and waiting for its end: for
// the tests that send it signals and hand it descriptors.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zx::test {

// Starts the program argv[0] (a path) with the arguments argv and the environment env.
// Each of fds is (child descriptor, parent descriptor): the child gets a copy of the
// parent's, or has it closed where the parent's is -1. The stop signals start with their
// default action and no signal is blocked, whatever the test's own settings are. Returns
// the process id; throws std::runtime_error when the program cannot be started.
inline pid_t SpawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                          const std::vector<std::pair<int, int>>& fds) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const auto& [child, parent] : fds) {
        if (parent < 0) {
            posix_spawn_file_actions_addclose(&actions, child);
        } else {
            posix_spawn_file_actions_adddup2(&actions, parent, child);
        }
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, s);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) throw std::runtime_error("posix_spawn: " + std::string(strerror(result)));
    return pid;
}

// The status a shell reports: the exit status, or 128 + the signal that ended the
// process. Kills the process and returns -1 if it has not ended within timeout.
inline int WaitForExit(pid_t pid, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace zx::test
