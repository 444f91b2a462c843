// Times what the user waits for, from outside the program, on the X display it runs on: from
// a request (a start, a URL request from a second start, the trigger keys pressed through
// XTest) to the panel's window mapped; from a pointer motion that moves the selection to the
// panel's repaint (XDamage on its window), with the pixels each repaint covers; and from the
// process start to ready, the moment its trigger shortcut is grabbed (its bus name is taken
// before). In the same rounds it times the cold start of a minimal Qt popup and of a bare xcb
// window, the floors the program's own figures are read against.
//
//   waypointer-latency-probe --waypointer PATH --qt-popup PATH [--baseline PATH] [--rounds N]
//                            [--footprint]
//
// With --footprint it then reports the instance's resident memory and open descriptors after
// its start (before any summoning), after the first summoning, after 10 and after 1,000, and
// the processor time it takes idle for 10 s after its start.
//
// Run it on a private desktop whose waypointer preferences show the panel as soon as the
// trigger keys are held (reticleDisplayMinDist 0) and make Control+F5 the trigger shortcut,
// with no waypointer running.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/InstanceBus.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int waitLimitMs = 10000;
// How far the probe moves the pointer from where the panel was summoned: beyond the panel's
// edge, so that the direction alone picks the cell, with no cell under the pointer to hover.
constexpr int pointerStep = 200;

struct Options {
    std::string waypointer;
    std::string baseline;
    std::string qtPopup;
    std::string self;
    int rounds = 7;
    bool footprint = false;
};

pid_t spawn(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> arguments;
        for (const std::string& argument : argv) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    if (pid < 0) {
        throw std::runtime_error("cannot start " + argv.front());
    }
    return pid;
}

void endAndReap(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

void reap(pid_t pid) {
    waitpid(pid, nullptr, 0);
}

// The probe's own X connection: it hears every top-level window of the screen being mapped or
// unmapped, and sends the trigger keys through XTest.
class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            throw std::runtime_error("cannot open the X display");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        hearKeys(false);
        keySymbols_ = xcb_key_symbols_alloc(connection_);
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present) {
            throw std::runtime_error("the X server has no DAMAGE extension");
        }
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    }
    ~Display() {
        xcb_key_symbols_free(keySymbols_);
        xcb_disconnect(connection_);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The panel is measured as users see it, drawn through a compositor: one owns the screen's
    // compositing selection.
    void waitForCompositor() {
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitLimitMs);
        while (Clock::now() < deadline) {
            if (selectionOwner("_NET_WM_CM_S0") != XCB_NONE) {
                ignoreWindowsMappedMeanwhile();
                return;
            }
            usleep(20000);
        }
        throw std::runtime_error("no compositor came up");
    }

    // Waits for a window that bypasses the window manager (the panel, a popup) to be mapped,
    // or for such a window to be unmapped.
    void waitForPopup(bool mapped) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitLimitMs);
        while (Clock::now() < deadline) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                xcb_poll_for_event(connection_), &std::free);
            if (!event) {
                pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&descriptor, 1, 100);
                continue;
            }
            const uint8_t type = event->response_type & 0x7f;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (mapped && type == XCB_MAP_NOTIFY && map->override_redirect &&
                !ignored_.count(map->window)) {
                popup_ = map->window;
                return;
            }
            if (!mapped && type == XCB_UNMAP_NOTIFY &&
                reinterpret_cast<xcb_unmap_notify_event_t*>(event.get())->window == popup_) {
                return;
            }
        }
        throw std::runtime_error(mapped ? "no window was mapped" : "the window stayed mapped");
    }

    void holdTriggerKeys(bool down) {
        for (const xcb_keysym_t key : {xcb_keysym_t{XK_Alt_L}, xcb_keysym_t{XK_Super_L}}) {
            fakeKey(key, down);
        }
        xcb_flush(connection_);
    }

    // Presses and releases the trigger shortcut, Control+F5, and tells whether the probe heard
    // it: while another client grabs the shortcut, the keys go to that client alone. The focus
    // is put back first, as the window manager moves it when windows come and go.
    bool shortcutReachesProbe() {
        focusPointerRoot();
        fakeKey(XK_Control_L, true);
        fakeKey(XK_F5, true);
        fakeKey(XK_F5, false);
        fakeKey(XK_Control_L, false);
        // Once the server has answered, the events of the keys above have been sent.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        bool heard = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            heard = heard ||
                    ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
                     reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keycodeOf(XK_F5));
            std::free(event);
        }
        return heard;
    }

    // Key presses reach the root window, and the probe there, while nobody grabs them: with the
    // focus on a window of the window manager's they would not.
    void hearKeys(bool hear) {
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | (hear ? XCB_EVENT_MASK_KEY_PRESS : 0);
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    // Forgets the events that arrived so far, once the server has handled every request.
    void discardEvents() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }

    struct Position {
        int x = 0;
        int y = 0;
    };

    Position pointer() {
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr),
            &std::free);
        return reply ? Position{reply->root_x, reply->root_y} : Position{};
    }

    void movePointer(Position to) {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<int16_t>(to.x), static_cast<int16_t>(to.y), 0);
        xcb_flush(connection_);
    }

    // Hears every rectangle drawn into the popup last mapped, once its first paint is over.
    void watchPopupDamage() {
        damage_ = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damage_, popup_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
        while (damagedPixelsWithin(100) > 0) {
        }
    }

    void stopWatchingDamage() {
        xcb_damage_destroy(connection_, damage_);
        xcb_flush(connection_);
        damage_ = XCB_NONE;
    }

    struct Repaint {
        Clock::time_point start;
        long pixels = 0;
    };

    // Waits for the popup to be drawn into; then adds up the pixels of every rectangle drawn
    // until it has been left alone for `settleMs`.
    Repaint waitForDamage(int settleMs) {
        Repaint repaint;
        repaint.pixels = damagedPixelsWithin(waitLimitMs);
        if (repaint.pixels == 0) {
            throw std::runtime_error("the panel was not repainted");
        }
        repaint.start = Clock::now();
        while (const long more = damagedPixelsWithin(settleMs)) {
            repaint.pixels += more;
        }
        return repaint;
    }

