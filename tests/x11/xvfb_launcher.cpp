// Runs one test program against an X server of its own:
//   zarvo-xvfb-launcher [--wm] [--depth N] PROGRAM [ARGUMENTS...]
// starts Xvfb on a free display (Xvfb picks it and writes its number to a
// pipe: -displayfd), 1280 x 800 x 24 (or the depth asked), no TCP; runs the
// program with that DISPLAY; stops the server by its process id and answers
// the program's exit status. Every child is told to die with the launcher,
// so that a launcher killed by a test timeout leaves no server behind.
// Without Xvfb the launcher answers 77, which the tests register as
// "skipped".
//
// With --wm (or ZARVO_XVFB_WM=1 in the environment) a window manager runs
// on the display too, as on a desktop: openbox, started once the server is
// ready and waited for until it manages the screen (it has named itself on
// the root window: _NET_SUPPORTING_WM_CHECK), so that the program's first
// window is already managed. The program sees ZARVO_XVFB_WM=1 then (and
// ZARVO_XVFB_WM=0 without a manager). Without openbox a managed run answers
// 77 as well.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{

constexpr int kStartTimeoutMs = 30000;
constexpr int kExitSkipped = 77;

volatile sig_atomic_t g_testPid = 0;

void Forward(int signal)
{
    if (g_testPid > 0)
        kill(static_cast<pid_t>(g_testPid), signal);
}

// The child's part before exec: die with the launcher.
void DieWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

void StopServer(pid_t server)
{
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    // A server that does not stop within five seconds is killed.
    for (int i = 0; i < 50; ++i)
    {
        int status = 0;
        const pid_t done = waitpid(server, &status, WNOHANG);
        if (done == server || (done < 0 && errno != EINTR))
            return;
        usleep(100000);
    }
    kill(server, SIGKILL);
    WaitFor(server);
}

