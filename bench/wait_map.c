/* wait_map: start a program and measure how long it takes for its top-level
 * window with a given title to become viewable, then its peak resident memory.
 *
 *   wait_map [-n TITLE] [-t TIMEOUT_S] [-s SETTLE_MS] [-l LOG] [-v] -- PROGRAM [ARGS...]
 *
 * The display is opened and the root window watched (SubstructureNotify)
 * before the clock starts.  The clock (CLOCK_MONOTONIC) is read just before
 * fork(); the child execs PROGRAM with stdout/stderr sent to LOG (default
 * /dev/null).  Every top-level window created after that is watched
 * (StructureNotify), so both the client's own MapNotify and the window
 * manager frame's MapNotify wake us up; at each such event the candidates
 * are checked for the title (_NET_WM_NAME, else WM_NAME) and for map state
 * IsViewable (the client and all its ancestors, the frame included, mapped).
 * A 1 ms poll timeout re-checks as a fallback.  Then, after SETTLE_MS, VmHWM
 * and VmRSS are read from /proc/PID/status, the program is sent SIGTERM
 * (SIGKILL after 3 s), reaped, and we wait for its window to be destroyed so
 * that the next run starts clean.
 *
 * Output, one line on stdout:
 *   create_ms=F map_ms=F hwm_kib=N rss_kib=N maxrss_kib=N
 * create_ms: first top-level window of the run created (any title);
 * map_ms: the titled window viewable; maxrss_kib: ru_maxrss from wait4().
 * -v also prints the absolute CLOCK_MONOTONIC times of the start and of the
 * viewable window on stderr (for cross-checks against the program's own
 * clock).  Exit status 0 on success, 1 on failure (message on stderr).
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int ignore_x_error(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0; /* windows may vanish between an event and our request */
}

#define MAXW 256
static Window cand[MAXW];
static int ncand;

static Display *dpy;
static Atom a_net_wm_name, a_utf8;

static int title_is(Window w, const char *title)
{
    Atom type;
    int fmt;
    unsigned long n, after;
    unsigned char *data = NULL;
    int match = 0;
    if (XGetWindowProperty(dpy, w, a_net_wm_name, 0, 1024, False, a_utf8, &type,
                           &fmt, &n, &after, &data) == Success && data) {
        if (type == a_utf8 && fmt == 8)
            match = strlen(title) == n && memcmp(data, title, n) == 0;
        XFree(data);
        if (type == a_utf8)
            return match;
    }
    char *name = NULL;
    if (XFetchName(dpy, w, &name) && name) {
        match = strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}

static int viewable(Window w)
{
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, w, &wa))
        return 0;
    return wa.map_state == IsViewable;
}

/* Returns the matching viewable window, or None. */
static Window check(const char *title)
{
    for (int i = 0; i < ncand; i++)
        if (cand[i] != None && viewable(cand[i]) && title_is(cand[i], title))
            return cand[i];
    return None;
}

static void usage(void)
{
    fprintf(stderr, "usage: wait_map [-n TITLE] [-t TIMEOUT_S] [-s SETTLE_MS] "
                    "[-l LOG] [-v] -- PROGRAM [ARGS...]\n");
    exit(2);
}

static void read_status(pid_t pid, long *hwm, long *rss)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    *hwm = *rss = -1;
    if (!f)
        return;
    while (fgets(line, sizeof line, f)) {
        if (!strncmp(line, "VmHWM:", 6))
            *hwm = strtol(line + 6, NULL, 10);
        else if (!strncmp(line, "VmRSS:", 6))
            *rss = strtol(line + 6, NULL, 10);
    }
    fclose(f);
}