private:
    // The pixels of the next rectangle drawn into the popup within `limitMs`; 0 when none is.
    long damagedPixelsWithin(int limitMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        while (Clock::now() < deadline) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                xcb_poll_for_event(connection_), &std::free);
            if (!event) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&descriptor, 1, static_cast<int>(std::max<long>(1, left.count())));
                continue;
            }
            if ((event->response_type & 0x7f) == damageNotify_) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
                return long{damage->area.width} * long{damage->area.height};
            }
        }
        return 0;
    }

    void focusPointerRoot() {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                            XCB_CURRENT_TIME);
    }

    xcb_keycode_t keycodeOf(xcb_keysym_t key) {
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
            xcb_key_symbols_get_keycode(keySymbols_, key), &std::free);
        return codes ? codes.get()[0] : 0;
    }

    void fakeKey(xcb_keysym_t key, bool down) {
        xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf(key),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    // The compositor maps its overlay window once it has taken the selection.
    void ignoreWindowsMappedMeanwhile() {
        usleep(300000);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                ignored_.insert(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            }
            std::free(event);
        }
    }

    xcb_window_t selectionOwner(const std::string& name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.c_str()),
                nullptr),
            &std::free);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(
                connection_, xcb_get_selection_owner(connection_, atom->atom), nullptr),
            &std::free);
        return owner ? owner->owner : XCB_NONE;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t popup_ = XCB_NONE;
    std::set<xcb_window_t> ignored_;
    xcb_key_symbols_t* keySymbols_ = nullptr;
    uint8_t damageNotify_ = 0;
    xcb_damage_damage_t damage_ = XCB_NONE;
};

// One figure per round of each case, in milliseconds.
using Figures = std::map<std::string, std::vector<double>>;
// The pixels each repaint after a pointer motion covered.
std::vector<double> repaintedPixels;

template <typename Action>
double timed(Action&& action) {
    const auto start = Clock::now();
    action();
    return Milliseconds(Clock::now() - start).count();
}

void closePanel(Display& display, const Options& options) {
    reap(spawn({options.waypointer, "waypointer://close?executing=false"}));
    display.waitForPopup(false);
}

// A second start's URL request, while `options.waypointer` runs as the instance.
double urlRequest(Display& display, const Options& options, const std::string& program) {
    pid_t second = 0;
    const double ms = timed([&] {
        second = spawn({program, "waypointer://show?appearDist=0"});
        display.waitForPopup(true);
    });
    reap(second);
    closePanel(display, options);
    return ms;
}

