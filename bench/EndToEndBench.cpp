// The long operations of the real program on 250 full records, timed from
// outside on a private Xvfb and driven by xdotool as a user would, each
// beside its floor:
//
//   start-up   from the process start to the main window, less the time the
//              information box waits for its key: with a 250-record file,
//              with a 1-record file, and for a bare Qt program that shows a
//              message box and then a 638 x 458 window (BareQtWindow.cpp);
//   export     a form export of all records into an ANSI file, from the key
//              press that confirms it (as the server delivers it) to the
//              file's close (inotify IN_CLOSE_WRITE), beside a plain program
//              (PlainWriter.cpp) writing the same lines to a new file in the
//              same directory, from its start to that file's close;
//   load, sort, search, print
//              beside the same operation on a file of one record (a load
//              of one record into a full store): a load through the file
//              dialog (from the Return that confirms it to
//              the caption that names the new file), a sort and a search
//              (from the Return in their dialog to the end of the command,
//              seen by the information box that Alt+I opens once the
//              program handles events again), and a form print to a
//              private cupsd (from the Return in the print summary on).
//
// A second session of the program runs through xtrace (an X proxy that logs
// every request) and counts, per operation, the requests that waited for a
// reply: QueryKeymap, QueryPointer and all others. Only the operation's own
// stretch of the log counts: from the key press that starts it to its last
// cursor change (the busy cursor back to the arrow), leaving out the
// information box that marks the end for the clock; for start-up, from the
// information box's destruction to the main window's map (the start-up
// load), for the bare program the same stretch. The peak memory (VmHWM) at
// the main window is reported beside the bare program's, with the largest
// mappings of each by resident size.
//
// Run:   build/bench/bench_end_to_end [runs [program]]
//        runs defaults to 5; program defaults to the rezepta of this build
//        and lets another build be measured the same way.
// Needs: Xvfb, xdotool, xtrace and cupsd.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "VirtualDisplay.h"
#include "XdoTool.h"
#include "app/Commands.h"
#include "app/Headless.h"
#include "app/Workspace.h"
#include "platform/HeadlessPlatform.h"
#include "records/Record.h"
#include "storage/ConfigFile.h"
#include "storage/DataFileCodec.h"
#include "support/CupsServer.h"

namespace rezepta {
namespace {

namespace fs = std::filesystem;
using e2e::ChildProcess;
using e2e::VirtualDisplay;
using e2e::XdoTool;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRecords = 250;
constexpr auto kTimeout = 30s;
const std::string kInfoBox = "Wichtige Informationen";
const std::string kCaptionStart = "Kulinor's  Rezepta v1.2  -  [";
const std::string kPrintDialog = "Datens\xC3\xA4tze drucken";
const std::string kPrintSummary = "..Datens\xC3\xA4tze drucken..";
const std::string kSaveDialog = "Datei speichern als";
const std::string kSortDialog = "Datens\xC3\xA4tze sortieren";
const std::string kSearchDialog = "Datens\xC3\xA4tze suchen";
const std::string kLoadDialog = "Datei laden";

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// For failure messages: the windows on the screen.
const XdoTool* screen = nullptr;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_end_to_end: %s\n", what.c_str());
    if (screen != nullptr) {
        std::fprintf(stderr, "windows: %s\n", screen->describeVisibleWindows().c_str());
    }
    std::exit(1);
}

// A category data file of `count` records with every line filled.
void writeDataFile(const fs::path& path, int count) {
    std::vector<Record> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        for (int n = 1; n <= kLineCount; ++n) {
            std::string text(lineCapacity(n), static_cast<char>('a' + n));
            text.replace(0, 3, std::to_string(100 + (i * 37) % 250));
            records[static_cast<std::size_t>(i)].setLine(n, text);
        }
    }
    const std::vector<std::byte> bytes = encodeDataFile(1, records);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// "Rezepta.ini" naming `dataFile` for the start-up load, with the print
// settings of a form print of every record to the printer or into an ANSI
// file, and a search for "1", which about half of the records hold.
void writeConfig(const fs::path& programDirectory, const fs::path& dataFile, bool toPrinter) {
    HeadlessPlatform platform([](std::string_view text) { fail(std::string(text)); });
    HeadlessDialogs dialogs;
    HeadlessDisplay display;
    Workspace ws(platform, dialogs, display);
    ws.configFile = NativePath{(programDirectory / std::string(kConfigFileName)).string()};
    ws.store.currentCategory = 1;
    ws.store.wholeSet.setCurrent(1);
    ws.store.fileName.assign(dataFile.string());
    ws.print.toPrinter = toPrinter ? 1 : 0;
    ws.print.toAnsiFile = toPrinter ? 0 : 1;
    ws.search.searchText.assign("1");
    ws.print.singleSheet = 0;
    ws.print.lastRecord = kRecords;
    fs::remove(programDirectory / std::string(kConfigFileName));
    writeConfiguration(ws);
}

struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// Watches the top-level windows of the real display: their mapping and the
// changes of their titles.
class Listener {
public:
    explicit Listener(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_.get()) != 0) {
            fail("cannot connect to " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_.get(), root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_.get());
    }

