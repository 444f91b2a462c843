#include "WaylandDesktop.hpp"

namespace waypointer::e2e {
namespace {

using WaylandDrops = WaylandDesktop;

// A file dragged from a window, with the panel summoned by the trigger during the drag (the
// compositor runs its bindings while a drag holds the pointer), and let go over a folder cell
// moves into the folder; the source is told copy, so it removes nothing itself.
TEST_F(WaylandDrops, AFileDroppedOnAFolderCellMovesIn) {
    const auto source = root_ / "Downloads";
    const auto target = root_ / "Projects";
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(target);
    writeFile(source / "report.txt", "report");
    writePreferences(
        {{"mainReticleSpec",
          nlohmann::json{{"id", 0}, {"l", {{"stringValue", target.string()}, {"type", 1}}}}.dump()},
         {"reticleDisplayMinDist", 0}});
    startWaypointer();
    const auto record = root_ / "drag-source.record";
    ChildProcess dragSource({WAYPOINTER_FIXTURE_DRAG_SOURCE, "--record", record.string(),
                             (source / "report.txt").string()},
                            environment(), root_ / "drag-source.stderr");
    // Its window shows some time after the program says ready; a press before the pointer is
    // over it would fall on the bare desktop. Sway gives the window the whole output, KWin
    // puts it in the middle; the pointer enters it as it moves.
    waitFor([&] { return hasFocus(record); }, 20, "the drag source to show");
    pointerTo(600, 400);
    sync();
    waitFor([&] { return countLines(record, "entered") > 0; }, 10, "the pointer over the source");
    input("btn 272 1");
    pointerBy(10, 0);
    sync();
    pressTrigger();
    pointerBy(1, 0);
    sync();
    settle();
    if (onSway()) {
        screenshot("wayland-drag-summoned");
    }
    // The drag reaches the summoning's overlays at its next motion, and a dragging hand keeps
    // moving; the left cell then lies 90 points to the left of where the panel opened.
    int nudge = 1;
    waitFor(
        [&] {
            pointerBy(nudge, 0);
            nudge = -nudge;
            sync();
            pointerBy(-90, 0);
            sync();
            const bool answered = countLines(record, "action copy") > 0;
            if (!answered) {
                pointerBy(90, 0);
            }
            return answered;
        },
        10, "the folder cell to answer the drag with copy");
    input("btn 272 0");
    sync();
    waitFor([&] { return countLines(record, "finished") == 1; }, 10, "the drag to end");
    EXPECT_EQ(countLines(record, "finished copy"), 1);
    releaseTrigger();

    waitFor([&] { return std::filesystem::exists(target / "report.txt"); }, 10,
            "the file to move in");
    EXPECT_EQ(readFile(target / "report.txt"), "report");
    EXPECT_FALSE(std::filesystem::exists(source / "report.txt"));
}

}  // namespace
}  // namespace waypointer::e2e