double coldStart(Display& display, const std::vector<std::string>& argv, pid_t* started) {
    return timed([&] {
        *started = spawn(argv);
        display.waitForPopup(true);
    });
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Named in the message when a case fails.
std::string currentCase;

// With the panel shown by the held trigger keys: the pointer goes right of where the panel was
// summoned, then left, up and down, each time moving the selection to another cell.
void movePointerAround(Display& display, Figures& figures) {
    currentCase = "pointer motion";
    display.watchPopupDamage();
    const Display::Position origin = display.pointer();
    std::vector<double> moves;
    for (const auto& [dx, dy] : {std::pair{pointerStep, 0}, std::pair{-pointerStep, 0},
                                 std::pair{0, -pointerStep}, std::pair{0, pointerStep}}) {
        const auto moved = Clock::now();
        display.movePointer({origin.x + dx, origin.y + dy});
        const Display::Repaint repaint = display.waitForDamage(30);
        moves.push_back(Milliseconds(repaint.start - moved).count());
        repaintedPixels.push_back(static_cast<double>(repaint.pixels));
    }
    // One figure a round, like every other case, so that ratios are taken round by round.
    figures["pointer motion to repaint"].push_back(median(moves));
    display.stopWatchingDamage();
    display.movePointer(origin);
}

// A start with nothing to show, to the moment its trigger shortcut is grabbed.
double startToReady(Display& display, const Options& options) {
    currentCase = "start to ready";
    display.hearKeys(true);
    if (!display.shortcutReachesProbe()) {
        throw std::runtime_error("Control+F5 does not reach the root window");
    }
    const auto start = Clock::now();
    const pid_t instance = spawn({options.waypointer});
    double ms = 0;
    for (;;) {
        const auto sent = Clock::now();
        // Asked twice, so that a key lost on its way is not taken for a grab.
        if (!display.shortcutReachesProbe() && !display.shortcutReachesProbe()) {
            ms = Milliseconds(sent - start).count();
            break;
        }
        if (sent - start > std::chrono::milliseconds(waitLimitMs)) {
            throw std::runtime_error("the trigger shortcut was never grabbed");
        }
        // Asking less often leaves the processor to the start being timed.
        usleep(1000);
    }
    endAndReap(instance);
    display.hearKeys(false);
    // What the shortcut made the instance do is of no interest.
    display.discardEvents();
    return ms;
}

void runRound(Display& display, const Options& options, Figures& figures) {
    pid_t instance = 0;
    currentCase = "start to panel";
    figures["start to panel"].push_back(
        coldStart(display, {options.waypointer, "waypointer://show?appearDist=0"}, &instance));
    closePanel(display, options);
    currentCase = "URL request";
    figures["URL request"].push_back(urlRequest(display, options, options.waypointer));
    if (!options.baseline.empty()) {
        currentCase = "URL request, baseline";
        figures["URL request, baseline"].push_back(urlRequest(display, options, options.baseline));
    }
    currentCase = "trigger keys";
    figures["trigger keys"].push_back(timed([&] {
        display.holdTriggerKeys(true);
        display.waitForPopup(true);
    }));
    movePointerAround(display, figures);
    display.holdTriggerKeys(false);
    display.waitForPopup(false);
    endAndReap(instance);
    figures["start to ready"].push_back(startToReady(display, options));

    pid_t floor = 0;
    currentCase = "floors";
    figures["floor: Qt popup start"].push_back(coldStart(display, {options.qtPopup}, &floor));
    endAndReap(floor);
    figures["floor: xcb window start"].push_back(
        coldStart(display, {options.self, "--bare-window"}, &floor));
    endAndReap(floor);
}

// Resident memory in KiB and open descriptors of a process.
struct Footprint {
    long residentKiB = 0;
    long descriptors = 0;
};

Footprint footprintOf(pid_t pid) {
    Footprint footprint;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::unique_ptr<FILE, decltype(&std::fclose)> status(
        std::fopen((proc + "/status").c_str(), "r"), &std::fclose);
    char line[256];
    while (status && std::fgets(line, sizeof line, status.get())) {
        std::sscanf(line, "VmRSS: %ld kB", &footprint.residentKiB);
    }
    for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd")) {
        (void)entry;
        ++footprint.descriptors;
    }
    return footprint;
}