    void discard() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_.get())) {
            free(e);
        }
    }

    // The time a window whose title starts with `prefix` was mapped.
    Clock::time_point waitForMap(const std::string& prefix) {
        return waitFor(prefix, XCB_MAP_NOTIFY);
    }

    // The time the title of a window changed to one starting with `prefix`.
    Clock::time_point waitForTitle(const std::string& prefix) {
        return waitFor(prefix, XCB_PROPERTY_NOTIFY);
    }

    // From now on the key presses that `window` receives reach this
    // connection as well, when the server delivers them to the program.
    void watchKeyPresses(xcb_window_t window) {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_KEY_PRESS;
        xcb_change_window_attributes(c_.get(), window, XCB_CW_EVENT_MASK, &mask);
        // A round trip: the selection holds before any key is sent.
        free(xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr));
    }

    int descriptor() const { return xcb_get_file_descriptor(c_.get()); }

    // The arrival of the first key press among the events that have come
    // in, if there is one; the other events are dropped.
    std::optional<Clock::time_point> takeKeyPress() {
        std::optional<Clock::time_point> pressed;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_.get())) {
            if ((e->response_type & 0x7F) == XCB_KEY_PRESS && !pressed) {
                pressed = Clock::now();
            }
            free(e);
        }
        return pressed;
    }

private:
    std::string title(xcb_window_t w) {
        const auto cookie =
            xcb_get_property(c_.get(), 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(c_.get(), cookie, nullptr), &free);
        if (!reply) {
            return {};
        }
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }

    Clock::time_point waitFor(const std::string& prefix, int type) {
        const auto deadline = Clock::now() + kTimeout;
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_.get())) {
                const auto now = Clock::now();
                std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(e, &free);
                const int got = e->response_type & 0x7F;
                xcb_window_t window = 0;
                if (got == XCB_MAP_NOTIFY) {
                    window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                    // Title changes of every mapped window are wanted later.
                    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(c_.get(), window, XCB_CW_EVENT_MASK, &mask);
                    xcb_flush(c_.get());
                } else if (got == XCB_PROPERTY_NOTIFY) {
                    const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                    if (p->atom != XCB_ATOM_WM_NAME) {
                        continue;
                    }
                    window = p->window;
                }
                if (got == type && title(window).starts_with(prefix)) {
                    return now;
                }
            }
            if (xcb_connection_has_error(c_.get()) != 0) {
                break;
            }
            pollfd entry{.fd = xcb_get_file_descriptor(c_.get()), .events = POLLIN, .revents = 0};
            ::poll(&entry, 1, 100);
        }
        fail("no window \"" + prefix + "\" within " + std::to_string(kTimeout.count()) + " s");
    }

    std::unique_ptr<xcb_connection_t, XcbDeleter> c_;
    xcb_window_t root_ = 0;
};

