// Time from starting a program to its first frame on the X display: the first moment one of its
// top-level windows shows at least three colours, so that a window's own flat background does not
// count. A developer tool for bench/peers.sh.
// usage: first_frame TIMEOUT_MS COMMAND [ARGS...]    prints the milliseconds, or -1 on a timeout
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

// windows come and go while they are looked at
static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int Drawn(Display* display, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable || a.width < 32 || a.height < 32)
        return 0;
    unsigned long seen[3];
    int colours = 0;
    for (int row = 1; row <= 15; ++row) {
        XImage* line = XGetImage(display, window, 0, a.height * row / 16, (unsigned)a.width, 1, AllPlanes, ZPixmap);
        if (!line) continue;
        for (int x = 0; x < a.width; x += 2) {
            unsigned long p = XGetPixel(line, x, 0);
            int known = 0;
            for (int i = 0; i < colours; ++i) known |= seen[i] == p;
            if (!known) seen[colours++] = p;
            if (colours == 3) break;
        }
        XDestroyImage(line);
        if (colours == 3) return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_frame TIMEOUT_MS COMMAND [ARGS...]\n");
        return 2;
    }
    double timeout = atof(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    Window root = DefaultRootWindow(display), parent, *before = NULL, *children = NULL;
    unsigned known = 0, count = 0;
    XQueryTree(display, root, &root, &parent, &before, &known);

    double start = NowMs();
    pid_t pid = fork();
    if (pid == 0) {
        // what the program prints is not the figure
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double shown = -1;
    while (shown < 0 && NowMs() - start < timeout) {
        if (XQueryTree(display, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && shown < 0; ++i) {
                int old = 0;
                for (unsigned j = 0; j < known; ++j) old |= before[j] == children[i];
                if (!old && Drawn(display, children[i])) shown = NowMs() - start;
            }
            if (children) XFree(children);
        }
        if (shown < 0) {
            struct timespec pause = {0, 500000};
            nanosleep(&pause, NULL);
        }
    }
    printf("%.1f\n", shown);
    kill(pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid, NULL, WNOHANG) == 0; ++i) {
        struct timespec pause = {0, 10000000};
        nanosleep(&pause, NULL);
    }
    if (waitpid(pid, NULL, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    if (before) XFree(before);
    XCloseDisplay(display);
    return shown < 0;
}
