// startwatch PROGRAM [ARGS...]
//
// Starts PROGRAM and waits, blocked on the X connection, for its first
// top-level window to be mapped. Prints the time from just before the launch
// until that map, and the program's peak resident memory at that moment:
//     map_ms=123.4 vmhwm_kb=45678
// Exits 0 on a measurement, 2 if the program died or never mapped a window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double TimeoutSeconds = 20.0;

int s_childPipe[2] = {-1, -1};

// Self-pipe: turns the child's death into readable input for select().
void onChild(int)
{
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(s_childPipe[1], &byte, 1);
    errno = saved;
}

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long peakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Windows without _NET_WM_PID are taken as the program's: on a private server
// nothing else is running.
bool belongsTo(Display *dpy, Window w, Atom netWmPid, pid_t pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const int rc = XGetWindowProperty(dpy, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                                      &count, &after, &data);
    bool mine = true;
    if (rc == Success && data && format == 32 && count == 1)
        mine = static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data)) == pid;
    if (data)
        XFree(data);
    return mine;
}

bool waitReadable(int fd, double timeoutMs)
{
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeoutMs / 1e3);
    tv.tv_usec = static_cast<suseconds_t>((timeoutMs - tv.tv_sec * 1e3) * 1e3);
    return select(fd + 1, &fds, nullptr, nullptr, &tv) > 0;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    if (waitReadable(s_childPipe[0], 2000) && waitpid(pid, nullptr, WNOHANG) == pid)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }

    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startwatch: cannot open display \"%s\"\n", XDisplayName(nullptr));
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    const Atom netWmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    // The selection must be in force on the server before the program can map anything.
    XSync(dpy, False);
    const int xfd = ConnectionNumber(dpy);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);

    if (pipe2(s_childPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("startwatch: pipe");
        return 2;
    }
    struct sigaction sa = {};
    sa.sa_handler = onChild;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NOCLDSTOP | SA_RESTART;
    sigaction(SIGCHLD, &sa, nullptr);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startwatch: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "startwatch: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }

    const double deadline = start + TimeoutSeconds * 1e3;
    for (;;) {
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != MapNotify || ev.xmap.event != root || ev.xmap.override_redirect)
                continue;
            const double mapped = nowMs();
            // Freeze the program so the peak is the one reached by the map.
            kill(pid, SIGSTOP);
            if (!belongsTo(dpy, ev.xmap.window, netWmPid, pid)) {
                kill(pid, SIGCONT);
                continue;
            }
            const long kb = peakKb(pid);
            stop(pid);
            std::printf("map_ms=%.1f vmhwm_kb=%ld\n", mapped - start, kb);
            XCloseDisplay(dpy);
            return 0;
        }

        const double left = deadline - nowMs();
        if (left <= 0) {
            std::fprintf(stderr, "startwatch: %s mapped no window within %.0f s\n", argv[1],
                         TimeoutSeconds);
            stop(pid);
            return 2;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(xfd, &fds);
        FD_SET(s_childPipe[0], &fds);
        timeval tv{};
        tv.tv_sec = static_cast<time_t>(left / 1e3);
        tv.tv_usec = static_cast<suseconds_t>((left - tv.tv_sec * 1e3) * 1e3);
        const int maxFd = xfd > s_childPipe[0] ? xfd : s_childPipe[0];
        if (select(maxFd + 1, &fds, nullptr, nullptr, &tv) < 0 && errno != EINTR) {
            std::perror("startwatch: select");
            stop(pid);
            return 2;
        }
        if (FD_ISSET(s_childPipe[0], &fds)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "startwatch: %s ended before mapping a window (status %d)\n",
                             argv[1], status);
                return 2;
            }
        }
    }
}
