#pragma once

// Runs shell commands from tests: the tools that a user runs by hand (the
// test host, the install step) are tested the same way.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace ZarvoTest
{

// Runs a command through the shell; its standard output and error together
// in `output`, and its exit code (-1 when it did not exit normally).
inline int RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text in single quotes, for a shell command line (the text holds no
// single quote).
inline std::string ShellQuoted(const std::string& text)
{
    return "'" + text + "'";
}

} // namespace ZarvoTest
