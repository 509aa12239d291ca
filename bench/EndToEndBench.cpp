// The long operations of the real program on 250 full records, timed from
// outside on a private Xvfb, each beside its floor in the same run:
//
//   start-up     from the process start to the main window, less the time
//                the information box waits for its key; beside a bare Qt
//                program that shows a message box and then a 638 x 458
//                window (BareQtWindow.cpp), and beside one record;
//   form export  all records into an ANSI file, beside the same export of
//                one record, and beside that export plus a plain program
//                that writes the bytes of the export of all records into a
//                new file and times that write itself (PlainWriter.cpp);
//   save         the whole set over its own file, beside a plain program
//                that writes, flushes and renames the same bytes over a copy
//                of the file and times that itself (PlainWriter.cpp); and
//                beside that plain write
//                plus the save's question closed with "Abbrechen" (the
//                question's close and the main window's return, which the
//                save's stretch holds too);
//   load, sort, search, print
//                beside the same operation on one record (for the load: one
//                record loaded into a full store, which asks nothing before it
//                replaces the store, as the load of 250 records does); the
//                print goes to a private cupsd.
//
// The clock of an operation starts with the key press that starts it, as
// the X server delivers it to the program (the benchmark's own X client
// selects key presses on the same window), and stops at the program's
// answer to a _NET_WM_PING sent once the window that took the key is gone
// (for start-up: once the main window is mapped). The program answers the
// ping only when it handles events again, that is when the operation has
// ended. Keys are sent with xdotool; its start is outside the clock.
//
// Every round runs all operations and their floors, the export and the save
// kRepetitions times, each time beside its floor; the ratio of each pair
// and the median of those ratios are printed.
//
// A second session of the program runs through xtrace (an X proxy that logs
// every request) and counts, per operation, the requests that waited for a
// reply: QueryKeymap, QueryPointer and all others. Only the operation's own
// stretch of the log counts: from the key press that starts it to its last
// cursor change (the busy cursor back to the arrow); for start-up, from the
// information box's destruction to the main window's map (the start-up
// load), for the bare program the same stretch. The peak memory (VmHWM) once
// the main window has answered is reported beside the bare program's, with
// the largest mappings of each by resident size.
//
// Run:   build/bench/bench_end_to_end [rounds [program]]
//        rounds defaults to 5; program defaults to the rezepta of this build
//        and lets another build be measured the same way.
// Needs: Xvfb, xdotool, xtrace and cupsd.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
// How often a session runs the export and the save.
constexpr int kRepetitions = 3;
constexpr auto kTimeout = 30s;
const std::string kInfoBox = "Wichtige Informationen";
const std::string kCaptionStart = "Kulinor's  Rezepta v1.2  -  [";
const std::string kPrintDialog = "Datens\xC3\xA4tze drucken";
const std::string kPrintSummary = "..Datens\xC3\xA4tze drucken..";
const std::string kSaveDialog = "Datei speichern als";
const std::string kSaveQuestion = "..Datenbestand speichern..";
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

// The bytes of a category data file of `count` records with every line
// filled.
std::vector<std::byte> dataFileBytes(int count) {
    std::vector<Record> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        for (int n = 1; n <= kLineCount; ++n) {
            std::string text(lineCapacity(n), static_cast<char>('a' + n));
            text.replace(0, 3, std::to_string(100 + (i * 37) % 250));
            records[static_cast<std::size_t>(i)].setLine(n, text);
        }
    }
    return encodeDataFile(1, records);
}

