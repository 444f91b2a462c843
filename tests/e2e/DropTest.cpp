#include <gtest/gtest.h>

#include "Drops.hpp"

namespace waypointer::e2e {
namespace {

nlohmann::json folderCellSet(const std::filesystem::path& folder) {
    return {{"id", 0}, {"l", {{"stringValue", folder.string()}, {"type", 1}}}};
}

TEST_F(Drops, FilesDroppedOnAFolderCellMoveInAndClashesAskFirst) {
    // Qt offers its widgets to assistive technology only when asked to.
    extraEnvironment_["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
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

    // A screen reader finds the question, the picture and every answer by name.
    CommandResult dump;
    waitFor(
        [&] {
            dump = run("/usr/bin/python3 " WAYPOINTER_ATSPI_DRIVER
                       " dump waypointer 'Name Already in Use' 2>&1");
            return dump.status == 0 &&
                   dump.output.find("push button\tKeep Both") != std::string::npos;
        },
        20, "the replace window's controls through AT-SPI");
    for (const char* expected :
         {"image\tWarning", "label\tA file named “a.txt” already exists in “Projects”.",
          "push button\tKeep Both", "push button\tStop", "push button\tReplace"}) {
        EXPECT_NE(dump.output.find(expected), std::string::npos) << expected << "\n" << dump.output;
    }

    // One answer at a time: Keep Both (the default button) for a.txt, Replace for b.txt, whose
    // old one goes to the trash, then Escape, which stops and leaves c.txt where it was.
    xdotool("key --clearmodifiers Return");
    waitFor([&] { return std::filesystem::exists(target / "a copy.txt"); }, 10,
            "a.txt to move in beside the old one");
    EXPECT_EQ(readFile(target / "a copy.txt"), "new a");
    EXPECT_EQ(readFile(target / "a.txt"), "old a");
    xdotool("key --clearmodifiers Tab Tab space");
    const auto trashed = dataHome_ / "Trash" / "files" / "b.txt";
    waitFor([&] { return std::filesystem::exists(trashed); }, 10, "the old b.txt in the trash");
    EXPECT_EQ(readFile(trashed), "old b");
    EXPECT_EQ(readFile(target / "b.txt"), "new b");
    xdotool("key --clearmodifiers Escape");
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

    // Replace is two buttons after the default, Keep Both.
    xdotool("key --clearmodifiers Tab Tab space");
    waitFor([&] { return readFile(pictures / "IMG_0001.jpg") == "camera1"; }, 10,
            "the first picture to replace the old one");
    screenshot("drop-second-picture-asked");
    xdotool("key --clearmodifiers Tab Tab space");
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
    // Read without a drag: the drag source may look for a target again as the panel appears,
    // so the cell may already show the drag by the time a summoning in the drag is read.
    const int plain = cellBrightnessWithoutDrag(90, 0, 710, 492);
    startDragSource({document.string()});

    summonWhileDragging(90, 0);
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
    dropApplicationOnto("fixture-sketch", 0, -90);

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