// The close of the file `name` in `directory` after it was written
// (IN_CLOSE_WRITE), as it happens.
class FileWatch {
public:
    FileWatch(const fs::path& directory, std::string name)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          path_(directory / name),
          name_(std::move(name)) {
        if (fd_ < 0 || inotify_add_watch(fd_, directory.c_str(), IN_CLOSE_WRITE) < 0) {
            fail("cannot watch " + directory.string());
        }
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    ~FileWatch() { ::close(fd_); }

    int descriptor() const { return fd_; }

    // The time of the close, once it has come in.
    std::optional<Clock::time_point> takeClose() {
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        const auto now = Clock::now();
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->len != 0 && name_ == e->name) {
                std::error_code ignored;
                sizeAtClose_ = fs::file_size(path_, ignored);
                return now;
            }
        }
        return std::nullopt;
    }

    // Whether the file is as it was at its close: a program that closed it
    // once before it wrote it whole would be timed to that first close.
    bool unchangedSinceClose() const {
        std::error_code ignored;
        return fs::file_size(path_, ignored) == sizeAtClose_;
    }

    // Waits for the close; its time.
    Clock::time_point waitForClose() {
        const auto deadline = Clock::now() + kTimeout;
        while (Clock::now() < deadline) {
            pollfd entry{.fd = fd_, .events = POLLIN, .revents = 0};
            ::poll(&entry, 1, 100);
            if (const auto closed = takeClose()) {
                return *closed;
            }
        }
        fail("no file " + name_ + " written");
    }

private:
    int fd_;
    fs::path path_;
    std::string name_;
    std::uintmax_t sizeAtClose_ = 0;
};

// Counts of the requests with replies in a stretch of the xtrace log.
struct RequestCounts {
    int keymap = 0;
    int pointer = 0;
    std::map<std::string, int> others;

    int total() const {
        int n = keymap + pointer;
        for (const auto& [name, count] : others) {
            n += count;
        }
        return n;
    }
    std::string othersText() const {
        std::string text;
        for (const auto& [name, count] : others) {
            text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
        }
        return text.empty() ? "-" : text;
    }
};

// One line of the xtrace log that belongs to a connection's traffic:
// "000:<:0191:  8: Request(38): QueryPointer window=..." (a request),
// "000:>:0191:32: Reply to QueryPointer: ..." (a reply),
// "000:>:0191: Event KeyPress(2) ..." (an event).
struct TraceLine {
    enum Kind { Request, Reply, Event } kind = Request;
    std::string connection;
    unsigned sequence = 0;
    std::string text;  // from the request's name, "Reply ..." or "Event ..." on
};

std::optional<TraceLine> parseTraceLine(const std::string& line) {
    const std::size_t direction = line.find(':');
    const std::size_t sequenceEnd = line.find(':', direction + 3);
    if (direction == std::string::npos || sequenceEnd == std::string::npos ||
        line.size() < direction + 3 || line[direction + 2] != ':') {
        return std::nullopt;
    }
    TraceLine t;
    t.connection = line.substr(0, direction);
    const std::string sequence = line.substr(direction + 3, sequenceEnd - direction - 3);
    if (sequence.empty() || sequence.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return std::nullopt;
    }
    t.sequence = static_cast<unsigned>(std::stoul(sequence, nullptr, 16));
    std::string rest = line.substr(sequenceEnd + 1);
    if (rest.starts_with(" Event ")) {
        t.kind = TraceLine::Event;
        t.text = rest.substr(1);
        return t;
    }
    // A length field, then the message.
    const std::size_t afterLength = rest.find(": ");
    if (afterLength == std::string::npos) {
        return std::nullopt;
    }
    rest = rest.substr(afterLength + 2);
    if (line[direction + 1] == '>') {
        if (rest.find("Reply") == std::string::npos) {
            return std::nullopt;
        }
        t.kind = TraceLine::Reply;
        t.text = rest;
        return t;
    }
    // "Request(38): QueryPointer ..." or "XInputExtension-Request(131,48): XIQueryDevice ..."
    const std::size_t name = rest.find("): ");
    if (name == std::string::npos) {
        return std::nullopt;
    }
    t.text = rest.substr(name + 3);
    if (t.text.starts_with("UNKNOWN")) {
        t.text = rest.substr(0, name + 1);  // an extension request xtrace cannot name
    }
    return t;
}

std::string requestName(const TraceLine& t) {
    return t.text.substr(0, t.text.find(' '));
}

// Where an operation's stretch of the log begins and ends.
enum class Stretch {
    // From the first key press to the last cursor change of a window that
    // existed before (Qt gives each new window its cursor; a dialog that
    // opens meanwhile, such as the information box, is not the operation).
    KeyToLastCursorChange,
    // From the first window destroyed after the first key press (the
    // information box) to the next window's map.
    BoxEndToWindowMap,
};

class Trace {
public:
    explicit Trace(fs::path log) : log_(std::move(log)) {}
    std::uintmax_t mark() const {
        std::this_thread::sleep_for(50ms);  // let xtrace write what it has forwarded
        std::error_code ignored;
        return fs::file_size(log_, ignored);
    }