bool ProgramExists(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= paths.size())
    {
        const size_t end = paths.find(':', start);
        const std::string dir = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

bool WantsWindowManager()
{
    const char* wm = std::getenv("ZARVO_XVFB_WM");
    return wm && *wm && std::strcmp(wm, "0") != 0;
}

// Whether a window manager manages the display's first screen: it has set
// _NET_SUPPORTING_WM_CHECK on the root to a window that names itself the
// same way.
bool WindowManagerRuns(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool runs = false;
    if (!xcb_connection_has_error(connection))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
        if (atom && atom->atom != XCB_NONE)
        {
            auto checkWindow = [&](xcb_window_t window) -> xcb_window_t {
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
                xcb_window_t found = XCB_NONE;
                if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
                    std::memcpy(&found, xcb_get_property_value(reply), 4);
                std::free(reply);
                return found;
            };
            const xcb_window_t check = checkWindow(root);
            runs = check != XCB_NONE && checkWindow(check) == check;
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return runs;
}

// Maps a small window and waits until it is mapped: a window manager has
// handled its map request. A manager that is still starting may drop a
// request it got meanwhile: then a new window asks again.
bool ProbeWindowMapped(const std::string& display, int timeoutMs)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool mapped = false;
    const xcb_screen_t* screen =
        xcb_connection_has_error(connection) ? nullptr : xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    for (int waited = 0; screen && !mapped && waited < timeoutMs && !xcb_connection_has_error(connection);)
    {
        const xcb_window_t probe = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        for (int tries = 0; !mapped && tries < 25 && !xcb_connection_has_error(connection); ++tries, waited += 10)
        {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            {
                mapped = mapped || (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                std::free(event);
            }
            if (!mapped)
                usleep(10000);
        }
        xcb_destroy_window(connection, probe);
        xcb_flush(connection);
    }
    if (screen)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return mapped;
}

} // namespace

int main(int argc, char** argv)
{
    bool windowManager = WantsWindowManager();
    std::string depth = "24";
    int first = 1;
    for (; first < argc; ++first)
    {
        if (std::strcmp(argv[first], "--wm") == 0)
            windowManager = true;
        else if (std::strcmp(argv[first], "--depth") == 0 && first + 1 < argc)
            depth = argv[++first];
        else
            break;
    }
    if (first >= argc)
    {
        std::fprintf(stderr, "usage: %s [--wm] [--depth N] PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    if (!ProgramExists("Xvfb"))
    {
        std::fprintf(stderr, "xvfb launcher: Xvfb is not installed (tools/install-deps.sh installs it); skipped\n");
        return kExitSkipped;
    }
    if (windowManager && !ProgramExists("openbox"))
    {
        std::fprintf(stderr, "xvfb launcher: openbox is not installed (tools/install-deps.sh installs it); skipped\n");
        return kExitSkipped;
    }
    const std::string screen = "1280x800x" + depth;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        std::perror("xvfb launcher: pipe");
        return 1;
    }
    const pid_t self = getpid();
    const pid_t server = fork();
    if (server < 0)
    {
        std::perror("xvfb launcher: fork");
        return 1;
    }
    if (server == 0)
    {
        DieWithParent(self);
        // The write end stays open across exec as descriptor 3.
        close(pipeFds[0]);
        if (pipeFds[1] != 3)
        {
            dup2(pipeFds[1], 3);
            close(pipeFds[1]);
        }
        else
            fcntl(3, F_SETFD, 0);
        // The server's own chatter is of no use to a test's output.
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0 && !std::getenv("ZARVO_XVFB_VERBOSE"))
            dup2(quiet, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);

    // The display number, a line on the pipe once the server is ready.
    std::string display;
    bool ready = false;
    int waited = 0;
    while (!ready && waited < kStartTimeoutMs)
    {
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int result = poll(&fd, 1, 200);
        if (result < 0 && errno != EINTR)
            break;
        waited += 200;
        if (result <= 0)
            continue;
        char buffer[32];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i)
        {
            if (buffer[i] == '\n')
                ready = !display.empty();
            else if (buffer[i] >= '0' && buffer[i] <= '9')
                display.push_back(buffer[i]);
        }
    }
    close(pipeFds[0]);
    if (!ready)
    {
        std::fprintf(stderr, "xvfb launcher: the X server did not start\n");
        StopServer(server);
        return 1;
    }

    pid_t manager = 0;
    if (windowManager)
    {
        manager = fork();
        if (manager < 0)
        {
            std::perror("xvfb launcher: fork");
            StopServer(server);
            return 1;
        }
        if (manager == 0)
        {
            DieWithParent(self);
            setenv("DISPLAY", (":" + display).c_str(), 1);
            const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (quiet >= 0 && !std::getenv("ZARVO_XVFB_VERBOSE"))
            {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        bool managing = false;
        for (int waitedMs = 0; !managing && waitedMs < kStartTimeoutMs; waitedMs += 20)
        {
            int status = 0;
            if (waitpid(manager, &status, WNOHANG) == manager)
            {
                manager = 0;
                break;
            }
            managing = WindowManagerRuns(":" + display);
            if (!managing)
                usleep(20000);
        }
        // Named, it may still be starting: it manages once a window of ours
        // that asks to be mapped is mapped.
        managing = managing && ProbeWindowMapped(":" + display, kStartTimeoutMs);
        if (!managing)
        {
            std::fprintf(stderr, "xvfb launcher: the window manager did not start\n");
            StopServer(manager);
            StopServer(server);
            return 1;
        }
    }

    struct sigaction action = {};
    action.sa_handler = Forward;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    const pid_t test = fork();
    if (test < 0)
    {
        std::perror("xvfb launcher: fork");
        StopServer(manager);
        StopServer(server);
        return 1;
    }
    if (test == 0)
    {
        DieWithParent(self);
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("ZARVO_XVFB_WM", windowManager ? "1" : "0", 1);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "xvfb launcher: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }
    g_testPid = test;
    const int status = WaitFor(test);
    g_testPid = 0;
    StopServer(manager);
    StopServer(server);
    if (status < 0)
        return 1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
    {
        std::fprintf(stderr, "xvfb launcher: %s ended by signal %d\n", argv[first], WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return 1;
}
