// How long the program takes from its start to its information box on the
// screen, beside the floor: a minimal Qt Widgets program with the same style
// and font that shows one dialog (MinimalDialog.cpp).
//
// Both run on one private Xvfb server and are measured from outside in the
// same way: the clock starts just before posix_spawn and stops when the X
// server reports the MapNotify of a top-level window with the expected title
// (the runner listens to SubstructureNotify on the root window). The program
// is then killed, and the next run starts. The two alternate, after one
// unmeasured warm-up run of each; the figures are the median and the minimum
// of each and their ratios. A plain program rather than Google Benchmark: each
// sample is a process start, not a loop body.
//
// Run:   build/bench/bench_startup [runs [program [floor]]]
//        runs defaults to 20 of each; program and floor default to the
//        rezepta and bench_minimal_dialog of this build, and let a variant
//        be compared.
// Needs: Xvfb on PATH. The program is started from a copy in a temporary
// directory, so no Rezepta.ini is read or written.

#include <poll.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using rezepta::e2e::ChildProcess;
using rezepta::e2e::VirtualDisplay;
using Clock = std::chrono::steady_clock;

constexpr auto kShowTimeout = std::chrono::seconds(30);

struct Candidate {
    const char* label;
    std::string program;
    std::string title;
    std::vector<double> milliseconds;
};

struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDeleter>;

std::string windowName(xcb_connection_t* c, xcb_window_t window) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &free);
    if (!reply) {
        return {};
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

void discardEvents(xcb_connection_t* c) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        free(event);
    }
}

// Waits for the MapNotify of a top-level window titled `title`; the time it
// arrived, or nullopt after kShowTimeout or when the connection broke.
std::optional<Clock::time_point> waitForMap(xcb_connection_t* c, const std::string& title) {
    const auto deadline = Clock::now() + kShowTimeout;
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto now = Clock::now();
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) {
                continue;
            }
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (windowName(c, map->window) == title) {
                return now;
            }
        }
        if (xcb_connection_has_error(c) != 0) {
            return std::nullopt;
        }
        pollfd entry{.fd = xcb_get_file_descriptor(c), .events = POLLIN, .revents = 0};
        poll(&entry, 1, 100);
    }
    return std::nullopt;
}

// One start of `candidate`: milliseconds until its window was mapped.
std::optional<double> measure(xcb_connection_t* c, const Candidate& candidate,
                              const std::vector<std::string>& environment,
                              const std::string& logFile) {
    xcb_flush(c);
    discardEvents(c);
    std::string error;
    const auto start = Clock::now();
    std::optional<ChildProcess> child = ChildProcess::spawn(
        candidate.program, {},
        {.environment = environment, .outputFile = logFile, .passDescriptors = {}}, &error);
    if (!child) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    const std::optional<Clock::time_point> shown = waitForMap(c, candidate.title);
    child->kill();
    if (!shown) {
        std::fprintf(stderr, "%s: no window \"%s\" within %lld s (see %s)\n", candidate.label,
                     candidate.title.c_str(), static_cast<long long>(kShowTimeout.count()),
                     logFile.c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*shown - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Connects to `display` and asks for the MapNotify of every top-level window.
Connection listenToTopLevels(const std::string& display) {
    Connection connection(xcb_connect(display.c_str(), nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        return nullptr;
    }
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    return connection;
}

// One unmeasured warm-up start of each, then `runs` measured starts of each,
// the order of the two swapped from round to round. False when a start failed.
bool measureAlternating(xcb_connection_t* c, std::vector<Candidate>& candidates, int runs,
                        const std::vector<std::string>& environment, const std::string& logFile) {
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            Candidate& candidate =
                candidates[(k + static_cast<std::size_t>(round)) % candidates.size()];
            const std::optional<double> ms = measure(c, candidate, environment, logFile);
            if (!ms) {
                return false;
            }
            if (round > 0) {
                candidate.milliseconds.push_back(*ms);
            }
        }
    }
    return true;
}

void report(const std::vector<Candidate>& candidates, int runs) {
    std::printf("start-up until the first window is mapped, %d runs each\n", runs);
    std::printf("%-10s %10s %10s\n", "", "median ms", "min ms");
    for (const Candidate& candidate : candidates) {
        std::printf("%-10s %10.1f %10.1f\n", candidate.label, median(candidate.milliseconds),
                    minimum(candidate.milliseconds));
    }
    std::printf("ratio      %10.2f %10.2f\n",
                median(candidates[0].milliseconds) / median(candidates[1].milliseconds),
                minimum(candidates[0].milliseconds) / minimum(candidates[1].milliseconds));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    if (runs < 1 || argc > 4) {
        std::fprintf(stderr, "usage: %s [runs [program [floor]]]\n", argv[0]);
        return 2;
    }
    const std::string program = argc > 2 ? argv[2] : REZEPTA_PROGRAM;
    const std::string floor = argc > 3 ? argv[3] : MINIMAL_PROGRAM;
    const std::optional<std::string> xvfb = rezepta::e2e::findInPath("Xvfb");
    if (!xvfb) {
        std::fprintf(stderr, "Xvfb is not on PATH\n");
        return 1;
    }

    std::string pattern = (fs::temp_directory_path() / "rezepta-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    fs::copy_file(program, root / "rezepta");
    const std::string logFile = (root / "programs.log").string();

    bool measured = false;
    {
        std::string error;
        const std::optional<VirtualDisplay> display =
            VirtualDisplay::start(*xvfb, (root / "xvfb.log").string(), &error);
        const Connection connection = display ? listenToTopLevels(display->name()) : nullptr;
        if (!display) {
            std::fprintf(stderr, "%s\n", error.c_str());
        } else if (!connection) {
            std::fprintf(stderr, "cannot connect to %s\n", display->name().c_str());
        } else {
            const std::vector<std::string> environment =
                rezepta::e2e::environmentWith({{"DISPLAY", display->name()},
                                               {"QT_QPA_PLATFORM", "xcb"},
                                               {"XDG_RUNTIME_DIR", (root / "runtime").string()},
                                               {"XDG_STATE_HOME", (root / "state").string()}},
                                              {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"});
            std::vector<Candidate> candidates{
                {"rezepta", (root / "rezepta").string(), "Wichtige Informationen", {}},
                {"minimal", floor, "Minimal", {}},
            };
            measured = measureAlternating(connection.get(), candidates, runs, environment, logFile);
            if (measured) {
                report(candidates, runs);
            }
        }
    }
    // On failure the directory stays, with the programs' and the server's output.
    if (measured) {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    return measured ? 0 : 1;
}