    // The requests with replies inside the operation's stretch of the log
    // between the marks `from` and `to`.
    RequestCounts count(std::uintmax_t from, std::uintmax_t to, Stretch stretch) const {
        const std::vector<TraceLine> lines = read(from, to);
        const auto [begin, end] = find(lines, stretch);
        const std::string& connection = lines[begin].connection;
        std::map<unsigned, std::string> asked;  // requests of the stretch by sequence number
        for (std::size_t i = begin; i <= end; ++i) {
            if (lines[i].connection == connection && lines[i].kind == TraceLine::Request) {
                asked[lines[i].sequence] = requestName(lines[i]);
            }
        }
        RequestCounts counts;
        for (std::size_t i = begin; i < lines.size(); ++i) {
            const TraceLine& t = lines[i];
            if (t.connection != connection || t.kind != TraceLine::Reply) {
                continue;
            }
            const auto it = asked.find(t.sequence);
            if (it == asked.end()) {
                continue;
            }
            if (it->second == "QueryKeymap") {
                ++counts.keymap;
            } else if (it->second == "QueryPointer") {
                ++counts.pointer;
            } else {
                ++counts.others[it->second];
            }
            asked.erase(it);
        }
        return counts;
    }

private:
    std::vector<TraceLine> read(std::uintmax_t from, std::uintmax_t to) const {
        std::ifstream in(log_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::string text(to - from, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        std::vector<TraceLine> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            if (auto t = parseTraceLine(line)) {
                lines.push_back(std::move(*t));
            }
        }
        return lines;
    }

    // The first and the last line of the stretch, both on the connection
    // that received the first key press.
    static std::pair<std::size_t, std::size_t> find(const std::vector<TraceLine>& lines,
                                                    Stretch stretch) {
        std::size_t key = 0;
        while (key < lines.size() && !(lines[key].kind == TraceLine::Event &&
                                       lines[key].text.starts_with("Event KeyPress"))) {
            ++key;
        }
        if (key == lines.size()) {
            fail("no key press in the trace of an operation");
        }
        const std::string& connection = lines[key].connection;
        const auto isRequest = [&](std::size_t i, std::string_view name) {
            return lines[i].connection == connection && lines[i].kind == TraceLine::Request &&
                   requestName(lines[i]) == name;
        };
        std::optional<std::size_t> begin, end;
        if (stretch == Stretch::BoxEndToWindowMap) {
            for (std::size_t i = key; i < lines.size() && !end; ++i) {
                if (!begin && isRequest(i, "DestroyWindow")) {
                    begin = i;
                } else if (begin && isRequest(i, "MapWindow")) {
                    end = i;
                }
            }
        } else {
            begin = key;
            std::set<std::string> created;
            for (std::size_t i = key; i < lines.size(); ++i) {
                if (isRequest(i, "CreateWindow")) {
                    created.insert(windowOf(lines[i].text));
                } else if (isRequest(i, "ChangeWindowAttributes") &&
                           lines[i].text.find("cursor=") != std::string::npos &&
                           !created.contains(windowOf(lines[i].text))) {
                    end = i;
                }
            }
        }
        if (!begin || !end) {
            fail("the trace of an operation lacks its end");
        }
        return {*begin, *end};
    }

    static std::string windowOf(const std::string& request) {
        const std::size_t at = request.find("window=");
        return at == std::string::npos ? std::string()
                                       : request.substr(at + 7, request.find(' ', at) - at - 7);
    }

    fs::path log_;
};

// VmHWM in KiB and the largest mappings by resident size.
struct Memory {
    long hwm = 0;
    std::vector<std::pair<long, std::string>> largest;
};

Memory memoryOf(pid_t pid) {
    Memory m;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            m.hwm = std::stol(line.substr(6));
        }
    }
    std::map<std::string, long> rss;
    std::ifstream smaps(proc + "/smaps");
    std::string current;
    for (std::string line; std::getline(smaps, line);) {
        if (line.starts_with("Rss:")) {
            rss[current] += std::stol(line.substr(4));
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, path;
            fields >> range >> perms >> offset >> device >> inode >> path;
            current = path.empty() ? "[anonymous]" : fs::path(path).filename().string();
        }
    }
    for (const auto& [name, kb] : rss) {
        m.largest.emplace_back(kb, name);
    }
    std::sort(m.largest.rbegin(), m.largest.rend());
    m.largest.resize(std::min<std::size_t>(m.largest.size(), 6));
    return m;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Bench {
    fs::path root;
    fs::path programDirectory;
    std::vector<std::string> programEnvironment;  // DISPLAY may be the proxy
    XdoTool* xdo = nullptr;
    std::string xdotool;
    std::vector<std::string> xdotoolEnvironment;  // DISPLAY is the real display
    Listener* listener = nullptr;

    // The program under test (or the bare Qt program) on `programEnvironment`.
    std::optional<ChildProcess> spawn(const std::string& program) {
        listener->discard();
        return start(program, {}, programEnvironment);
    }

    std::optional<ChildProcess> start(const std::string& program,
                                      const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment) const {
        std::string error;
        auto child = ChildProcess::spawn(program, args,
                                         {.environment = environment,
                                          .outputFile = (root / "programs.log").string(),
                                          .passDescriptors = {}},
                                         &error);
        if (!child) {
            fail(error);
        }
        return child;
    }

    void press(const std::string& title, const std::vector<std::string>& chords) {
        const auto window = xdo->waitForWindow(title, kTimeout);
        if (!window || !xdo->focus(*window) || (!chords.empty() && !xdo->keys(chords))) {
            fail("cannot reach \"" + title + "\": " + xdo->describeVisibleWindows());
        }
    }

    void typeInto(const std::string& title, const std::string& text) {
        const auto window = xdo->waitForWindow(title, kTimeout);
        if (!window || !xdo->focus(*window) || !xdo->type(text)) {
            fail("cannot type into \"" + title + "\"");
        }
    }

    // Sends `chord` to the window titled `title`; the time from the key
    // press, as the server delivers it to the program, to the close of the
    // file that `watch` waits for.
    double keyToClose(const std::string& title, const std::string& chord, FileWatch& watch) {
        const auto window = xdo->waitForWindow(title, kTimeout);
        if (!window || !xdo->focus(*window)) {
            fail("cannot reach \"" + title + "\": " + xdo->describeVisibleWindows());
        }
        listener->watchKeyPresses(static_cast<xcb_window_t>(std::stoul(*window)));
        listener->takeKeyPress();
        auto key = start(xdotool, {"key", chord}, xdotoolEnvironment);
        std::optional<Clock::time_point> pressed, closed;
        const auto deadline = Clock::now() + kTimeout;
        while (!(pressed && closed) && Clock::now() < deadline) {
            std::array<pollfd, 2> entries{
                {{.fd = listener->descriptor(), .events = POLLIN, .revents = 0},
                 {.fd = watch.descriptor(), .events = POLLIN, .revents = 0}}};
            ::poll(entries.data(), entries.size(), 100);
            pressed = pressed ? pressed : listener->takeKeyPress();
            closed = closed ? closed : watch.takeClose();
        }
        if (!pressed || !closed) {
            fail("no key press in \"" + title + "\" or no file written after it");
        }
        key->waitFor(kTimeout);
        return ms(*closed - *pressed);
    }

    // A start up to the first window after a confirmed message box titled
    // `box`; the time without the wait for the key.
    double startUp(ChildProcess& child, Clock::time_point started, const std::string& box,
                   const std::string& window, Memory* memory, const Trace* trace,
                   RequestCounts* counts) {
        const auto boxShown = listener->waitForMap(box);
        press(box, {});
        const auto from = trace ? trace->mark() : 0;
        const auto confirmed = Clock::now();
        press(box, {"Return"});
        const auto shown = listener->waitForMap(window);
        if (memory) {
            *memory = memoryOf(child.pid());
        }
        if (trace) {
            *counts = trace->count(from, trace->mark(), Stretch::BoxEndToWindowMap);
        }
        return ms(boxShown - started) + ms(shown - confirmed);
    }
};

