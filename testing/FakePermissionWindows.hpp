/*
 * Hands out windows that draw nothing and write what happens to them into a Record. The factory's
 * list and the window share that record, so a test can still read it after the program has
 * destroyed the window. The program's own closing only clears `open`, while closeByHand() also
 * tells the program.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/PermissionWindow.hpp"

namespace waypointer::testing {

// The permission windows made so far, open or not, for the test to look at and to close by
// hand.
class FakePermissionWindows : public PermissionWindows {
public:
    struct Record {
        PermissionRequest request;
        GrantSteps steps;
        std::function<void()> closedByUser;
        int shows = 0;
        bool open = false;
        // False once the window object is destroyed, which a closed window need not be.
        bool alive = true;
    };

    std::unique_ptr<PermissionWindow> makePermissionWindow(
        const PermissionRequest& request, const GrantSteps& steps,
        std::function<void()> closedByUser) override {
        made.push_back(std::make_shared<Record>(Record{request, steps, std::move(closedByUser)}));
        return std::make_unique<Window>(made.back());
    }

    // Closes the window as its close button does.
    void closeByHand(Record& window) {
        // Cleared before the callback, so the program already finds the window closed. The
        // callback may destroy the window, as the record stays in `made`.
        window.open = false;
        window.closedByUser();
    }

    std::size_t openCount() const {
        std::size_t open = 0;
        for (const auto& window : made) {
            // Counts windows on show, not records: one shown twice and never closed counts once.
            open += window->open ? 1 : 0;
        }
        return open;
    }

    std::vector<std::shared_ptr<Record>> made;

private:
    class Window : public PermissionWindow {
    public:
        explicit Window(std::shared_ptr<Record> record) : record_(std::move(record)) {}
        ~Window() override {
            record_->open = false;
            record_->alive = false;
        }
        void showWindow() override {
            ++record_->shows;
            record_->open = true;
        }
        void closeWindow() override { record_->open = false; }

    private:
        std::shared_ptr<Record> record_;
    };
};

}  // namespace waypointer::testing
