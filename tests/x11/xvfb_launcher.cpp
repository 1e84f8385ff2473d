// Runs one test program against an X server of its own:
//   zarvo-xvfb-launcher PROGRAM [ARGUMENTS...]
// starts Xvfb on a free display (Xvfb picks it and writes its number to a
// pipe: -displayfd), 1280 x 800 x 24, no TCP; runs the program with that
// DISPLAY; stops the server by its process id and answers the program's exit
// status. Both children are told to die with the launcher, so that a launcher
// killed by a test timeout leaves no server behind. Without Xvfb the
// launcher answers 77, which the tests register as "skipped".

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

bool ServerExists()
{
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= paths.size())
    {
        const size_t end = paths.find(':', start);
        const std::string dir = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    if (!ServerExists())
    {
        std::fprintf(stderr, "xvfb launcher: Xvfb is not installed (tools/install-deps.sh installs it); skipped\n");
        return kExitSkipped;
    }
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
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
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
        StopServer(server);
        return 1;
    }
    if (test == 0)
    {
        DieWithParent(self);
        setenv("DISPLAY", (":" + display).c_str(), 1);
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "xvfb launcher: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    g_testPid = test;
    const int status = WaitFor(test);
    g_testPid = 0;
    StopServer(server);
    if (status < 0)
        return 1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
    {
        std::fprintf(stderr, "xvfb launcher: %s ended by signal %d\n", argv[1], WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return 1;
}
