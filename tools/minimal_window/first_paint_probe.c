// first_paint_probe: starts a program on an X display and reports how long it took until
// its window showed its first pixels, and how much memory the process held then.
//
// Usage: first_paint_probe [--live SECONDS --click X,Y] [--snapshot FILE.ppm] -- PROGRAM [ARG...]
//
// "First painted" is the first XDamage notification on a mapped top-level window that the
// program created: the moment the X server received the first drawing into the window.
// Qt draws a whole frame from its backing store in one go, and a Qt window has no
// background of its own that the server would fill on mapping, so this is the frame the
// user sees. The clock starts just before fork(); every program measured this way pays
// the same fork and exec. The probe needs nothing from the program: no hook, no flag.
//
// Output on stdout, one key=value a line:
//   map_ms, paint_ms     from start to the window's mapping and to its first paint
//   rss_kb, hwm_kb       VmRSS and VmHWM of the process right at the first paint
//   settled_rss_kb, settled_hwm_kb   the same one second later
// With --live SECONDS --click X,Y: one click of mouse button 1 at X,Y in window
// coordinates (through XTest, as a user's click), one second to let the program react,
// then over SECONDS the process's CPU time (utime + stime from /proc/PID/stat) and the
// damage notifications of its window (repaints, to show that it did work):
//   live_seconds, live_cpu_s, live_cpu_percent, live_repaints
// --snapshot writes the window's pixels at the end, after live mode if any, as a PPM
// picture (a Qt window's first frame is complete: checked with a window of a colour that
// the server never paints).
// The program's own output goes to stderr. Exit status 0, or 1 with a message.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 64 };
static const double kTimeoutSeconds = 30.0;  // for the first paint
static const double kSettleSeconds = 1.0;    // after the first paint, and after the click

typedef struct {
    Window window;
    Damage damage;
    int mapped;
} Tracked;

static Tracked tracked[kMaxWindows];
static int tracked_count = 0;
static pid_t child = 0;
static double mapped_at = 0;  // when the program's first window was mapped

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static void Fail(const char* message) {
    fprintf(stderr, "first_paint_probe: %s\n", message);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    exit(1);
}

// VmRSS and VmHWM of the process, in kB.
static void ReadMemory(pid_t pid, long* rss_kb, long* hwm_kb) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* file = fopen(path, "r");
    if (file == NULL) Fail("cannot read /proc/PID/status");
    char line[256];
    *rss_kb = *hwm_kb = -1;
    while (fgets(line, sizeof line, file) != NULL) {
        sscanf(line, "VmRSS: %ld", rss_kb);
        sscanf(line, "VmHWM: %ld", hwm_kb);
    }
    fclose(file);
}

// utime + stime of the process, in clock ticks.
static unsigned long long ReadCpuTicks(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* file = fopen(path, "r");
    if (file == NULL) Fail("cannot read /proc/PID/stat");
    char text[4096];
    const size_t length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = '\0';
    // The command name in parentheses may hold blanks; the fields after it are plain.
    const char* rest = strrchr(text, ')');
    if (rest == NULL) Fail("unexpected /proc/PID/stat");
    unsigned long long utime = 0, stime = 0;
    // Fields 3 to 13 are skipped; 14 is utime, 15 stime.
    if (sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) !=
        2) {
        Fail("unexpected /proc/PID/stat");
    }
    return utime + stime;
}

static pid_t WindowPid(Display* display, Window window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != NULL) {
        if (format == 32 && count == 1) pid = (pid_t)(*(unsigned long*)data);
        XFree(data);
    }
    return pid;
}

// A window may be gone before a request about it arrives; that is no error here.
static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static Tracked* Find(Window window) {
    for (int i = 0; i < tracked_count; ++i) {
        if (tracked[i].window == window) return &tracked[i];
    }
    return NULL;
}

static void WriteSnapshot(Display* display, Window window, const char* path) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                              (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (image == NULL) Fail("cannot read the window's pixels");
    FILE* file = fopen(path, "wb");
    if (file == NULL) Fail("cannot write the snapshot");
    fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {(unsigned char)((pixel & image->red_mask) >> 16),
                                          (unsigned char)((pixel & image->green_mask) >> 8),
                                          (unsigned char)(pixel & image->blue_mask)};
            fwrite(rgb, 1, sizeof rgb, file);
        }
    }
    fclose(file);
    XDestroyImage(image);
}

// Handles the pending X events; returns the window of the first damage notification on
// a mapped window of the program, or None. Every notification is counted in *repaints.
static Window HandleEvents(Display* display, int damage_event_base, long* repaints) {
    Window painted = None;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && tracked_count < kMaxWindows) {
            // Watched from its creation, so that no drawing can come before the watch.
            Tracked* t = &tracked[tracked_count++];
            t->window = event.xcreatewindow.window;
            t->damage = XDamageCreate(display, t->window, XDamageReportNonEmpty);
            t->mapped = 0;
        } else if (event.type == MapNotify) {
            Tracked* t = Find(event.xmap.window);
            if (t != NULL && WindowPid(display, t->window) == child) {
                t->mapped = 1;
                if (mapped_at == 0) mapped_at = Now();
            }
        } else if (event.type == damage_event_base + XDamageNotify) {
            const XDamageNotifyEvent* notify = (const XDamageNotifyEvent*)&event;
            XDamageSubtract(display, notify->damage, None, None);
            Tracked* t = Find(notify->drawable);
            if (t != NULL && t->mapped) {
                ++*repaints;
                if (painted == None) painted = t->window;
            }
        }
    }
    return painted;
}

