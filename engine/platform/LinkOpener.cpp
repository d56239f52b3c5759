#include "engine/platform/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Whether `program` names an executable, directly or on PATH.
bool findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool isWebLink(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t rest = 0;
    if (startsWithNoCase("https://")) rest = 8;
    else if (startsWithNoCase("http://")) rest = 7;
    else return false;
    if (url.size() == rest) return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool LinkOpener::open(std::string_view url) {
    const std::string link(url);
    if (!launch(link)) return false;
    opened_.push_back(link);
    return true;
}

bool DesktopLinkOpener::launch(const std::string& url) {
    if (!isWebLink(url)) {
        Log::error("PLATFORM: refusing to open a link that is not http or https: {}", url);
        return false;
    }
    if (!findProgram(program_)) {
        Log::error("PLATFORM: cannot open {}: {} is not installed", url, program_);
        return false;
    }
    // Build the argument vector before forking: the child only calls
    // async-signal-safe functions.
    std::vector<char> program(program_.begin(), program_.end());
    program.push_back('\0');
    std::vector<char> link(url.begin(), url.end());
    link.push_back('\0');
    char* const argv[] = {program.data(), link.data(), nullptr};

    // The grandchild reports a failed exec through a pipe that closes on a
    // successful one: end of file means the program started, an errno value
    // means it never did (E2BIG for a link longer than the kernel takes, ...).
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        Log::error("PLATFORM: cannot start {}: {}", program_, std::strerror(errno));
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        const int err = errno;
        close(report[0]);
        close(report[1]);
        Log::error("PLATFORM: cannot start {}: {}", program_, std::strerror(err));
        return false;
    }
    if (child == 0) {
        // The grandchild runs the opener; the child exits at once so that
        // the grandchild is adopted and reaped by init.
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv);
            const int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            _exit(127);
        }
        if (grandchild < 0) {
            const int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        Log::error("PLATFORM: cannot start {} for a {}-byte link: {}", program_, url.size(), std::strerror(execError));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::error("PLATFORM: cannot start {} for {}", program_, url);
        return false;
    }
    return true;
}

}  // namespace eng
