// Long use: 10,000 summonings through XTest, after which the program holds no more memory,
// descriptors, X resources or grabs than after its first 100. Run by scripts/soak (label soak).
#include <X11/keysym.h>
#include <gio/gio.h>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

namespace fs = std::filesystem;

// What the program holds at one moment.
struct Holdings {
    // Becomes -1 when the process status has no resident size.
    long residentKiB = 0;
    long descriptors = 0;
    std::map<std::string, long> xResources;  // by resource type, over all its X connections
    // The three flags are deduced from grabs the test tries itself, and all are true in a healthy
    // program: the shortcut is refused to the test, the other two grabs are granted.
    bool triggerGrabbed = false;             // the shortcut's key grab
    bool arrowsFree = false;                 // the navigation keys are released when closed
    bool keyboardFree = false;               // no active keyboard grab is left behind
};

// Used for the progress lines and the failure message; the capitals make a wrong state stand out.
std::ostream& operator<<(std::ostream& out, const Holdings& holdings) {
    out << holdings.residentKiB << " KiB resident, " << holdings.descriptors << " descriptors,";
    for (const auto& [type, count] : holdings.xResources) {
        out << " " << count << " " << type;
    }
    return out << (holdings.triggerGrabbed ? ", shortcut grabbed" : ", shortcut NOT grabbed")
               << (holdings.arrowsFree ? ", arrows free" : ", arrows HELD")
               << (holdings.keyboardFree ? ", keyboard free" : ", keyboard HELD");
}

// Input through XTest on a connection of the test's own, and the program's answer over the
// bus, without a process per step.
class Driver {
public:
    // A null display name makes xcb read DISPLAY, and the root window is that of the first screen.
    Driver() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        symbols_ = xcb_key_symbols_alloc(connection_);
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    }
    ~Driver() {
        // The key symbols were allocated from the connection, so they are freed before it is
        // closed.
        g_object_unref(bus_);
        xcb_key_symbols_free(symbols_);
        xcb_disconnect(connection_);
    }

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    // The list is allocated by xcb and must be freed here; the first code is enough for typing and
    // grabbing. A keysym that is not on the keyboard gives 0.
    xcb_keycode_t keycode(xcb_keysym_t keysym) const {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        free(codes);
        return code;
    }
    // The request is only queued in xcb's buffer. The round trip in settle() sends it, so a
    // sequence of keys and moves needs a settle() at its end to take effect.
    void key(xcb_keysym_t keysym, bool press) {
        xcb_test_fake_input(connection_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // The detail of 0 makes the position absolute on the root window; 1 would make it relative to
    // the pointer.
    void moveTo(int x, int y) {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    }
    // Returns once the server has taken the input and the program has handled it.
    void settle() {
        // The server handles a connection's requests in order, so a reply to this harmless query
        // means all the input queued before it has been processed.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        // An empty list of URLs makes the call a mere ping. The "@as" gives the empty array its
        // type, which could not be inferred, and the comma makes a tuple of one. After 10 seconds
        // without an answer the reply is null.
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "com.quillbyte.Waypointer", "/com/quillbyte/Waypointer",
            "com.quillbyte.Waypointer", "HandleURLs", g_variant_new_parsed("(@as [],)"), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
        ASSERT_NE(reply, nullptr) << "waypointer does not answer";
        g_variant_unref(reply);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_key_symbols_t* symbols_;
    GDBusConnection* bus_;
};

long residentKiB(pid_t process) {
    // For a line like "VmRSS:   48212 kB", the six characters of the label are skipped, stol
    // passes over the blanks and stops before the unit, giving 48212.
    const std::string status = readFile("/proc/" + std::to_string(process) + "/status");
    const auto at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

// Qt's global thread pool keeps an idle worker, each with an eventfd, for 30 s after its
// last piece of work; those descriptors are the pool's, not a leak of ours.
bool holdsPooledThreads(pid_t process) {
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
        if (readFile(task.path() / "comm").starts_with("Thread (pooled)")) {
            return true;
        }
    }
    return false;
}

long descriptorCount(pid_t process) {
    // The descriptor that the iteration itself opens belongs to the test's process and is not in
    // the count. The iterator throws if the process has gone.
    long count = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd")) {
        ++count;
    }
    return count;
}

std::string atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    auto* reply = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
    // The name in the reply has no terminating zero, so its length is passed along. An atom
    // without a reply goes by its number.
    std::string name =
        reply ? std::string(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply))
              : std::to_string(atom);
    free(reply);
    return name;
}