// Waits for X events until the deadline; returns early with the first painted window if
// stop_at_paint is set.
static Window Pump(Display* display, int damage_event_base, double deadline, int stop_at_paint,
                   long* repaints) {
    for (;;) {
        const Window painted = HandleEvents(display, damage_event_base, repaints);
        if (painted != None && stop_at_paint) return painted;
        if (waitpid(child, NULL, WNOHANG) == child) {
            child = 0;
            Fail("the program ended before the measurement did");
        }
        const double left = deadline - Now();
        if (left <= 0) return None;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        const double wait = left < 0.05 ? left : 0.05;  // also polls the child's exit
        struct timeval timeout = {0, (suseconds_t)(wait * 1e6)};
        if (select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &timeout) < 0 &&
            errno != EINTR) {
            Fail("select failed");
        }
    }
}

int main(int argc, char** argv) {
    double live_seconds = 0;
    int click_x = -1, click_y = -1;
    const char* snapshot = NULL;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--live") == 0 && i + 1 < argc) {
            live_seconds = atof(argv[++i]);
        } else if (strcmp(argv[i], "--click") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%d,%d", &click_x, &click_y) != 2) Fail("--click X,Y");
        } else if (strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
            snapshot = argv[++i];
        } else {
            Fail("usage: first_paint_probe [--live S --click X,Y] [--snapshot F] -- PROGRAM...");
        }
    }
    if (i + 1 >= argc) Fail("no program given after --");
    if (live_seconds > 0 && click_x < 0) Fail("--live needs --click X,Y");
    char** program = &argv[i + 1];

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) Fail("cannot open the X display");
    int damage_event_base = 0, damage_error_base = 0;
    if (!XDamageQueryExtension(display, &damage_event_base, &damage_error_base)) {
        Fail("the X server has no DAMAGE extension");
    }
    int xtest_event = 0, xtest_error = 0, xtest_major = 0, xtest_minor = 0;
    if (live_seconds > 0 &&
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &xtest_major, &xtest_minor)) {
        Fail("the X server has no XTEST extension");
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = Now();
    child = fork();
    if (child < 0) Fail("fork failed");
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(program[0], program);
        perror("first_paint_probe: exec");
        _exit(127);
    }

    long repaints = 0;
    const Window window = Pump(display, damage_event_base, start + kTimeoutSeconds, 1, &repaints);
    const double painted_at = Now();
    if (window == None) Fail("no window was painted within the time limit");
    long rss_kb = 0, hwm_kb = 0;
    ReadMemory(child, &rss_kb, &hwm_kb);
    printf("map_ms=%.1f\npaint_ms=%.1f\nrss_kb=%ld\nhwm_kb=%ld\n", (mapped_at - start) * 1e3,
           (painted_at - start) * 1e3, rss_kb, hwm_kb);

    Pump(display, damage_event_base, Now() + kSettleSeconds, 0, &repaints);
    ReadMemory(child, &rss_kb, &hwm_kb);
    printf("settled_rss_kb=%ld\nsettled_hwm_kb=%ld\n", rss_kb, hwm_kb);

    if (live_seconds > 0) {
        int root_x = 0, root_y = 0;
        Window unused;
        XTranslateCoordinates(display, window, root, click_x, click_y, &root_x, &root_y, &unused);
        XTestFakeMotionEvent(display, -1, root_x, root_y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        Pump(display, damage_event_base, Now() + kSettleSeconds, 0, &repaints);

        repaints = 0;
        const unsigned long long ticks_before = ReadCpuTicks(child);
        const double from = Now();
        Pump(display, damage_event_base, from + live_seconds, 0, &repaints);
        const unsigned long long ticks_after = ReadCpuTicks(child);
        const double elapsed = Now() - from;
        const double cpu_s = (double)(ticks_after - ticks_before) / (double)sysconf(_SC_CLK_TCK);
        printf("live_seconds=%.1f\nlive_cpu_s=%.2f\nlive_cpu_percent=%.2f\nlive_repaints=%ld\n",
               elapsed, cpu_s, cpu_s / elapsed * 100.0, repaints);
    }
    if (snapshot != NULL) WriteSnapshot(display, window, snapshot);
    fflush(stdout);

    kill(child, SIGTERM);
    const double deadline = Now() + 5.0;
    while (waitpid(child, NULL, WNOHANG) == 0) {
        if (Now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, NULL, 0);
            break;
        }
        usleep(10000);
    }
    XCloseDisplay(display);
    return 0;
}