void writeFile(const fs::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::byte> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// "Rezepta.ini" naming `dataFile` for the start-up load, with the print
// settings of a form print of every record to the printer or into an ANSI
// file, and a search for "1", which about half of the records hold.
void writeConfig(const fs::path& programDirectory, const fs::path& dataFile, bool toPrinter) {
    HeadlessPlatform platform([](std::string_view text) { fail(std::string(text)); });
    Configuration config;
    config.position = 1;
    config.fileName.assign(dataFile.string());
    config.print.toPrinter = toPrinter ? 1 : 0;
    config.print.toAnsiFile = toPrinter ? 0 : 1;
    config.search.searchText.assign("1");
    config.print.singleSheet = 0;
    config.print.lastRecord = kRecords;
    const fs::path configFile = programDirectory / std::string(kConfigFileName);
    fs::remove(configFile);
    writeConfigurationFile(platform, NativePath{configFile.string()}, config);
}

struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

using EventPointer = std::unique_ptr<xcb_generic_event_t, decltype(&free)>;

// The benchmark's own client of the real display: it sees the top-level
// windows mapped and unmapped, the key presses a chosen window receives, and
// the program's answers to _NET_WM_PING, each when the server delivers it.
class Listener {
public:
    explicit Listener(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_.get()) != 0) {
            fail("cannot connect to " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data->root;
        // Maps and unmaps of the top-level windows; the program sends its
        // answer to a ping to the root window for its structure.
        const std::uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_.get(), root_, XCB_CW_EVENT_MASK, &mask);
        protocols_ = atom("WM_PROTOCOLS");
        ping_ = atom("_NET_WM_PING");
    }

    // Waits for the map of a top-level window whose title starts with
    // `prefix`; the time and the window.
    std::pair<Clock::time_point, xcb_window_t> waitForMap(const std::string& prefix) {
        const auto deadline = Clock::now() + kTimeout;
        while (EventPointer e = next(deadline)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto at = Clock::now();
                const xcb_window_t window =
                    reinterpret_cast<xcb_map_notify_event_t*>(e.get())->window;
                if (title(window).starts_with(prefix)) {
                    return {at, window};
                }
            }
        }
        fail("no window \"" + prefix + "\" within " + std::to_string(kTimeout.count()) + " s");
    }

    // The operation started by the key that `sendKey` sends to `keyWindow`:
    // the time from that key press, as delivered, to the program's answer to
    // a ping sent to `pingWindow` once `keyWindow` is unmapped, or, with a
    // `mapPrefix`, sent to the window of that title once it is mapped.
    template <typename SendKey>
    double timeKeyToPing(xcb_window_t keyWindow, xcb_window_t pingWindow,
                         const std::string& mapPrefix, SendKey sendKey) {
        const std::uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_.get(), keyWindow, XCB_CW_EVENT_MASK, &mask);
        // A round trip: the selection holds before the key is sent.
        free(xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr));
        discard();
        sendKey();
        std::optional<Clock::time_point> pressed;
        bool pinged = false;
        const std::uint32_t serial = ++serial_;
        const auto deadline = Clock::now() + kTimeout;
        while (EventPointer e = next(deadline)) {
            const auto at = Clock::now();
            const int type = e->response_type & 0x7F;
            if (type == XCB_KEY_PRESS && !pressed &&
                reinterpret_cast<xcb_key_press_event_t*>(e.get())->event == keyWindow) {
                pressed = at;
            } else if (pressed && !pinged && mapPrefix.empty() && type == XCB_UNMAP_NOTIFY &&
                       reinterpret_cast<xcb_unmap_notify_event_t*>(e.get())->window == keyWindow) {
                sendPing(pingWindow, serial);
                pinged = true;
            } else if (pressed && !pinged && !mapPrefix.empty() && type == XCB_MAP_NOTIFY) {
                const xcb_window_t mapped =
                    reinterpret_cast<xcb_map_notify_event_t*>(e.get())->window;
                if (title(mapped).starts_with(mapPrefix)) {
                    sendPing(mapped, serial);
                    pinged = true;
                }
            } else if (pinged && type == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e.get());
                if (m->type == protocols_ && m->data.data32[0] == ping_ &&
                    m->data.data32[1] == serial) {
                    return ms(at - *pressed);
                }
            }
        }
        fail(!pressed  ? "the key press did not arrive"
             : !pinged ? "the window stayed"
                       : "no answer to the ping");
    }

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

    void discard() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_.get())) {
            free(e);
        }
    }

