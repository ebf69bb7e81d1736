// startup_probe: how long programs take from exec until their window is on
// screen, and how much memory they hold at most, held against the last one
// (the floor).
//
//   startup_probe [--runs N] [--warmup N] [--settle MS] [--timeout MS] [--verbose]
//                 [LABEL=]PROGRAM... [LABEL=]FLOOR
//
//   startup_probe build/ui/quorin build/floor_window
//     -> medians of 15 runs of each, taken alternately, and quorin/floor
//   startup_probe before=old/quorin after=new/quorin build/floor_window
//     -> the same for three programs in turn, both ratios to the floor
//
// What is seen from outside, on an X server with no window manager:
//   mapped       the program's first top-level window (not override-redirect)
//                is mapped: MapNotify on the root window. The server sends
//                the window its first Expose at the same moment.
//   first paint  the first drawing into that window after it was mapped: a
//                DAMAGE report on the root window, which covers every window
//                on the screen. Qt creates its windows without a background,
//                so the server paints nothing there itself: this is the
//                program's own first frame, what the user first sees.
//   peak memory  VmHWM of the process, read after it has settled for a while
//                (--settle), and ru_maxrss once it has been ended: the larger.
//   CPU time     user + system time of the process until it was ended; less
//                disturbed than the clock by other work on a busy machine.
//
// The clock starts right before fork(). Each program gets the probe's own
// environment (DISPLAY and the rest), so both run alike. Their output goes
// to /dev/null unless --verbose.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Options {
    int runs = 15;
    int warmup = 1;
    int settleMs = 300;
    int timeoutMs = 10000;
    bool verbose = false;
    std::vector<std::string> programs;  // the programs to measure, then the floor
};

struct Figures {
    double mappedMs = 0;
    double paintMs = 0;
    double peakMiB = 0;
    double cpuMs = 0;
};

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr,
                 "startup_probe: %s\n"
                 "usage: startup_probe [--runs N] [--warmup N] [--settle MS] [--timeout MS] "
                 "[--verbose] [LABEL=]PROGRAM... [LABEL=]FLOOR\n",
                 why);
    std::exit(2);
}

int CountArgument(std::string_view text, int least) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        Usage("a count is not a whole number, or too small");
    return value;
}

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose")
            options.verbose = true;
        else if (arg == "--runs" && hasValue)
            options.runs = CountArgument(argv[++i], 1);
        else if (arg == "--warmup" && hasValue)
            options.warmup = CountArgument(argv[++i], 0);
        else if (arg == "--settle" && hasValue)
            options.settleMs = CountArgument(argv[++i], 0);
        else if (arg == "--timeout" && hasValue)
            options.timeoutMs = CountArgument(argv[++i], 1);
        else if (arg.starts_with("--"))
            Usage("unknown option, or one without its value");
        else
            options.programs.emplace_back(arg);
    }
    if (options.programs.size() < 2) Usage("give the programs to measure, then the floor");
    return options;
}

// VmHWM from /proc/PID/status, in kB; 0 when it cannot be read.
long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

double CpuMs(const rusage& usage) {
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

class Probe {
public:
    explicit Probe(const Options& options) : options_(options) {}

    ~Probe() {
        if (display_) XCloseDisplay(display_);
    }

    bool connect() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            std::fprintf(stderr, "startup_probe: cannot open display \"%s\"\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            return false;
        }
        // The programs must not inherit the probe's connection.
        fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
        int damageError = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &damageError)) {
            std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
            return false;
        }
        root_ = DefaultRootWindow(display_);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XDamageCreate(display_, root_, XDamageReportRawRectangles);
        XSync(display_, False);
        XSetErrorHandler(ignoreError);  // a window may vanish between event and query
        return true;
    }

    // One run of `path`; nothing when it failed (said on stderr).
    std::optional<Figures> run(const std::string& path) {
        drain();
        const double start = NowMs();
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("startup_probe: fork");
            return std::nullopt;
        }
        if (pid == 0) {
            if (!options_.verbose) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
            execv(path.c_str(), argv);
            std::_Exit(127);
        }

        window_ = None;
        mappedAt_ = paintedAt_ = 0;
        const bool shown =
            waitFor([this] { return paintedAt_ > 0; }, start + options_.timeoutMs, pid);
        if (shown) waitFor([] { return false; }, NowMs() + options_.settleMs, pid);
        const long hwmKb = PeakResidentKb(pid);
        rusage usage{};
        const int status = end(pid, usage);
        waitForWindowGone();

        if (!shown) {
            if (exited_)
                std::fprintf(stderr,
                             "startup_probe: %s ended (status %d) before its window was painted\n",
                             path.c_str(), status);
            else
                std::fprintf(stderr, "startup_probe: %s showed no painted window within %d ms\n",
                             path.c_str(), options_.timeoutMs);
            return std::nullopt;
        }
        if (exited_) {
            std::fprintf(stderr, "startup_probe: %s ended by itself (status %d) while settling\n",
                         path.c_str(), status);
            return std::nullopt;
        }
        return Figures{mappedAt_ - start, paintedAt_ - start,
                       double(std::max(hwmKb, long(usage.ru_maxrss))) / 1024.0, CpuMs(usage)};
    }

