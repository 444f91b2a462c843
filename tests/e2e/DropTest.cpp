#include <gtest/gtest.h>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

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

    // Lets go of the button over the cell, then of the keys.
    void drop(const std::string& expectedEnd) {
        xdotool("mouseup 1");
        waitFor([&] { return countLines(dragRecord_, "finished") == 1; }, 10, "the drag to end");
        EXPECT_EQ(countLines(dragRecord_, "finished " + expectedEnd), 1);
        releaseModifiers();
        waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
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
        return !run("xdotool search --onlyvisible --name '^Waypointer$' 2>/dev/null")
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

nlohmann::json folderCellSet(const std::filesystem::path& folder) {
    return {{"id", 0}, {"l", {{"stringValue", folder.string()}, {"type", 1}}}};
}

TEST_F(Drops, FilesDroppedOnAFolderCellMoveInAndClashesAskFirst) {
    const auto source = root_ / "Downloads";
    const auto target = root_ / "Projects";
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(target);
    std::vector<std::string> dragged;
    for (const std::string name : {"free", "a", "b", "c"}) {
        writeFile(source / (name + ".txt"), "new " + name);
        dragged.push_back((source / (name + ".txt")).string());
        if (name != "free") {
            writeFile(target / (name + ".txt"), "old " + name);
        }
    }
    writePreferences({{"mainReticleSpec", folderCellSet(target).dump()}});
    startWaypointer();
    startDragSource(dragged);

    // The source acts on the cell's answer when the button is let go, before anything has
    // moved, and three files will wait for an answer: it hears "copy", so that it removes
    // nothing itself.
    dragOntoCell(-90, 0, "copy");
    drop("copy");

    waitFor([&] { return std::filesystem::exists(target / "free.txt"); }, 10,
            "the free file to move in");
    EXPECT_FALSE(std::filesystem::exists(source / "free.txt"));
    waitFor([&] { return replaceWindowVisible(); }, 10, "the replace window to ask");
    screenshot("drop-replace-window");
    EXPECT_EQ(readFile(target / "a.txt"), "old a") << "nothing is replaced before the answer";

    // One answer at a time: Replace (the default button) for a.txt, Keep Both for b.txt, then
    // Stop, which leaves c.txt where it was.
    xdotool("key --clearmodifiers Return");
    waitFor([&] { return readFile(target / "a.txt") == "new a"; }, 10, "a.txt to be replaced");
    xdotool("key --clearmodifiers shift+Tab shift+Tab space");
    waitFor([&] { return std::filesystem::exists(target / "b copy.txt"); }, 10,
            "b.txt to move in beside the old one");
    EXPECT_EQ(readFile(target / "b copy.txt"), "new b");
    EXPECT_EQ(readFile(target / "b.txt"), "old b");
    xdotool("key --clearmodifiers Tab space");
    waitFor([&] { return !replaceWindowVisible(); }, 10, "the replace window to close");
    dropANewFileInto(target);

    EXPECT_EQ(readFile(source / "c.txt"), "new c");
    EXPECT_EQ(readFile(target / "c.txt"), "old c");
    EXPECT_FALSE(std::filesystem::exists(source / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(source / "b.txt"));
}

// Two cameras number their pictures alike. Replacing for each of them keeps both: the second
// picture never takes the place of the first, which the user has just moved in.
TEST_F(Drops, PicturesOfOneDropWithTheSameNameNeverReplaceEachOther) {
    const auto pictures = root_ / "Pictures";
    std::filesystem::create_directories(pictures);
    std::vector<std::string> dragged;
    for (const std::string camera : {"camera1", "camera2"}) {
        std::filesystem::create_directories(root_ / camera);
        writeFile(root_ / camera / "IMG_0001.jpg", camera);
        dragged.push_back((root_ / camera / "IMG_0001.jpg").string());
    }
    writeFile(pictures / "IMG_0001.jpg", "old");
    writePreferences({{"mainReticleSpec", folderCellSet(pictures).dump()}});
    startWaypointer();
    startDragSource(dragged);

    dragOntoCell(-90, 0, "copy");
    drop("copy");
    waitFor([&] { return replaceWindowVisible(); }, 10, "the replace window to ask");

    xdotool("key --clearmodifiers Return");
    waitFor([&] { return readFile(pictures / "IMG_0001.jpg") == "camera1"; }, 10,
            "the first picture to replace the old one");
    screenshot("drop-second-picture-asked");
    xdotool("key --clearmodifiers Return");
    waitFor([&] { return std::filesystem::exists(pictures / "IMG_0001 copy.jpg"); }, 10,
            "the second picture to move in beside the first");
    waitFor([&] { return !replaceWindowVisible(); }, 10, "the replace window to close");

    EXPECT_EQ(readFile(pictures / "IMG_0001.jpg"), "camera1");
    EXPECT_EQ(readFile(pictures / "IMG_0001 copy.jpg"), "camera2");
    EXPECT_FALSE(std::filesystem::exists(root_ / "camera1" / "IMG_0001.jpg"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "camera2" / "IMG_0001.jpg"));
}

// The source removes what it hears was moved, and it acts on the cell's answer when the
// button is let go. A web link dropped on a folder is not moved: the source never hears
// "move", neither while the drag is over the cell nor at the drop.
TEST_F(Drops, AWebLinkDroppedOnAFolderIsNeverReportedMoved) {
    const auto folder = root_ / "Projects";
    std::filesystem::create_directories(folder);
    writePreferences({{"mainReticleSpec", folderCellSet(folder).dump()}});
    startWaypointer();
    startDragSource({"https://example.org/page"});

    dragOntoCell(-90, 0, "copy");
    drop("copy");
    EXPECT_EQ(countLines(dragRecord_, "action move"), 0);

    dropANewFileInto(folder);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "only the new file is in the folder";
}

TEST_F(Drops, FilesDroppedOnAnApplicationCellOpenWithIt) {
    installFixtureApp("fixture-viewer", "FixtureViewer");
    const auto document = root_ / "Notes about drops.txt";
    writeFile(document, "notes");
    writePreferences(
        {{"mainReticleSpec",
          nlohmann::json{{"id", 0}, {"r", {{"stringValue", "fixture-viewer"}, {"type", 0}}}}
              .dump()}});
    startWaypointer();
    startDragSource({document.string()});

    summonWhileDragging(90, 0);
    const int plain = steadyCellBrightness("drag-before-entering", 710, 492);
    waitForAnswer("link");
    waitFor(
        [&] {
            return meanBrightness(screenshot("drag-over-cell"), 710, 492, 40, 40) < plain * 3 / 4;
        },
        10, "the cell's picture to darken while the drag is over it");
    drop("link");

    waitFor([&] { return startsOf("fixture-viewer") == 1; }, 10, "the viewer to start");
    EXPECT_NE(readFile(root_ / "fixture-viewer.starts").find(" " + document.string() + "\n"),
              std::string::npos)
        << "the viewer is given the dropped file";
    EXPECT_EQ(readFile(document), "notes");
}

TEST_F(Drops, ADroppedApplicationTakesTheCellOver) {
    installFixtureApp("fixture-sketch", "FixtureSketch", "accessories-text-editor");
    writePreferences({{"mainReticleSpec", folderCellSet(root_).dump()}});
    startWaypointer();
    startDragSource({(dataHome_ / "applications" / "fixture-sketch.desktop").string()});

    dragOntoCell(0, -90, "copy");
    drop("copy");

    waitFor(
        [&] {
            const auto preferences =
                nlohmann::json::parse(readFile(preferencesFile_), nullptr, false);
            return preferences.is_object() && preferences.contains("mainReticleSpec") &&
                   nlohmann::json::parse(preferences["mainReticleSpec"].get<std::string>())["t"] ==
                       nlohmann::json{{"stringValue", "fixture-sketch"}, {"type", 0}};
        },
        10, "the preferences to hold the new cell");

    summonMoveAndRelease(0, -90);
    waitFor([&] { return startsOf("fixture-sketch") == 1; }, 10, "the new cell to start its app");
}

}  // namespace
}  // namespace waypointer::e2e
