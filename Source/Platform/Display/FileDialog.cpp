#include "Platform/Display/FileDialog.h"

#include "Platform/Display/Backend.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/Window.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform::Display
{

bool RunOwnFileDialog(const FileDialogRequest& request, std::string& path);

namespace
{

// How long one modal pump waits while a dialog program runs.
const int kProgramWaitMs = 20;
// More output than any path: the rest is read and dropped.
const size_t kMaxOutput = 1 << 20;

// One filter: a name and the extensions under it, in the order the types
// were given.
struct Filter
{
    std::string description;
    std::vector<std::string> extensions;
};

std::vector<Filter> GroupTypes(const std::vector<FileDialogType>& types)
{
    std::vector<Filter> filters;
    for (const FileDialogType& type : types)
    {
        if (type.extension.empty())
            continue;
        Filter* filter = nullptr;
        for (Filter& existing : filters)
            if (existing.description == type.description)
                filter = &existing;
        if (!filter)
        {
            filters.push_back(Filter{type.description, {}});
            filter = &filters.back();
        }
        filter->extensions.push_back(type.extension);
    }
    return filters;
}

// "*.a *.b"
std::string Patterns(const Filter& filter)
{
    std::string patterns;
    for (const std::string& extension : filter.extensions)
    {
        if (!patterns.empty())
            patterns += ' ';
        patterns += "*." + extension;
    }
    return patterns;
}

std::string StartPath(const FileDialogRequest& request) { return request.folder + request.fileName; }

std::vector<std::string> ZenityArguments(const FileDialogRequest& request, uint64_t owner)
{
    std::vector<std::string> arguments{"zenity", "--file-selection"};
    // Kept above the window it belongs to, as its dialog.
    if (owner != 0)
        arguments.push_back("--attach=" + std::to_string(owner));
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);
    if (request.kind == kFileDialogSave)
    {
        arguments.push_back("--save");
        if (request.confirmOverwrite)
            arguments.push_back("--confirm-overwrite");
    }
    const std::string start = StartPath(request);
    if (!start.empty())
        arguments.push_back("--filename=" + start);
    for (const Filter& filter : GroupTypes(request.types))
    {
        const std::string patterns = Patterns(filter);
        const std::string& name = filter.description.empty() ? patterns : filter.description;
        arguments.push_back("--file-filter=" + name + " | " + patterns);
    }
    return arguments;
}

// kdialog takes the start path and then one filter argument: lines of
// "Description (*.a *.b)". Its save dialog asks before overwriting by itself.
std::vector<std::string> KDialogArguments(const FileDialogRequest& request, uint64_t owner)
{
    std::vector<std::string> arguments{"kdialog"};
    if (owner != 0)
    {
        arguments.push_back("--attach");
        arguments.push_back(std::to_string(owner));
    }
    if (!request.title.empty())
    {
        arguments.push_back("--title");
        arguments.push_back(request.title);
    }
    arguments.push_back(request.kind == kFileDialogSave ? "--getsavefilename" : "--getopenfilename");
    arguments.push_back(StartPath(request));
    std::string filters;
    for (const Filter& filter : GroupTypes(request.types))
    {
        const std::string patterns = "(" + Patterns(filter) + ")";
        std::string line = filter.description;
        // A description that already ends with its patterns is not given them twice.
        const bool named = line.size() >= patterns.size() &&
                           line.compare(line.size() - patterns.size(), patterns.size(), patterns) == 0;
        if (line.empty())
            line = Patterns(filter);
        else if (!named)
            line += " " + patterns;
        if (!filters.empty())
            filters += '\n';
        filters += line;
    }
    if (!filters.empty())
        arguments.push_back(filters);
    return arguments;
}

enum class EProgramResult
{
    kNotStarted,
    kChosen,
    kCancelled,
    // It ran but neither chose nor cancelled (an error exit or a signal).
    kFailed,
};

void ReadAvailable(int fd, std::string& output, bool& open)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
        {
            if (output.size() < kMaxOutput)
                output.append(buffer, std::min(static_cast<size_t>(got), kMaxOutput - output.size()));
            continue;
        }
        if (got == 0)
            open = false;
        else if (errno == EINTR)
            continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            open = false;
        return;
    }
}

