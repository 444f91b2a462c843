#pragma once

#include <gtest/gtest.h>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {

// Files dragged from another application onto a summoned reticle.
class Drops : public WaypointerDesktop {
protected:
    // Starts a drag source that offers the items (paths or URLs) and waits for its window. It
    // takes the place of the one before, and records in a file of its own.
    void startDragSource(const std::vector<std::string>& items) {
        const std::string name = "drag-source-" + std::to_string(++dragSources_);
        dragRecord_ = root_ / (name + ".record");
        std::vector<std::string> argv{WAYPOINTER_FIXTURE_DRAG_SOURCE, "--record",
                                      dragRecord_.string()};
        argv.insert(argv.end(), items.begin(), items.end());
        dragSource_.reset();
        dragSource_ = std::make_unique<ChildProcess>(argv, std::map<std::string, std::string>{},
                                                     root_ / (name + ".stderr"));
        waitFor([&] { return countLines(dragRecord_, "ready") == 1; }, 20,
                "the drag source to show");
    }

    // Starts dragging from the source, summons the reticle at the screen centre and moves onto
    // the cell at (dx, dy); returns once the cell has answered the drag with `action`.
    void dragOntoCell(int dx, int dy, const std::string& action) {
        summonWhileDragging(dx, dy);
        waitForAnswer(action);
    }

    // The panel appears under the moving pointer, after the drag source last looked for a
    // target: the cell has not seen the drag yet.
    void summonWhileDragging(int dx, int dy) {
        xdotool("search --sync --onlyvisible --name '^Drag Source$' mousemove --window %1 100 100");
        xdotool("mousedown 1");
        xdotool("mousemove 640 512");
        xdotool("keydown alt+super");
        settle();
        xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
        waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    }

    // Nudges the pointer until the drag source has looked again and the cell has answered.
    void waitForAnswer(const std::string& action) {
        int nudge = 1;
        waitFor(
            [&] {
                xdotool("mousemove_relative -- " + std::to_string(nudge) + " 0");
                nudge = -nudge;
                return countLines(dragRecord_, "action " + action) > 0;
            },
            10, "the cell to answer the drag with " + action);
    }

    // Drags the installed application's desktop entry onto the cell at (dx, dy) and drops it.
    void dropApplicationOnto(const std::string& id, int dx, int dy) {
        startDragSource({(dataHome_ / "applications" / (id + ".desktop")).string()});
        dragOntoCell(dx, dy, "copy");
        drop("copy");
    }

    // Lets go of the button over the cell, then of the keys.
    void drop(const std::string& expectedEnd) {
        xdotool("mouseup 1");
        waitFor([&] { return countLines(dragRecord_, "finished") == 1; }, 10, "the drag to end");
        EXPECT_EQ(countLines(dragRecord_, "finished " + expectedEnd), 1);
        releaseModifiers();
        waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
    }

    // The cell at (dx, dy) as it shows with the pointer over it and no drag, read at (x, y);
    // the summoning is then closed by a request, performing nothing.
    int cellBrightnessWithoutDrag(int dx, int dy, int x, int y) {
        xdotool("mousemove 640 512");
        xdotool("keydown alt+super");
        settle();
        xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
        waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
        const int brightness = steadyCellBrightness("cell-without-drag", x, y);
        EXPECT_EQ(runWaypointer({"waypointer://close?executing=false"}), 0);
        waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
        xdotool("keyup alt+super");
        return brightness;
    }

    // The mean brightness of the 40-pixel square at (x, y) once the panel has faded in.
    int steadyCellBrightness(const std::string& screenshotName, int x, int y) const {
        int previous = -1;
        int current = -2;
        waitFor(
            [&] {
                previous = current;
                current = meanBrightness(screenshot(screenshotName), x, y, 40, 40);
                return current > 0 && current == previous;
            },
            10, "the panel to finish fading in");
        return current;
    }

    bool replaceWindowVisible() const {
        return !run("xdotool search --onlyvisible --name '^Name Already in Use$' 2>/dev/null")
                    .output.empty();
    }

    // Drops a new file on the folder in the left cell and waits until it is there. The program
    // moves items one after the other, in the order they came, so whatever an earlier drop set
    // going has been done by then.
    void dropANewFileInto(const std::filesystem::path& folder) {
        const auto newFile = root_ / "new-file.txt";
        writeFile(newFile, "new");
        startDragSource({newFile.string()});
        dragOntoCell(-90, 0, "copy");
        drop("copy");
        waitFor([&] { return std::filesystem::exists(folder / newFile.filename()); }, 10,
                "the new file to move in");
    }

    std::filesystem::path dragRecord_;
    int dragSources_ = 0;
    std::unique_ptr<ChildProcess> dragSource_;
};

}  // namespace waypointer::e2e