// The X-Resource counts of every connection the process holds.
std::map<std::string, long> xResourcesOf(xcb_connection_t* connection, pid_t process) {
    std::map<std::string, long> counts;
    auto* clients =
        xcb_res_query_clients_reply(connection, xcb_res_query_clients(connection), nullptr);
    if (!clients) {
        return counts;
    }
    // The server lists the clients of all processes, this test's own connection among them, so
    // each is asked for its process id and skipped unless it matches.
    auto client = xcb_res_query_clients_clients_iterator(clients);
    for (; client.rem > 0; xcb_res_client_next(&client)) {
        xcb_res_client_id_spec_t spec{client.data->resource_base,
                                      XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto* ids = xcb_res_query_client_ids_reply(
            connection, xcb_res_query_client_ids(connection, 1, &spec), nullptr);
        bool ours = false;
        for (auto id = xcb_res_query_client_ids_ids_iterator(ids); ids && id.rem > 0;
             xcb_res_client_id_value_next(&id)) {
            // The process id arrives as a single 32-bit value; an answer of another length is not
            // compared.
            ours = ours ||
                   (xcb_res_client_id_value_value_length(id.data) == 1 &&
                    *xcb_res_client_id_value_value(id.data) == static_cast<std::uint32_t>(process));
        }
        free(ids);
        if (!ours) {
            continue;
        }
        auto* resources = xcb_res_query_client_resources_reply(
            connection, xcb_res_query_client_resources(connection, client.data->resource_base),
            nullptr);
        for (auto type = xcb_res_query_client_resources_types_iterator(resources);
             resources && type.rem > 0; xcb_res_type_next(&type)) {
            // Adding up merges the connections: 3 windows on one and 4 on another are reported as
            // 7. Keys are names, not atoms, so they can be read in the output.
            counts[atomName(connection, type.data->resource_type)] += type.data->count;
        }
        free(resources);
    }
    free(clients);
    return counts;
}

bool canGrabKey(const Driver& driver, xcb_keysym_t keysym, std::uint16_t modifiers) {
    xcb_connection_t* c = driver.connection();
    // The server refuses with an error when another client already grabs the same key and
    // modifiers on the root window. The checked call waits for that verdict, and null means the
    // grab was granted.
    auto* error = xcb_request_check(
        c, xcb_grab_key_checked(c, 1, driver.root(), modifiers, driver.keycode(keysym),
                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool granted = error == nullptr;
    free(error);
    // This releases only grabs of the test's own connection, so it leaves the program's grab alone
    // even when the attempt was refused.
    xcb_ungrab_key(c, driver.keycode(keysym), driver.root(), modifiers);
    return granted;
}

bool canGrabKeyboard(const Driver& driver) {
    xcb_connection_t* c = driver.connection();
    // Unlike a key grab, a keyboard grab reports a conflict as a status in its reply, not as an
    // error.
    auto* reply =
        xcb_grab_keyboard_reply(c,
                                xcb_grab_keyboard(c, 0, driver.root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    free(reply);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // Without the flush the release could stay in the buffer, and the test itself would go on
    // holding the keyboard.
    xcb_flush(c);
    return granted;
}

class Soak : public WaypointerDesktop {
protected:
    // One summoning of four kinds in turn: a perform, a cancel, one into the far ring and a
    // hover that performs before the release.
    void summon(int round) {
        // Every round starts from the same point, from which the moves below are measured.
        driver_.moveTo(640, 512);
        driver_.key(XK_Alt_L, true);
        driver_.key(XK_Super_L, true);
        // The program must have handled the keys before the pointer moves, or the movement would
        // come before the summoning.
        driver_.settle();
        switch (round % 4) {
            // 100 pixels to the right, onto the cell "r" of the main reticle; releasing the keys
            // performs it.
            case 0:
                driver_.moveTo(740, 512);
                break;
            // Out to the same cell and back to 2 pixels from the start, so the release finds
            // nothing chosen. The settle() between makes the program see the cell before the
            // pointer leaves it.
            case 1:
                driver_.moveTo(740, 512);
                driver_.settle();
                driver_.moveTo(642, 512);
                break;
            case 2:
                // 250 pixels down, past the main reticle to the cell "b" of the far one.
                driver_.moveTo(640, 762);
                break;
            case 3:
                driver_.moveTo(740, 512);
                driver_.settle();
                driver_.moveTo(741, 512);  // resting on the right cell's picture
                driver_.settle();
                // The wait is 120 ms for a hover time of 100 ms, so the cell is performed while
                // the keys are still down.
                std::this_thread::sleep_for(std::chrono::milliseconds(hoverMillis + 20));
                break;
        }
        driver_.settle();
        driver_.key(XK_Super_L, false);
        driver_.key(XK_Alt_L, false);
        driver_.settle();
    }

    // Once the panel has closed, its pictures' renewal (5 s after closing) has run and Qt's
    // thread pool has let its idle workers go.
    Holdings holdings() {
        std::this_thread::sleep_for(std::chrono::seconds(6));
        driver_.settle();
        const auto poolExpiry = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (holdsPooledThreads(waypointer_->pid()) &&
               std::chrono::steady_clock::now() < poolExpiry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_FALSE(holdsPooledThreads(waypointer_->pid())) << "Qt's pool kept its workers";
        Holdings now;
        now.residentKiB = residentKiB(waypointer_->pid());
        now.descriptors = descriptorCount(waypointer_->pid());
        now.xResources = xResourcesOf(driver_.connection(), waypointer_->pid());
        now.triggerGrabbed = !canGrabKey(driver_, XK_space, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1);
        now.arrowsFree = canGrabKey(driver_, XK_Right, 0);
        now.keyboardFree = canGrabKeyboard(driver_);
        return now;
    }

    // Shared by the preferences and by the wait in summon(), so that changing it keeps the two in
    // step.
    static constexpr int hoverMillis = 100;
    // As a member it is built before SetUp runs and destroyed after TearDown, so the display and
    // the session bus must be reachable from the fixture's constructor on.
    Driver driver_;
};

TEST_F(Soak, TenThousandSummoningsHoldNoMoreThanTheFirstHundred) {
    installFixtureApp("fixture-right", "FixtureRight");
    installFixtureApp("fixture-far", "FixtureFar");
    writePreferences(
        {{"lastVersion", "1"},
         {"reticleFlags", 0x180000},
         {"hoverMillis", hoverMillis},
         {"triggerShortcut", R"({"keyCode":49,"modifiers":2560})"},
         {"mainReticleSpec",
          R"({"id":0,"r":{"stringValue":"fixture-right","type":0},"l":{"stringValue":"","type":2}})"},
         {"farReticleSpec", R"({"id":1,"b":{"stringValue":"fixture-far","type":0}})"}});
    startWaypointer();

    // 25 rounds of each kind load the pictures and fill the caches before the baseline is taken.
    for (int round = 0; round < 100; ++round) {
        summon(round);
    }
    const Holdings early = holdings();
    std::cout << "after 100: " << early << "\n";
    // WAYPOINTER_SOAK_SUMMONINGS shortens the run for a quick look.
    const char* asked = std::getenv("WAYPOINTER_SOAK_SUMMONINGS");
    // The number includes the first 100, so 500 runs 400 more and 100 or less runs none. The
    // memory limit below stays the same, so a shorter run reveals only larger leaks.
    const int summonings = asked ? std::atoi(asked) : 10000;
    const auto start = std::chrono::steady_clock::now();
    // A failed ASSERT in settle() leaves only settle(), so the loop has to look for failures
    // itself; otherwise a program that hangs would cost 10 seconds at every step.
    for (int round = 100; round < summonings && !HasFailure(); ++round) {
        summon(round);
    }
    // A full run puts 9,900 summonings between the two measurements, so the 1,024 KiB allowed
    // below come to about 106 bytes each.
    const Holdings late = holdings();
    std::cout << "after " << summonings << ": " << late << " ("
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                  start)
                     .count()
              << " s)\n";

    // Descriptors and X resources have no allowance: one left behind in the whole run fails the
    // test.
    EXPECT_EQ(late.descriptors, early.descriptors);
    EXPECT_EQ(late.xResources, early.xResources);
    EXPECT_TRUE(late.triggerGrabbed && late.arrowsFree && late.keyboardFree) << late;
    // The allocator keeps some freed memory and caches fill; a leak of 110 bytes or more a
    // summoning shows.
    EXPECT_LE(late.residentKiB - early.residentKiB, 1024) << "from " << early.residentKiB;
    // Two of the four kinds aim at this cell, about 5,000 rounds in a full run, yet a single start
    // is expected.
    EXPECT_EQ(startsOf("fixture-right"), 1);
    EXPECT_EQ(startsOf("fixture-far"), 1);
}

}  // namespace
}  // namespace waypointer::e2e