private:
    xcb_atom_t atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(
                c_.get(),
                xcb_intern_atom(c_.get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                nullptr),
            &free);
        if (!reply) {
            fail(std::string("no atom ") + name);
        }
        return reply->atom;
    }

    // The ping a window manager sends: the program answers it on its root
    // window with the same data.
    void sendPing(xcb_window_t window, std::uint32_t serial) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window;
        m.type = protocols_;
        m.data.data32[0] = ping_;
        m.data.data32[1] = serial;
        m.data.data32[2] = window;
        xcb_send_event(c_.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c_.get());
    }

    // The next event, waiting for it until `deadline`; null after it.
    EventPointer next(Clock::time_point deadline) {
        while (Clock::now() < deadline && xcb_connection_has_error(c_.get()) == 0) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c_.get())) {
                return EventPointer(e, &free);
            }
            pollfd entry{.fd = xcb_get_file_descriptor(c_.get()), .events = POLLIN, .revents = 0};
            ::poll(&entry, 1, 100);
        }
        return EventPointer(nullptr, &free);
    }

    std::unique_ptr<xcb_connection_t, XcbDeleter> c_;
    xcb_window_t root_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t ping_ = 0;
    std::uint32_t serial_ = 0;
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

    // The window titled `title`, once it is there, with the keyboard focus.
    xcb_window_t focus(const std::string& title) {
        const auto window = xdo->waitForWindow(title, kTimeout);
        if (!window || !xdo->focus(*window)) {
            fail("cannot reach \"" + title + "\": " + xdo->describeVisibleWindows());
        }
        return static_cast<xcb_window_t>(std::stoul(*window));
    }

    void press(const std::string& title, const std::vector<std::string>& chords) {
        focus(title);
        if (!xdo->keys(chords)) {
            fail("cannot send keys to \"" + title + "\"");
        }
    }

    void typeInto(const std::string& title, const std::string& text) {
        focus(title);
        if (!xdo->type(text)) {
            fail("cannot type into \"" + title + "\"");
        }
    }

    // Sends `chord` to the focused `window` and times the operation it
    // starts up to the answer of `pingWindow`, or with a `mapPrefix` of the
    // window of that title (see Listener::timeKeyToPing).
    double timeKey(xcb_window_t window, const std::string& chord, xcb_window_t pingWindow,
                   const std::string& mapPrefix = {}) {
        std::optional<ChildProcess> key;
        const double t = listener->timeKeyToPing(window, pingWindow, mapPrefix, [&] {
            key = start(xdotool, {"key", chord}, xdotoolEnvironment);
        });
        key->waitFor(kTimeout);
        return t;
    }

    // A start up to the first window after a confirmed message box titled
    // `box`, without the wait for the key.
    double startUp(ChildProcess& child, Clock::time_point started, const std::string& box,
                   const std::string& window, Memory* memory, const Trace* trace,
                   RequestCounts* counts) {
        const Clock::time_point boxShown = listener->waitForMap(box).first;
        const xcb_window_t boxWindow = focus(box);
        const auto from = trace ? trace->mark() : 0;
        const double afterKey = timeKey(boxWindow, "Return", 0, window);
        if (memory) {
            *memory = memoryOf(child.pid());
        }
        if (trace) {
            *counts = trace->count(from, trace->mark(), Stretch::BoxEndToWindowMap);
        }
        return ms(boxShown - started) + afterKey;
    }
};

// Each operation's times by round, its counts from the traced run, and the
// peak memory of each round, by name.
struct Figures {
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, RequestCounts> counts;
    std::vector<double> hwm, bareHwm;
    Memory memory, bareMemory;
};

// How the plain writer puts the bytes down (PlainWriter.cpp).
enum class PlainWrite {
    InPlace,  // a new file beside the target, flushed and renamed over it: the save's floor
    NewFile,  // the target created and written: the export's floor
};

