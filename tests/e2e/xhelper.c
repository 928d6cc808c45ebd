/* Small X client for the end-to-end tests.
     xhelper primary          prints the text of the PRIMARY selection (what is
                              selected in the focused text field), nothing when
                              no one owns it; status 1 on failure
     xhelper window NAME      maps a plain white 400x300 window titled NAME at
                              200,150 and keeps it until killed: another
                              program's window for the error screen to cover
     xhelper creations        prints "ready", then "0xID SECONDS" for each window
                              created as a child of the root, SECONDS on
                              CLOCK_MONOTONIC as the event is read, until killed:
                              when the program created its windows, apart from
                              their way to the screen */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static int Primary(Display* D)
{
    if (XGetSelectionOwner(D, XA_PRIMARY) == None)
        return 0;
    Window W = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
    Atom Utf8 = XInternAtom(D, "UTF8_STRING", False);
    Atom Prop = XInternAtom(D, "E2E_PRIMARY", False);
    XConvertSelection(D, XA_PRIMARY, Utf8, Prop, W, CurrentTime);
    XFlush(D);
    int Fd = ConnectionNumber(D);
    for (;;) {
        while (XPending(D)) {
            XEvent E;
            XNextEvent(D, &E);
            if (E.type != SelectionNotify)
                continue;
            if (E.xselection.property == None)
                return 1;
            Atom Type;
            int Format;
            unsigned long Count, After;
            unsigned char* Data = NULL;
            if (XGetWindowProperty(D, W, Prop, 0, 65536, True, AnyPropertyType, &Type, &Format,
                                   &Count, &After, &Data) != Success)
                return 1;
            if (Data) {
                fwrite(Data, 1, Count, stdout);
                XFree(Data);
            }
            return 0;
        }
        fd_set Set;
        FD_ZERO(&Set);
        FD_SET(Fd, &Set);
        struct timeval Wait = {2, 0};
        if (select(Fd + 1, &Set, NULL, NULL, &Wait) <= 0)
            return 1; /* the owner did not answer */
    }
}

static int Neighbour(Display* D, const char* Name)
{
    int S = DefaultScreen(D);
    Window W = XCreateSimpleWindow(D, RootWindow(D, S), 200, 150, 400, 300, 0,
                                   BlackPixel(D, S), WhitePixel(D, S));
    XSizeHints Hints;
    memset(&Hints, 0, sizeof Hints);
    Hints.flags = USPosition | USSize;
    Hints.x = 200;
    Hints.y = 150;
    Hints.width = 400;
    Hints.height = 300;
    XSetWMNormalHints(D, W, &Hints);
    XStoreName(D, W, Name);
    XChangeProperty(D, W, XInternAtom(D, "_NET_WM_NAME", False), XInternAtom(D, "UTF8_STRING", False),
                    8, PropModeReplace, (const unsigned char*)Name, (int)strlen(Name));
    XMapWindow(D, W);
    XFlush(D);
    XEvent E;
    while (XNextEvent(D, &E) == 0) {
    } /* Xlib ends the process when the server goes away */
    return 0;
}

static int Creations(Display* D)
{
    XSelectInput(D, DefaultRootWindow(D), SubstructureNotifyMask);
    XSync(D, False);
    printf("ready\n");
    fflush(stdout);
    XEvent E;
    while (XNextEvent(D, &E) == 0) {
        if (E.type != CreateNotify)
            continue;
        struct timespec Now;
        clock_gettime(CLOCK_MONOTONIC, &Now);
        printf("0x%lx %lld.%09ld\n", E.xcreatewindow.window, (long long)Now.tv_sec, Now.tv_nsec);
        fflush(stdout);
    }
    return 0;
}

int main(int Argc, char** Argv)
{
    Display* D = XOpenDisplay(NULL);
    if (!D)
        return 1;
    if (Argc == 2 && strcmp(Argv[1], "primary") == 0)
        return Primary(D);
    if (Argc == 3 && strcmp(Argv[1], "window") == 0)
        return Neighbour(D, Argv[2]);
    if (Argc == 2 && strcmp(Argv[1], "creations") == 0)
        return Creations(D);
    fprintf(stderr, "usage: xhelper primary | window NAME | creations\n");
    return 2;
}
