/*
 * Starts the opener program for a web address and keeps its process id until it has finished.
 * Finished children are collected without waiting, whenever another address is opened, the running
 * ones are counted or the object is destroyed.
 */
#include "app/url_opener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/log.h"
#include "services/web_address.h"

extern char** environ;

namespace sg {

DesktopAppServices::~DesktopAppServices() { reap(); }

void DesktopAppServices::openUrl(const std::string& url) {
    std::string error;
    if (!open(url, error)) Log::warning("cannot open " + url.substr(0, 200) + " in the browser: " + error);
}

bool DesktopAppServices::open(const std::string& url, std::string& error) {
    reap();
    if (!isWebAddress(url)) {
        error = "only http:// and https:// addresses are opened";
        return false;
    }
    std::string program = opener_;
    std::string address = url;
    // The argument vector needs writable strings, hence the local copies of the program and
    // address.
    char* argv[] = {program.data(), address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads nothing from the game's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int status = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (status != 0) {
        error = "cannot start " + opener_ + ": " + std::strerror(status);
        return false;
    }
    children_.push_back(child);
    return true;
}

std::size_t DesktopAppServices::running() {
    reap();
    return children_.size();
}

void DesktopAppServices::reap() {
    std::erase_if(children_, [](pid_t child) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays listed. ECHILD means there is no
        // such child left to wait for, so it is dropped too.
        return done == child || (done < 0 && errno == ECHILD);
    });
}

}  // namespace sg