// A plain program writing the bytes of `source` to `target`, as timed by
// itself.
double plainWrite(const fs::path& source, const fs::path& target, PlainWrite how) {
    std::vector<std::string> args{source.string(), target.string()};
    if (how == PlainWrite::NewFile) {
        args.insert(args.begin(), "--new");
    }
    const auto result = e2e::runTool(PLAIN_WRITER, args, e2e::environmentWith({}), kTimeout);
    if (!result || result->exitCode != 0) {
        fail("the plain writer failed");
    }
    return std::stod(result->output);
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

// Confirms the dialog titled `dialog` with Return and records the command it
// runs in `mainWindow` as `name`.
void timeCommand(Bench& b, Figures& f, const std::string& name, const std::string& dialog,
                 xcb_window_t mainWindow, const Trace* trace) {
    const xcb_window_t window = b.focus(dialog);
    const auto from = trace ? trace->mark() : 0;
    record(f, name, b.timeKey(window, "Return", mainWindow), trace, from);
}

// A load of `file` through the file dialog, from the Return that confirms it
// on; the caption names the file afterwards.
void timeLoad(Bench& b, Figures& f, const std::string& name, const std::string& mainTitle,
              const fs::path& file, const Trace* trace) {
    const xcb_window_t main = b.focus(mainTitle);
    b.press(mainTitle, {"alt+l"});
    b.typeInto(kLoadDialog, file.string());
    timeCommand(b, f, name, kLoadDialog, main, trace);
    if (b.listener->title(main) != caption(file)) {
        fail("the load of " + file.string() + " did not name it in the caption");
    }
}

// The program with the configuration of `dataFile`, past the information
// box; its main window's title.
std::optional<ChildProcess> startPastBox(Bench& b, const fs::path& dataFile, bool toPrinter) {
    writeConfig(b.programDirectory, dataFile, toPrinter);
    auto child = b.spawn((b.programDirectory / "rezepta").string());
    b.listener->waitForMap(kInfoBox);
    b.press(kInfoBox, {"Return"});
    b.listener->waitForMap(kCaptionStart);
    return child;
}

// The floor of the load: one record loaded into a full store.
void loadFloor(Bench& b, Figures& f, const Trace* trace) {
    const fs::path data = b.root / "r250.rzm";
    auto child = startPastBox(b, data, false);
    timeLoad(b, f, "load 1", caption(data), b.root / "zweite1.rzm", trace);
    child->kill();
}

// One session on a file of `records` records: start-up, form export into an
// ANSI file, with 250 records a save and a load of another such file, sort,
// search; then one with the printer as the output: print. Names carry the
// count.
void session(Bench& b, Figures& f, int records, const Trace* trace, test::CupsServer& cups) {
    const std::string n = " " + std::to_string(records);
    const fs::path data = b.root / ("r" + std::to_string(records) + ".rzm");
    const fs::path other = b.root / ("zweite" + std::to_string(records) + ".rzm");
    const std::string mainTitle = caption(data);
    writeConfig(b.programDirectory, data, false);
    const auto started = Clock::now();
    auto child = b.spawn((b.programDirectory / "rezepta").string());
    RequestCounts counts;
    Memory memory;
    const double startup =
        b.startUp(*child, started, kInfoBox, kCaptionStart, &memory, trace, &counts);
    if (trace) {
        f.counts["start-up" + n] = counts;
    } else {
        f.times["start-up" + n].push_back(startup);
        if (records == kRecords) {
            f.memory = memory;
            f.hwm.push_back(static_cast<double>(memory.hwm));
        }
    }
    const xcb_window_t main = b.focus(mainTitle);

    // The export and the save run several times in a session, each time
    // right beside its plain floor: more pairs for the same start-ups.
    const int repetitions = trace ? 1 : kRepetitions;
    static int exports = 0;
    for (int r = 0; r < repetitions; ++r) {
        const fs::path exported = b.root / ("export" + std::to_string(++exports) + ".ans");
        b.press(mainTitle, {"alt+d"});
        b.press(kPrintDialog, {"Return"});
        b.press(kPrintSummary, {"Return"});
        b.typeInto(kSaveDialog, exported.string());
        timeCommand(b, f, "form export" + n, kSaveDialog, main, trace);
        std::error_code ignored;
        if (fs::file_size(exported, ignored) == 0 || ignored) {
            fail("no export in " + exported.string());
        }
        if (!trace) {
            const fs::path plain = b.root / ("plain" + std::to_string(exports) + ".ans");
            f.times["export write" + n].push_back(plainWrite(exported, plain, PlainWrite::NewFile));
        }
    }

    std::string current = mainTitle;
    if (records == kRecords) {
        // The plain writer replaces a copy of the file: a file the program
        // has loaded, written by another program, would make the next save
        // ask first.
        const fs::path copy = b.root / "kopie250.rzm";
        fs::copy_file(data, copy, fs::copy_options::overwrite_existing);
        for (int r = 0; r < repetitions; ++r) {
            // The save keeps the name: the file is written over itself, and
            // must come out as it was.
            b.press(mainTitle, {"alt+p"});
            timeCommand(b, f, "save" + n, kSaveQuestion, main, trace);
            const std::vector<std::byte> saved = readFile(data);
            if (saved != dataFileBytes(kRecords)) {
                fail("the save changed the bytes of " + data.string());
            }
            if (!trace) {
                const double plain = plainWrite(data, copy, PlainWrite::InPlace);
                b.press(mainTitle, {"alt+p"});
                const xcb_window_t question = b.focus(kSaveQuestion);
                const double box = b.timeKey(question, "Escape", main);
                f.times["plain write" + n].push_back(plain);
                f.times["box closed" + n].push_back(box);
                f.times["write + box" + n].push_back(plain + box);
            }
        }
        // The store is full: a load replaces it without a question. A load
        // of one record into a full store is the floor (see loadFloor()).
        timeLoad(b, f, "load" + n, mainTitle, other, trace);
        current = caption(other);
    }
    b.press(current, {"alt+b"});
    timeCommand(b, f, "sort" + n, kSortDialog, main, trace);
    b.press(current, {"alt+s"});
    timeCommand(b, f, "search" + n, kSearchDialog, main, trace);
    child->kill();

    child = startPastBox(b, data, true);
    const xcb_window_t printing = b.focus(mainTitle);
    b.press(mainTitle, {"alt+d"});
    b.press(kPrintDialog, {"Return"});
    timeCommand(b, f, "print" + n, kPrintSummary, printing, trace);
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
        f.bareHwm.push_back(static_cast<double>(memory.hwm));
    }
    child->kill();
}

