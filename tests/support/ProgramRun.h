#pragma once
// Runs a program as a player or CI would, through the shell, and keeps what it
// printed (stdout and stderr together), its exit status and its last JSON line.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

struct ProgramRun {
    int status = -1;  // -1 when it could not be started or did not exit normally
    std::string output;
    nlohmann::json summary;  // the last line that starts with '{' (a discarded value if it does not parse)
};

inline ProgramRun runProgram(const std::string& executable, const std::string& arguments) {
    const std::string command = std::string("\"") + executable + "\" " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') run.summary = nlohmann::json::parse(line, nullptr, false);
    return run;
}

}  // namespace testsupport
