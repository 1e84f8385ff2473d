#include "Platform/Display/FileDialog.h"

#include "Platform/Display/Backend.h"
#include "Platform/Display/Controls/MessageBoxWindow.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/Window.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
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

bool IsAlive(CWindow* window)
{
    const std::vector<CWindow*> windows = CWindow::GetAll();
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

// One showing of the dialog: the back end, the dialog programs, the layer's
// own dialog.
bool RunOnce(const FileDialogRequest& request, std::string& path)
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

bool RunBackendOnce(const FileDialogRequest& request, std::string& path)
{
    path.clear();
    bool chosen = false;
    if (!GetBackend().AnswerFileDialog(request, chosen, path) || !chosen || path.empty())
    {
        path.clear();
        return false;
    }
    return true;
}

// Runs the dialog until the user chose a path that may be written, or
// cancelled. The name a dialog program or the back end answers with is the
// one the user typed: when the default extension makes it another file that
// exists, nobody asked about that one yet.
template <typename TRun>
bool RunChoosing(const FileDialogRequest& request, std::string& path, TRun run)
{
    path.clear();
    FileDialogRequest current = request;
    const bool extend = request.kind == kFileDialogSave && !request.defaultExtension.empty();
    for (;;)
    {
        std::string chosen;
        if (!run(current, chosen))
            return false;
        const std::string full = extend ? AddDefaultExtension(chosen, request.defaultExtension) : chosen;
        struct stat info;
        if (full == chosen || !request.confirmOverwrite || stat(full.c_str(), &info) != 0 ||
            AskToReplaceFile(full, request.owner))
        {
            path = full;
            return true;
        }
        // Not to be replaced: the dialog again, at that name.
        const size_t slash = full.rfind('/');
        current.folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
        current.fileName = slash == std::string::npos ? full : full.substr(slash + 1);
    }
}

} // namespace

bool RunFileDialog(const FileDialogRequest& request, std::string& path)
{
    return RunChoosing(request, path, RunOnce);
}

bool AnswerFileDialogFromBackend(const FileDialogRequest& request, std::string& path)
{
    return RunChoosing(request, path, RunBackendOnce);
}

std::string AddDefaultExtension(const std::string& path, const std::string& extension)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (extension.empty() || nameStart >= path.size())
        return path;
    const std::string suffix = "." + extension;
    const size_t nameLength = path.size() - nameStart;
    // A name that is only the suffix (".preset") has no name before it.
    if (nameLength > suffix.size())
    {
        const size_t at = path.size() - suffix.size();
        bool same = true;
        for (size_t i = 0; i < suffix.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(path[at + i])) ==
                   std::tolower(static_cast<unsigned char>(suffix[i]));
        if (same)
            return path;
    }
    return path + suffix;
}

bool AskToReplaceFile(const std::string& path, CWindow* owner)
{
    if (!IsAlive(owner))
        owner = nullptr;
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string headline = "\"" + name + "\" already exists. Do you want to replace it?";
    const std::string text = "The file is in \"" + folder + "\". Replacing it overwrites what it holds.";
    if (GetBackend().ShowMessageBox(kMessageBoxWarning, headline.c_str(), text.c_str(), owner))
        return false;
    return Controls::RunQuestionBox(kMessageBoxWarning, headline.c_str(), text.c_str(), "Replace", "Cancel", owner);
}

} // namespace Platform::Display