// Each operation's times, and its counts from the traced run, by name.
struct Figures {
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, RequestCounts> counts;
    Memory memory, bareMemory;
};

// The floor of the export: a plain program writing the lines of `source` to
// the new file `name` in the same directory, from its start to the file's
// close.
double plainWrite(const Bench& b, const fs::path& source, const std::string& name) {
    FileWatch watch(b.root, name);
    const auto started = Clock::now();
    auto writer = b.start(PLAIN_WRITER, {source.string(), (b.root / name).string()},
                          e2e::environmentWith({}));
    const auto closed = watch.waitForClose();
    const auto status = writer->waitFor(kTimeout);
    if (!status || *status != 0) {
        fail("the plain writer failed");
    }
    return ms(closed - started);
}

std::string caption(const fs::path& file) {
    return kCaptionStart + file.string() + "]";
}

// Keeps a time, or with a trace the requests of the stretch since `from`.
void record(Figures& f, const std::string& name, double time, const Trace* trace,
            std::uintmax_t from) {
    if (trace) {
        f.counts[name] = trace->count(from, trace->mark(), Stretch::KeyToLastCursorChange);
    } else {
        f.times[name].push_back(time);
    }
}

// Confirms the dialog titled `dialog` with Return and times the command it
// runs: the program handles no events meanwhile, so Alt+I, sent at once,
// opens the information box only when the command has ended.
void timeCommand(Bench& b, Figures& f, const std::string& name, const std::string& dialog,
                 const std::string& mainWindow, const Trace* trace) {
    const auto from = trace ? trace->mark() : 0;
    const auto confirmed = Clock::now();
    b.press(dialog, {"Return"});
    b.press(mainWindow, {"alt+i"});
    const auto ended = b.listener->waitForMap(kInfoBox);
    record(f, name, ms(ended - confirmed), trace, from);
    b.press(kInfoBox, {"Return"});
    if (!b.xdo->waitUntilGone(kInfoBox, kTimeout)) {
        fail("the information box stays");
    }
}