// While a dialog program runs, a hidden window of the layer is the modal
// window, so that input to the layer's other windows is dropped as during
// any modal dialog; drawing and posted work go on.
class ModalBlock
{
public:
    ModalBlock() : m_previous(CWindow::GetModalWindow()), m_window(CWindow::Create(SRect{0, 0, 1, 1}))
    {
        CWindow::SetModalWindow(m_window);
    }

    ~ModalBlock()
    {
        // The modal window that this interrupted gets its place back when it is still there.
        bool previousAlive = false;
        for (CWindow* window : CWindow::GetAll())
            previousAlive = previousAlive || window == m_previous;
        if (CWindow::GetModalWindow() == m_window)
            CWindow::SetModalWindow(previousAlive ? m_previous : nullptr);
        m_window->Close();
    }

    ModalBlock(const ModalBlock&) = delete;
    ModalBlock& operator=(const ModalBlock&) = delete;

private:
    CWindow* m_previous;
    CWindow* m_window;
};

// Starts the program (looked up on PATH, no shell), reads its standard output
// while the run loop pumps modally, and reaps it.
EProgramResult RunProgram(const std::vector<std::string>& arguments, std::string& path)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return EProgramResult::kNotStarted;
    const int readFd = fds[0];
    const int writeFd = fds[1];
    fcntl(readFd, F_SETFL, fcntl(readFd, F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output is the pipe (dup2 clears close-on-exec).
    posix_spawn_file_actions_adddup2(&actions, writeFd, STDOUT_FILENO);

    std::vector<std::string> storage(arguments);
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(writeFd);
    if (spawned != 0)
    {
        close(readFd);
        return EProgramResult::kNotStarted;
    }

    std::string output;
    bool open = true;
    int status = 0;
    bool exited = false;
    bool statusKnown = true;
    {
        ModalBlock block;
        CRunLoop& loop = CRunLoop::Get();
        while (!exited)
        {
            if (open)
                ReadAvailable(readFd, output, open);
            const pid_t result = waitpid(pid, &status, WNOHANG);
            if (result == pid)
                exited = true;
            else if (result < 0 && errno != EINTR)
            {
                // Reaped elsewhere (SIGCHLD ignored by the host): the output decides.
                exited = true;
                statusKnown = false;
            }
            else
                loop.PumpOnce(kProgramWaitMs, kRunModeModal);
        }
    }
    // What it wrote before it ended waits in the pipe; a child of its own
    // that keeps the pipe open must not hold the caller up.
    if (open)
        ReadAvailable(readFd, output, open);
    close(readFd);

    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    if (!statusKnown)
    {
        path = output;
        return output.empty() ? EProgramResult::kCancelled : EProgramResult::kChosen;
    }
    if (!WIFEXITED(status))
        return EProgramResult::kFailed;
    switch (WEXITSTATUS(status))
    {
    case 0:
        if (output.empty())
            return EProgramResult::kCancelled;
        path = output;
        return EProgramResult::kChosen;
    case 1:
        return EProgramResult::kCancelled;
    default:
        return EProgramResult::kFailed;
    }
}

} // namespace

bool RunFileDialog(const FileDialogRequest& request, std::string& path)
{
    path.clear();
    bool chosen = false;
    if (GetBackend().AnswerFileDialog(request, chosen, path))
    {
        if (!chosen)
            path.clear();
        return chosen;
    }
    // The first program that runs and answers decides; one that fails (no
    // display, a broken installation) hands over to the next.
    const std::vector<CWindow*> windows = CWindow::GetAll();
    const bool ownerAlive =
        request.owner && std::find(windows.begin(), windows.end(), request.owner) != windows.end();
    // A dialog asked for by a window that has gone belongs to no window.
    const uint64_t owner = request.owner && !ownerAlive ? 0 : GetBackend().GetDialogOwner(request.owner);
    for (const auto& arguments : {ZenityArguments(request, owner), KDialogArguments(request, owner)})
    {
        switch (RunProgram(arguments, path))
        {
        case EProgramResult::kChosen:
            return true;
        case EProgramResult::kCancelled:
            path.clear();
            return false;
        case EProgramResult::kNotStarted:
        case EProgramResult::kFailed:
            path.clear();
            break;
        }
    }
    return RunOwnFileDialog(request, path);
}

} // namespace Platform::Display