int main(int argc, char **argv)
{
    const char *title = "Le ravoulin 1";
    const char *log = "/dev/null";
    int verbose = 0;
    double timeout_s = 20;
    long settle_ms = 300;
    int opt;
    while ((opt = getopt(argc, argv, "+n:t:s:l:v")) != -1) {
        switch (opt) {
        case 'n': title = optarg; break;
        case 't': timeout_s = atof(optarg); break;
        case 's': settle_ms = atol(optarg); break;
        case 'l': log = optarg; break;
        case 'v': verbose = 1; break;
        default: usage();
        }
    }
    if (optind >= argc)
        usage();

    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "wait_map: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    a_net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    a_utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    int logfd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logfd < 0) {
        perror(log);
        return 1;
    }

    double t0 = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 1;
    }
    if (pid == 0) {
        dup2(logfd, 1);
        dup2(logfd, 2);
        execvp(argv[optind], argv + optind);
        fprintf(stderr, "wait_map: exec %s: %s\n", argv[optind], strerror(errno));
        _exit(127);
    }
    close(logfd);

    int xfd = ConnectionNumber(dpy);
    double t_create = -1, t_map = -1;
    Window found = None;
    int status = 0, reaped = 0;
    while (found == None) {
        double t = now_ms();
        if (t - t0 > timeout_s * 1e3) {
            fprintf(stderr, "wait_map: no viewable window \"%s\" after %.0f s\n",
                    title, timeout_s);
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            reaped = 1;
            fprintf(stderr, "wait_map: program exited (status 0x%x) before its "
                            "window was viewable\n", status);
            break;
        }
        struct pollfd pfd = {xfd, POLLIN, 0};
        int r = XPending(dpy) ? 1 : poll(&pfd, 1, 1);
        if (r <= 0) { /* fallback: nothing came in 1 ms, look anyway */
            if ((found = check(title)) != None)
                t_map = now_ms();
            continue;
        }
        int mapped = 0;
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
                if (t_create < 0)
                    t_create = now_ms();
                if (ncand < MAXW) {
                    cand[ncand++] = ev.xcreatewindow.window;
                    XSelectInput(dpy, ev.xcreatewindow.window, StructureNotifyMask);
                }
            } else if (ev.type == MapNotify) {
                mapped = 1;
            } else if (ev.type == DestroyNotify) {
                for (int i = 0; i < ncand; i++)
                    if (cand[i] == ev.xdestroywindow.window)
                        cand[i] = None;
            }
        }
        if (mapped) {
            double te = now_ms(); /* event arrival, before the checks' round trips */
            if ((found = check(title)) != None)
                t_map = te;
        }
    }

    long hwm = -1, rss = -1;
    if (found != None && !reaped) {
        struct timespec st = {settle_ms / 1000, (settle_ms % 1000) * 1000000L};
        nanosleep(&st, NULL);
        read_status(pid, &hwm, &rss);
    }

    struct rusage ru = {0};
    if (!reaped) {
        kill(pid, SIGTERM);
        double tk = now_ms();
        for (;;) {
            pid_t w = wait4(pid, &status, WNOHANG, &ru);
            if (w == pid)
                break;
            if (now_ms() - tk > 3000) {
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &ru);
                break;
            }
            usleep(1000);
        }
    }

    /* Let the server tear the client's windows down before the next run. */
    if (found != None) {
        double tw = now_ms();
        int gone = 0;
        while (!gone && now_ms() - tw < 2000) {
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type == DestroyNotify && ev.xdestroywindow.window == found)
                    gone = 1;
            }
            if (!gone) {
                struct pollfd pfd = {xfd, POLLIN, 0};
                poll(&pfd, 1, 5);
            }
        }
    }
    XCloseDisplay(dpy);

    if (found == None)
        return 1;
    if (verbose)
        fprintf(stderr, "wait_map: start %.3f ms, viewable %.3f ms (CLOCK_MONOTONIC)\n",
                t0, t_map);
    printf("create_ms=%.3f map_ms=%.3f hwm_kib=%ld rss_kib=%ld maxrss_kib=%ld\n",
           t_create - t0, t_map - t0, hwm, rss, ru.ru_maxrss);
    return 0;
}