private:
    static int ignoreError(Display*, XErrorEvent*) { return 0; }

    void handle(const XEvent& event) {
        if (event.type == MapNotify && event.xmap.event == root_ && !event.xmap.override_redirect &&
            window_ == None) {
            mappedAt_ = NowMs();
            window_ = event.xmap.window;
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, window_, &attributes))
                place_ = {short(attributes.x), short(attributes.y),
                          static_cast<unsigned short>(attributes.width),
                          static_cast<unsigned short>(attributes.height)};
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == window_ &&
                   window_ != None) {
            windowGone_ = true;
        } else if (event.type == damageEvent_ + XDamageNotify && window_ != None &&
                   paintedAt_ == 0) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (overlaps(damage.area, place_)) paintedAt_ = NowMs();
        }
    }

    static bool overlaps(const XRectangle& a, const XRectangle& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }

    void drain() {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            handle(event);
        }
    }

    // Handles events until done() or the deadline; false at the deadline or
    // when the process has ended on its own.
    template <class Done>
    bool waitFor(Done done, double deadline, pid_t pid) {
        exited_ = false;
        for (;;) {
            drain();
            if (done()) return true;
            siginfo_t ended{};
            if (waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid == pid) {  // reaped later, by End
                exited_ = true;
                return false;
            }
            const double left = deadline - NowMs();
            if (left <= 0) return false;
            // Wake at least every 20 ms to notice a program that ended.
            pollfd x{ConnectionNumber(display_), POLLIN, 0};
            poll(&x, 1, int(std::min(left, 20.0)) + 1);
        }
    }

    // Ends the process (if it still runs) and reaps it; its wait status.
    int end(pid_t pid, rusage& usage) {
        int status = 0;
        kill(pid, SIGTERM);
        for (int waited = 0; waited < 2000; waited += 10) {
            if (wait4(pid, &status, WNOHANG, &usage) == pid) return status;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        return status;
    }

    // The server frees a client's windows only once it sees the connection
    // closed; the next run must start on an empty screen.
    void waitForWindowGone() {
        if (window_ == None) return;
        windowGone_ = false;
        const double deadline = NowMs() + 2000;
        while (!windowGone_ && NowMs() < deadline) {
            drain();
            if (windowGone_) break;
            pollfd x{ConnectionNumber(display_), POLLIN, 0};
            poll(&x, 1, 20);
        }
        window_ = None;
    }

    const Options& options_;
    Display* display_ = nullptr;
    Window root_ = None;
    int damageEvent_ = 0;
    Window window_ = None;
    XRectangle place_{};
    double mappedAt_ = 0;
    double paintedAt_ = 0;
    bool windowGone_ = false;
    bool exited_ = false;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// "after=build/quorin" is labelled "after", a bare path by its file name.
std::string Label(const std::string& program) {
    const std::size_t equals = program.find('=');
    if (equals != std::string::npos && program.find('/') > equals) return program.substr(0, equals);
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

std::string Path(const std::string& program) {
    const std::size_t equals = program.find('=');
    if (equals != std::string::npos && program.find('/') > equals)
        return program.substr(equals + 1);
    return program;
}

void PrintRun(const std::string& label, int run, const Figures& f) {
    const std::string name = run < 0 ? "warm-up" : "run " + std::to_string(run + 1);
    std::fprintf(stderr,
                 "%-14s %-8s  mapped %7.1f ms  painted %7.1f ms  peak %6.1f MiB  CPU %6.1f ms\n",
                 label.c_str(), name.c_str(), f.mappedMs, f.paintMs, f.peakMiB, f.cpuMs);
}

struct Row {
    const char* name;
    double Figures::*field;
    double target;  // the most this may be, as a multiple of the floor; 0: none
};

// Start-up may cost at most 5 % more time than a bare window, and 10 % more
// memory: what the toolkit needs anyway is not ours to save.
constexpr Row Rows[] = {{"window mapped (ms)", &Figures::mappedMs, 1.05},
                        {"first paint (ms)", &Figures::paintMs, 1.05},
                        {"peak resident (MiB)", &Figures::peakMiB, 1.10},
                        {"CPU time (ms)", &Figures::cpuMs, 0}};

std::vector<double> Column(const std::vector<Figures>& runs, double Figures::*field) {
    std::vector<double> values;
    for (const Figures& f : runs) values.push_back(f.*field);
    return values;
}

void PrintTables(const Options& options, const std::vector<std::string>& labels,
                 const std::vector<std::vector<Figures>>& figures) {
    const std::size_t floor = labels.size() - 1;
    std::printf(
        "medians; the programs taken in turn, after %d warm-up run(s) each; memory read %d ms\n"
        "after the first paint\n",
        options.warmup, options.settleMs);
    std::size_t fewest = figures[0].size();
    for (const auto& runs : figures) fewest = std::min(fewest, runs.size());
    // Start-up times on a shared machine scatter by tens of milliseconds.
    if (fewest < 10) std::printf("fewer than 10 runs: the medians are a rough guide only\n");
    std::printf("\n%-22s", "");
    for (const std::string& label : labels) std::printf(" %14s", label.c_str());
    std::printf("\n%-22s", "runs");
    for (const auto& runs : figures) std::printf(" %14zu", runs.size());
    std::printf("\n");
    for (const Row& row : Rows) {
        std::printf("%-22s", row.name);
        for (const auto& runs : figures) std::printf(" %14.1f", Median(Column(runs, row.field)));
        std::printf("\n");
    }

    std::printf("\n%-22s", ("ratio to " + labels[floor]).c_str());
    for (std::size_t p = 0; p < floor; ++p) std::printf(" %14s", labels[p].c_str());
    std::printf("   target\n");
    for (const Row& row : Rows) {
        std::printf("%-22s", row.name);
        const double floorMedian = Median(Column(figures[floor], row.field));
        for (std::size_t p = 0; p < floor; ++p) {
            const double ratio = Median(Column(figures[p], row.field)) / floorMedian;
            const char* verdict = row.target == 0 ? "" : ratio <= row.target ? "met" : "over";
            std::printf(" %9.2f %-4s", ratio, verdict);
        }
        if (row.target != 0) std::printf(" %.2f", row.target);
        std::printf("\n");
    }

    std::printf("\n%-22s", "spread (min..max)");
    for (const std::string& label : labels) std::printf(" %14s", label.c_str());
    std::printf("\n");
    for (const Row& row : Rows) {
        std::printf("%-22s", row.name);
        for (const auto& runs : figures) {
            const std::vector<double> values = Column(runs, row.field);
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            char range[32];
            std::snprintf(range, sizeof range, "%.1f..%.1f", *low, *high);
            std::printf(" %14s", range);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv);
    Probe probe(options);
    if (!probe.connect()) return 1;

    const std::size_t count = options.programs.size();
    std::vector<std::string> labels;
    for (const std::string& program : options.programs) labels.push_back(Label(program));
    std::vector<std::vector<Figures>> figures(count);
    int failures = 0;
    // Taking the programs in turn spreads any drift of the machine (other
    // work, a warming cache) over all of them alike; the warm-up runs fill
    // the file and font caches and start whatever the session bus starts on
    // first use.
    for (int run = -options.warmup; run < options.runs && failures <= options.runs; ++run) {
        for (std::size_t p = 0; p < count; ++p) {
            const std::optional<Figures> f = probe.run(Path(options.programs[p]));
            if (!f) {
                ++failures;
                continue;
            }
            if (options.verbose) PrintRun(labels[p], run, *f);
            if (run >= 0) figures[p].push_back(*f);
        }
    }
    for (std::size_t p = 0; p < count; ++p) {
        if (figures[p].empty()) {
            std::fprintf(stderr, "startup_probe: no complete run of %s\n", labels[p].c_str());
            return 1;
        }
    }
    PrintTables(options, labels, figures);
    if (failures) std::printf("\n%d run(s) failed and were left out (see above)\n", failures);
    return failures ? 3 : 0;
}