// A load of `file` through the file dialog, from the Return that confirms it
// to the caption that names the file.
void timeLoad(Bench& b, Figures& f, const std::string& name, const std::string& mainWindow,
              const fs::path& file, const Trace* trace) {
    b.press(mainWindow, {"alt+l"});
    b.typeInto(kLoadDialog, file.string());
    const auto from = trace ? trace->mark() : 0;
    const auto confirmed = Clock::now();
    b.press(kLoadDialog, {"Return"});
    const auto loaded = b.listener->waitForTitle(caption(file));
    record(f, name, ms(loaded - confirmed), trace, from);
}

// The floor of the load: one record loaded into a full store, which asks
// nothing before it replaces the store, as the load of 250 records does.
void loadFloor(Bench& b, Figures& f, const Trace* trace) {
    const fs::path data = b.root / "r250.rzm";
    writeConfig(b.programDirectory, data, false);
    auto child = b.spawn((b.programDirectory / "rezepta").string());
    b.listener->waitForMap(kInfoBox);
    b.press(kInfoBox, {"Return"});
    b.listener->waitForMap(kCaptionStart);
    timeLoad(b, f, "load 1", caption(data), b.root / "zweite1.rzm", trace);
    child->kill();
}

// One session on a file of `records` records: start-up, form export into an
// ANSI file, with 250 records a load of another such file, sort, search;
// then one with the printer as the output: print. Names carry the count.
void session(Bench& b, Figures& f, int records, const Trace* trace, test::CupsServer& cups) {
    const std::string n = " " + std::to_string(records);
    const fs::path data = b.root / ("r" + std::to_string(records) + ".rzm");
    const fs::path other = b.root / ("zweite" + std::to_string(records) + ".rzm");
    const std::string mainWindow = caption(data);
    writeConfig(b.programDirectory, data, false);
    const auto started = Clock::now();
    auto child = b.spawn((b.programDirectory / "rezepta").string());
    RequestCounts counts;
    Memory memory;
    const double startup = b.startUp(*child, started, kInfoBox, kCaptionStart,
                                     records == kRecords ? &memory : nullptr, trace, &counts);
    if (trace) {
        f.counts["start-up" + n] = counts;
    } else {
        f.times["start-up" + n].push_back(startup);
        if (records == kRecords) {
            f.memory = memory;
        }
    }

    static int exports = 0;
    const std::string exportName = "export" + std::to_string(++exports) + ".ans";
    b.press(mainWindow, {"alt+d"});
    b.press(kPrintDialog, {"Return"});
    b.press(kPrintSummary, {"Return"});
    b.typeInto(kSaveDialog, (b.root / exportName).string());
    {
        FileWatch watch(b.root, exportName);
        const auto from = trace ? trace->mark() : 0;
        const double exported = b.keyToClose(kSaveDialog, "Return", watch);
        std::this_thread::sleep_for(100ms);
        if (!watch.unchangedSinceClose()) {
            fail("the export was written after its first close");
        }
        record(f, "form export" + n, exported, trace, from);
        if (!trace && records == kRecords) {
            f.times["plain writer" + n].push_back(
                plainWrite(b, b.root / exportName, "plain" + std::to_string(exports)));
        }
    }

    // The store is full: a load replaces it without a question. A load of
    // one record into a full store is the floor (see loadFloor()).
    std::string current = mainWindow;
    if (records == kRecords) {
        timeLoad(b, f, "load" + n, mainWindow, other, trace);
        current = caption(other);
    }
    b.press(current, {"alt+b"});
    timeCommand(b, f, "sort" + n, kSortDialog, current, trace);
    b.press(current, {"alt+s"});
    timeCommand(b, f, "search" + n, kSearchDialog, current, trace);

    child->kill();

    writeConfig(b.programDirectory, data, true);
    child = b.spawn((b.programDirectory / "rezepta").string());
    b.listener->waitForMap(kInfoBox);
    b.press(kInfoBox, {"Return"});
    b.listener->waitForMap(kCaptionStart);
    b.press(mainWindow, {"alt+d"});
    b.press(kPrintDialog, {"Return"});
    timeCommand(b, f, "print" + n, kPrintSummary, mainWindow, trace);
    if (cups.waitForJob(kTimeout).empty()) {
        fail("no print job arrived");
    }
    child->kill();
}

