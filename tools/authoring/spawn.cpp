/*
 * Runs a program with a given text as its standard input, collects what it writes to standard
 * error and waits for it to end. Two pipes connect it to the caller, while its standard output is
 * left as inherited. A poll loop serves both pipes until they are closed, and the exit status is
 * fetched afterwards. When argv is empty, or a pipe or the spawn fails, the result comes back
 * without started being set.
 */
#include "tools/authoring/spawn.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sg {

ProgramResult runProgram(const std::vector<std::string>& argv, std::string_view input) {
    ProgramResult result;
    if (argv.empty()) return result;
    int in[2], err[2];
    if (pipe(in) != 0) return result;
    if (pipe(err) != 0) {
        close(in[0]);
        close(in[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // Runs in the child after the dup2 actions. A write end of its own input left open there would
    // keep the child from ever seeing end of input.
    for (int fd : {in[0], in[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. With err[1] still open here, read would never report end
    // of file and the loop below would not finish.
    close(in[0]);
    close(err[1]);
    if (spawned != 0) {
        close(in[1]);
        close(err[0]);
        return result;
    }
    result.started = true;
    // Write the input and read the errors together, so that neither pipe can fill up and stall.
    auto* previous = std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    bool inputOpen = true, errorsOpen = true;
    // Closing the write end is what tells the program that its input is over.
    if (input.empty()) {
        close(in[1]);
        inputOpen = false;
    }
    while (inputOpen || errorsOpen) {
        pollfd fds[2];
        int count = 0;
        if (errorsOpen) fds[count++] = {err[0], POLLIN, 0};
        if (inputOpen) fds[count++] = {in[1], POLLOUT, 0};
        if (poll(fds, static_cast<nfds_t>(count), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < count; ++i) {
            if (fds[i].fd == err[0] && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                char buffer[4096];
                const ssize_t n = read(err[0], buffer, sizeof buffer);
                if (n > 0) result.errors.append(buffer, static_cast<std::size_t>(n));
                else if (n == 0 || errno != EINTR) {
                    close(err[0]);
                    errorsOpen = false;
                }
            } else if (fds[i].fd == in[1] && (fds[i].revents & (POLLOUT | POLLERR | POLLHUP))) {
                const ssize_t n = write(in[1], input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                // A program that stops reading early makes write fail with EPIPE, as SIGPIPE is
                // ignored. The rest of the input then counts as written, so the pipe is closed
                // while errors are still collected.
                if (n < 0 && errno != EINTR && errno != EAGAIN) written = input.size();
                if (written >= input.size()) {
                    close(in[1]);
                    inputOpen = false;
                }
            }
        }
    }
    std::signal(SIGPIPE, previous);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with code 3 gives 3; a program ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace sg