// The requests with replies of `name`'s stretch, "-" for none counted.
std::string repliesOf(const Figures& f, const std::string& name) {
    const auto it = f.counts.find(name);
    return it == f.counts.end() ? "-" : std::to_string(it->second.total());
}

// The ratio of each round and the median of them; the rounds' ratios.
double medianRatio(const std::vector<double>& a, const std::vector<double>& b,
                   std::string* rounds) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ratios.push_back(a[i] / b[i]);
        char text[16];
        std::snprintf(text, sizeof text, "%s%.2f", i == 0 ? "" : " ", ratios.back());
        *rounds += text;
    }
    return median(ratios);
}

// One operation beside its floor: median times, the median of the rounds'
// ratios, the requests with replies of each, and the rounds' ratios.
void report(const Figures& f, const std::string& op, const std::string& floor) {
    if (!f.times.contains(op) || !f.times.contains(floor)) {
        fail("no times of " + op + " or " + floor);
    }
    const double a = median(f.times.at(op));
    const double b = median(f.times.at(floor));
    std::string rounds;
    const double ratio = medianRatio(f.times.at(op), f.times.at(floor), &rounds);
    std::printf(
        "%-16s %8.2f ms | %-20s %8.2f ms | ratio %5.2f | beyond %+7.2f ms | replies %3s | %3s | "
        "rounds %s\n",
        op.c_str(), a, floor.c_str(), b, ratio, a - b, repliesOf(f, op).c_str(),
        repliesOf(f, floor).c_str(), rounds.c_str());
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
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const auto xvfb = e2e::findInPath("Xvfb");
    const auto xdotool = e2e::findInPath("xdotool");
    const auto xtrace = e2e::findInPath("xtrace");
    if (rounds < 1 || argc > 3 || !xvfb || !xdotool || !xtrace) {
        fail("usage: bench_end_to_end [rounds [program]]; needs Xvfb, xdotool and xtrace on PATH");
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
        writeFile(b.root / name, dataFileBytes(kRecords));
    }
    for (const char* name : {"r1.rzm", "zweite1.rzm"}) {
        writeFile(b.root / name, dataFileBytes(1));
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
                                         {"XDG_RUNTIME_DIR", (b.root / "runtime").string()},
                                         {"XDG_STATE_HOME", (b.root / "state").string()}},
                                        {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"});
        };
        b.programEnvironment = environmentFor(display->name());
        // One unmeasured round first; then the rounds, each with every
        // operation and every floor.
        Figures warmUp;
        session(b, warmUp, kRecords, nullptr, cups);
        bareStartUp(b, warmUp, nullptr);
        for (int round = 0; round < rounds; ++round) {
            session(b, f, kRecords, nullptr, cups);
            session(b, f, 1, nullptr, cups);
            loadFloor(b, f, nullptr);
            bareStartUp(b, f, nullptr);
        }
        // The export's second floor, round by round: one record's export and
        // a plain program writing the bytes that the export of all records
        // wrote.
        for (std::size_t i = 0; i < f.times["form export 1"].size(); ++i) {
            f.times["export 1 + write 250"].push_back(f.times["form export 1"][i] +
                                                      f.times["export write 250"].at(i));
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
        // xtrace forwards no file descriptors: MIT-SHM's shared segments
        // would break the program's connection.
        b.programEnvironment = environmentFor(proxy);
        b.programEnvironment.push_back("QT_XCB_NO_MITSHM=1");
        const Trace trace(log);
        session(b, f, kRecords, &trace, cups);
        session(b, f, 1, &trace, cups);
        loadFloor(b, f, &trace);
        bareStartUp(b, f, &trace);
        tracer->terminate(1s);
        screen = nullptr;
    }

    std::printf(
        "%d full records against their floors; medians of %d rounds (the export and the save\n"
        "%d times in each), the ratio the median of the rounds' ratios; replies: requests with\n"
        "replies of the operation | of its floor, counted through xtrace in one more round\n",
        kRecords, rounds, kRepetitions);
    report(f, "start-up 250", "bare Qt start-up");
    report(f, "start-up 250", "start-up 1");
    report(f, "form export 250", "form export 1");
    report(f, "form export 250", "export 1 + write 250");
    report(f, "save 250", "plain write 250");
    report(f, "save 250", "write + box 250");
    for (const char* op : {"load", "sort", "search", "print"}) {
        report(f, std::string(op) + " 250", std::string(op) + " 1");
    }
    std::string hwmRounds;
    const double hwmRatio = medianRatio(f.hwm, f.bareHwm, &hwmRounds);
    std::printf(
        "peak memory      %8.0f KiB | bare Qt              %8.0f KiB | ratio %5.2f | rounds %s\n",
        median(f.hwm), median(f.bareHwm), hwmRatio, hwmRounds.c_str());
    std::printf(
        "requests with replies from the key press to the operation's last cursor change;\n"
        "start-up and bare Qt: from the information box's end to the window's map:\n");
    for (const char* op : {"start-up", "form export", "save", "load", "sort", "search", "print"}) {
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