void bareStartUp(Bench& b, Figures& f, const Trace* trace) {
    const auto started = Clock::now();
    auto child = b.spawn(BARE_PROGRAM);
    Memory memory;
    RequestCounts counts;
    const double t =
        b.startUp(*child, started, "Minimal", "Minimal Fenster", &memory, trace, &counts);
    if (trace) {
        f.counts["bare Qt start-up"] = counts;
    } else {
        f.times["bare Qt start-up"].push_back(t);
        f.bareMemory = memory;
    }
    child->kill();
}

// The requests with replies of `name`'s stretch, "-" for none counted.
std::string repliesOf(const Figures& f, const std::string& name) {
    const auto it = f.counts.find(name);
    return it == f.counts.end() ? "-" : std::to_string(it->second.total());
}

// One operation beside its floor: times, and the requests with replies of
// each.
void report(const Figures& f, const std::string& op, const std::string& floor) {
    if (!f.times.contains(op) || !f.times.contains(floor)) {
        fail("no times of " + op + " or " + floor);
    }
    const double a = median(f.times.at(op));
    const double b = median(f.times.at(floor));
    std::printf(
        "%-16s %8.2f ms | %-16s %8.2f ms | ratio %5.2f | beyond %+7.2f ms | replies %3s | %3s\n",
        op.c_str(), a, floor.c_str(), b, a / b, a - b, repliesOf(f, op).c_str(),
        repliesOf(f, floor).c_str());
}

void reportCounts(const Figures& f, const std::string& op) {
    const auto it = f.counts.find(op);
    if (it == f.counts.end()) {
        return;
    }
    const RequestCounts& c = it->second;
    std::printf("  %-16s replies %3d: QueryKeymap %d, QueryPointer %d, other: %s\n", op.c_str(),
                c.total(), c.keymap, c.pointer, c.othersText().c_str());
}

void printMemory(const char* name, const Memory& m) {
    std::printf("%-10s VmHWM %7ld KiB; largest (Rss KiB):", name, m.hwm);
    for (const auto& [kb, part] : m.largest) {
        std::printf(" %s %ld", part.c_str(), kb);
    }
    std::printf("\n");
}

std::string freeDisplayAfter(const std::string& display) {
    for (int n = std::stoi(display.substr(1)) + 1; n < 1000; ++n) {
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            return ":" + std::to_string(n);
        }
    }
    fail("no free display number");
}

}  // namespace
}  // namespace rezepta

