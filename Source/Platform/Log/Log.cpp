#include "Platform/Log/Log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace Platform
{
namespace Log
{

namespace
{

std::atomic<LineSink> g_sink{nullptr};

} // namespace

void WriteLine(const char* text)
{
    const char* line = text != nullptr ? text : "";
    if (LineSink sink = g_sink.load())
    {
        sink(line);
        return;
    }
    std::string bytes(line);
    bytes += '\n';
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

void WriteSaveFailure(const char* what, const char* path, int error)
{
    std::string line = std::string("Could not save ") + (what != nullptr ? what : "") + " to \"" +
                       (path != nullptr ? path : "") + "\": ";
    line += error != 0 ? std::strerror(error) : "unknown error";
    WriteLine(line.c_str());
}

void SetSinkForTesting(LineSink sink)
{
    g_sink.store(sink);
}

} // namespace Log
} // namespace Platform
