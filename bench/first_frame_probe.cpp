// Launch to the first frame on the screen, seen from outside the program: starts a command and
// reads the whole X screen back to back (through shared memory where the server offers it, a
// few milliseconds a read) until a read shows more than 16 colours, then stops the command.
// Prints the time from the launch to the end of that read, the end of the last read that did
// not show it yet, and the number of reads, in milliseconds ("seen_ms=... before_ms=...
// reads=..."): the frame came on screen between the two.
//
//   first_frame_probe [--timeout SECONDS] COMMAND [ARGS...]     (DISPLAY names the screen)
//
// bench/window_figures.sh uses it in place of screenshots taken with xwd, which take 50 to 80
// ms each and so see the first frame that much late.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Whether the image has more than `most` distinct colours (it stops counting there).
bool moreColoursThan(const XImage& image, std::size_t most) {
    std::vector<unsigned long> seen;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = row[x] & 0xFFFFFFu;
            bool known = false;
            for (unsigned long s : seen)
                if (s == pixel) {
                    known = true;
                    break;
                }
            if (known) continue;
            seen.push_back(pixel);
            if (seen.size() > most) return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    double timeout = 20;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeout = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: first_frame_probe [--timeout SECONDS] COMMAND [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (DefaultDepth(display, screen) < 24) {
        std::fprintf(stderr, "first_frame_probe: the screen must have 24 or 32 bits a pixel\n");
        return 1;
    }
    XShmSegmentInfo shm{};
    XImage* shared = nullptr;
    if (XShmQueryExtension(display)) {
        shared = XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap,
                                 nullptr, &shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (shared) {
            shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(shared->bytes_per_line) * static_cast<std::size_t>(height),
                               IPC_CREAT | 0600);
            shm.shmaddr = shared->data = shm.shmid >= 0 ? static_cast<char*>(shmat(shm.shmid, nullptr, 0)) : nullptr;
            shm.readOnly = False;
            if (!shm.shmaddr || shm.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display, &shm)) {
                if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, nullptr);
                XDestroyImage(shared);
                shared = nullptr;
            } else {
                XSync(display, False);
                shmctl(shm.shmid, IPC_RMID, nullptr);  // freed once both sides let go
            }
        }
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("first_frame_probe: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("first_frame_probe: exec");
        _exit(127);
    }
    double before = 0, seen = -1;
    long reads = 0;
    while (millisSince(start) < timeout * 1000) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "first_frame_probe: %s ended before showing a frame\n", argv[first]);
            return 1;
        }
        bool shown = false;
        if (shared) {
            if (!XShmGetImage(display, root, shared, 0, 0, AllPlanes)) break;
            shown = moreColoursThan(*shared, 16);
        } else {
            XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
            if (!image) break;
            shown = moreColoursThan(*image, 16);
            XDestroyImage(image);
        }
        ++reads;
        const double now = millisSince(start);
        if (shown) {
            seen = now;
            break;
        }
        before = now;
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (shared) {
        XShmDetach(display, &shm);
        XDestroyImage(shared);
        shmdt(shm.shmaddr);
    }
    XCloseDisplay(display);
    if (seen < 0) {
        std::fprintf(stderr, "first_frame_probe: no frame within %.0f s\n", timeout);
        return 1;
    }
    std::printf("seen_ms=%.0f before_ms=%.0f reads=%ld\n", seen, before, reads);
    return 0;
}