int main(int argc, char** argv) {
    using namespace rezepta;
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const auto xvfb = e2e::findInPath("Xvfb");
    const auto xdotool = e2e::findInPath("xdotool");
    const auto xtrace = e2e::findInPath("xtrace");
    if (runs < 1 || argc > 3 || !xvfb || !xdotool || !xtrace) {
        fail("usage: bench_end_to_end [runs [program]]; needs Xvfb, xdotool and xtrace on PATH");
    }
    const std::string program = argc > 2 ? argv[2] : REZEPTA_PROGRAM;
    std::string pattern = "/tmp/rz-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp");
    }
    Bench b;
    b.root = pattern;
    b.programDirectory = b.root / "programm";
    fs::create_directories(b.programDirectory);
    fs::create_directories(b.root / "runtime");
    fs::permissions(b.root / "runtime", fs::perms::owner_all);
    fs::copy_file(program, b.programDirectory / "rezepta");

    for (const char* name : {"r250.rzm", "zweite250.rzm"}) {
        writeDataFile(b.root / name, kRecords);
    }
    for (const char* name : {"r1.rzm", "zweite1.rzm"}) {
        writeDataFile(b.root / name, 1);
    }

    Figures f;
    {
        test::CupsServer cups;
        if (!cups.ready()) {
            fail(cups.error());
        }
        std::string error;
        auto display = VirtualDisplay::start(*xvfb, (b.root / "xvfb.log").string(), &error);
        if (!display) {
            fail(error);
        }
        Listener listener(display->name());
        XdoTool xdo(*xdotool, display->name());
        b.listener = &listener;
        b.xdo = &xdo;
        b.xdotool = *xdotool;
        b.xdotoolEnvironment = e2e::environmentWith({{"DISPLAY", display->name()}});
        screen = &xdo;
        const auto environmentFor = [&](const std::string& d) {
            return e2e::environmentWith({{"DISPLAY", d},
                                         {"QT_QPA_PLATFORM", "xcb"},
                                         {"XDG_RUNTIME_DIR", (b.root / "runtime").string()}},
                                        {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"});
        };
        b.programEnvironment = environmentFor(display->name());
        // One unmeasured round first; then the sessions alternate.
        Figures warmUp;
        session(b, warmUp, kRecords, nullptr, cups);
        bareStartUp(b, warmUp, nullptr);
        for (int run = 0; run < runs; ++run) {
            session(b, f, kRecords, nullptr, cups);
            session(b, f, 1, nullptr, cups);
            loadFloor(b, f, nullptr);
            bareStartUp(b, f, nullptr);
        }

        const std::string proxy = freeDisplayAfter(display->name());
        const fs::path log = b.root / "xtrace.log";
        auto tracer = ChildProcess::spawn(
            *xtrace, {"-n", "-k", "-D", proxy, "-d", display->name(), "-o", log.string()},
            {.environment = e2e::environmentWith({}),
             .outputFile = (b.root / "xtrace.err").string(),
             .passDescriptors = {}},
            &error);
        if (!tracer) {
            fail(error);
        }
        for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + proxy.substr(1)); ++i) {
            std::this_thread::sleep_for(50ms);
        }
        b.programEnvironment = environmentFor(proxy);
        const Trace trace(log);
        session(b, f, kRecords, &trace, cups);
        session(b, f, 1, &trace, cups);
        loadFloor(b, f, &trace);
        bareStartUp(b, f, &trace);
        tracer->terminate(1s);
        screen = nullptr;
    }

    std::printf(
        "%d full records against 1 record and the plain floors; medians of %d runs;\n"
        "replies: requests with replies of the operation | of its floor, counted\n"
        "through xtrace in one more run\n",
        kRecords, runs);
    report(f, "start-up 250", "start-up 1");
    report(f, "start-up 250", "bare Qt start-up");
    report(f, "form export 250", "plain writer 250");
    for (const char* op : {"load", "sort", "search", "print"}) {
        report(f, std::string(op) + " 250", std::string(op) + " 1");
    }
    std::printf(
        "requests with replies from the key press to the operation's last cursor change;\n"
        "start-up and bare Qt: from the information box's end to the window's map:\n");
    for (const char* op : {"start-up", "form export", "load", "sort", "search", "print"}) {
        reportCounts(f, std::string(op) + " 250");
        reportCounts(f, std::string(op) + " 1");
    }
    reportCounts(f, "bare Qt start-up");
    printMemory("rezepta", f.memory);
    printMemory("bare Qt", f.bareMemory);
    std::error_code ignored;
    fs::remove_all(b.root, ignored);
    return 0;
}