// User and system time of a process, in clock ticks.
long cpuTicksOf(pid_t pid) {
    std::unique_ptr<FILE, decltype(&std::fclose)> stat(
        std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r"), &std::fclose);
    char text[1024] = {};
    if (!stat || !std::fgets(text, sizeof text, stat.get())) {
        return -1;
    }
    // The fields after the command name, which may hold spaces, start after its ')'.
    const char* rest = std::strrchr(text, ')');
    long user = 0;
    long system = 0;
    std::sscanf(rest, ") %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user, &system);
    return user + system;
}

void summon(Display& display) {
    display.holdTriggerKeys(true);
    display.waitForPopup(true);
    display.holdTriggerKeys(false);
    display.waitForPopup(false);
}

// Starts the instance without a request, and returns a few seconds after it took its bus name,
// its start done. Readiness is read from the bus here: the trigger shortcut's test would
// summon the panel.
pid_t startWithoutShowing(const Options& options) {
    using waypointer::linux_platform::InstanceBus;
    const std::string pingCommand = std::string("dbus-send --session --print-reply --dest=") +
                                    InstanceBus::serviceName + " " + InstanceBus::objectPath +
                                    " org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1";
    const pid_t instance = spawn({options.waypointer});
    const auto start = Clock::now();
    for (;;) {
        const pid_t ping = spawn({"/bin/sh", "-c", pingCommand});
        int status = 0;
        waitpid(ping, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            break;
        }
        if (Clock::now() - start > std::chrono::milliseconds(waitLimitMs)) {
            throw std::runtime_error("the instance never took its bus name");
        }
        usleep(20000);
    }
    sleep(3);
    return instance;
}

// What the instance holds after its start, after its first summoning, after 10 and after 1,000.
void printFootprints(Display& display, const Options& options) {
    currentCase = "footprint";
    const pid_t instance = startWithoutShowing(options);
    const Footprint started = footprintOf(instance);
    const long ticksBefore = cpuTicksOf(instance);
    sleep(10);
    const long idleTicks = cpuTicksOf(instance) - ticksBefore;
    summon(display);
    const Footprint shown = footprintOf(instance);
    for (int n = 1; n < 10; ++n) {
        summon(display);
    }
    const Footprint after10 = footprintOf(instance);
    for (int n = 10; n < 1000; ++n) {
        summon(display);
    }
    const Footprint after1000 = footprintOf(instance);
    endAndReap(instance);
    std::printf("%-26s %10s %10s\n", "footprint", "RSS MiB", "fds");
    for (const auto& [name, footprint] :
         {std::pair{"after start", started}, std::pair{"after the first summoning", shown},
          std::pair{"after 10 summonings", after10},
          std::pair{"after 1,000 summonings", after1000}}) {
        std::printf("%-26s %10.2f %10ld\n", name,
                    static_cast<double>(footprint.residentKiB) / 1024.0, footprint.descriptors);
    }
    std::printf("%-26s %10ld\n", "idle 10 s, cpu ticks", idleTicks);
}

// Ratios are taken round by round, so a machine whose speed drifts between rounds does not
// move them.
double medianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators) {
    std::vector<double> ratios;
    for (size_t i = 0; i < numerators.size(); ++i) {
        ratios.push_back(numerators[i] / denominators[i]);
    }
    return median(ratios);
}

void printTable(const Figures& figures) {
    const std::vector<double>& qtFloor = figures.at("floor: Qt popup start");
    std::printf("%-26s %10s %10s %10s %14s\n", "case", "median ms", "min ms", "max ms",
                "/ Qt popup start");
    for (const auto& [name, values] : figures) {
        std::printf("%-26s %10.2f %10.2f %10.2f %14.2f\n", name.c_str(), median(values),
                    *std::min_element(values.begin(), values.end()),
                    *std::max_element(values.begin(), values.end()), medianRatio(values, qtFloor));
    }
    if (!repaintedPixels.empty()) {
        std::printf("pixels repainted per pointer motion: median %.0f, min %.0f, max %.0f\n",
                    median(repaintedPixels),
                    *std::min_element(repaintedPixels.begin(), repaintedPixels.end()),
                    *std::max_element(repaintedPixels.begin(), repaintedPixels.end()));
    }
    if (figures.count("URL request, baseline")) {
        std::printf("URL request / baseline, median of rounds: %.2f\n",
                    medianRatio(figures.at("URL request"), figures.at("URL request, baseline")));
    }
}

// The bare floor: a connection, one window that bypasses the window manager, mapped.
int showBareWindow() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 100, 100, 300, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    pause();
    return 0;
}

Options parse(int argc, char** argv) {
    Options options;
    options.self = argv[0];
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--footprint") {
            options.footprint = true;
            --i;
            continue;
        }
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (name == "--waypointer") {
            options.waypointer = value;
        } else if (name == "--baseline") {
            options.baseline = value;
        } else if (name == "--qt-popup") {
            options.qtPopup = value;
        } else if (name == "--rounds") {
            options.rounds = std::max(1, std::atoi(value.c_str()));
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    if (options.waypointer.empty() || options.qtPopup.empty()) {
        throw std::runtime_error(
            "usage: waypointer-latency-probe --waypointer PATH --qt-popup PATH [--baseline PATH] "
            "[--rounds N] [--footprint]");
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0) {
        return showBareWindow();
    }
    try {
        const Options options = parse(argc, argv);
        Display display;
        display.waitForCompositor();
        Figures figures;
        for (int round = 0; round < options.rounds; ++round) {
            runRound(display, options, figures);
        }
        printTable(figures);
        if (options.footprint) {
            printFootprints(display, options);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "waypointer-latency-probe: %s: %s\n", currentCase.c_str(),
                     error.what());
        return 1;
    }
    return 0;
}
