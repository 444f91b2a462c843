#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "DesktopSession.hpp"
#include "WaylandInjector.hpp"
#include "reticle/ReticleLayout.hpp"
#include "testing/FakeLog.hpp"
#include "wayland/LayerShellOverlay.hpp"
#include "wayland/LayerShellReticleWindow.hpp"
#include "wayland/WaylandDisplay.hpp"
#include "wayland/WaylandEventMonitorService.hpp"
#include "wayland/WaylandPointerLocator.hpp"

using namespace waypointer;
using namespace waypointer::linux_platform;
using waypointer::testing_support::waitUntil;
using waypointer::testing_support::WaylandInjector;

namespace {

// An output as sway reports it: its rectangle in the layout's logical pixels (y down).
struct SwayOutput {
    QString name;
    QRect rect;
    double scale = 1;
};

QByteArray swaymsg(const QStringList& arguments) {
    QProcess process;
    process.start("swaymsg", arguments);
    process.waitForFinished();
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

std::vector<SwayOutput> swayOutputs() {
    std::vector<SwayOutput> outputs;
    for (const QJsonValue value : QJsonDocument::fromJson(swaymsg({"-t", "get_outputs"})).array()) {
        const QJsonObject output = value.toObject();
        const QJsonObject rect = output["rect"].toObject();
        outputs.push_back({output["name"].toString(),
                           QRect(rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(),
                                 rect["height"].toInt()),
                           output["scale"].toDouble()});
    }
    return outputs;
}

// The program's global coordinates, worked out from sway's own account of the layout:
// origin at the bottom left of all outputs, y up.
QRect layoutBounds(const std::vector<SwayOutput>& outputs) {
    QRect bounds;
    for (const SwayOutput& output : outputs) {
        bounds |= output.rect;
    }
    return bounds;
}

Point globalPoint(const std::vector<SwayOutput>& outputs, const QPoint& layoutPoint) {
    const QRect desktop = layoutBounds(outputs);
    return {double(layoutPoint.x() - desktop.left()),
            double(desktop.top() + desktop.height() - layoutPoint.y())};
}

Rect globalFrame(const std::vector<SwayOutput>& outputs, const QRect& rect) {
    return {globalPoint(outputs, rect.bottomLeft() + QPoint(0, 1)),
            {double(rect.width()), double(rect.height())}};
}

// A picture that fills its rectangle with one colour.
Image solidSquare(QRgb rgb) {
    const Color color{qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0, 1};
    return {{70, 70}, [color](Canvas& canvas, const Rect& rect) {
                canvas.fillRoundedRect(rect, 0, 0, color);
            }};
}

// The output's pixels as grim takes them, at the output's scale.
QImage screenshot(const QString& output, const QString& name) {
    const QString path = QString(WAYPOINTER_SCREENSHOT_DIR) + "/" + name + ".png";
    QDir().mkpath(WAYPOINTER_SCREENSHOT_DIR);
    if (QProcess::execute("grim", {"-o", output, path}) != 0) {
        return {};
    }
    return QImage(path);
}

bool showsWindow(const QJsonObject& node, const QString& name) {
    if (node["name"].toString() == name && node["visible"].toBool()) {
        return true;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node[children].toArray()) {
            if (showsWindow(child.toObject(), name)) {
                return true;
            }
        }
    }
    return false;
}

// Whether sway shows a window of that title.
bool swayShows(const QString& name) {
    return showsWindow(QJsonDocument::fromJson(swaymsg({"-t", "get_tree"})).object(), name);
}

// The lines the drag source fixture has recorded.
QStringList recorded(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Takes every drag as a copy and records what reaches it.
class RecordingDropTarget : public ReticleDropTarget {
public:
    DragOperation dragEntered(Directional d, const DragPasteboard& pasteboard) override {
        entered.emplace_back(d, pasteboard.files);
        return DragOperation::copy;
    }
    void dragExited(Directional) override {}
    bool prepareForDrop(Directional) override { return true; }
    DragOperation performDrop(Directional d, const DragPasteboard& pasteboard) override {
        dropped.emplace_back(d, pasteboard.files);
        return DragOperation::move;
    }

    std::vector<std::pair<Directional, std::vector<std::string>>> entered;
    std::vector<std::pair<Directional, std::vector<std::string>>> dropped;
};

// The global events the overlays report while summoned: modifier changes and pointer motion.
struct RecordedEvents {
    explicit RecordedEvents(WaylandEventMonitorService& monitors)
        : monitor(monitors.addGlobalMonitor(
              eventMaskFor(EventType::flagsChanged) | eventMaskFor(EventType::mouseMoved),
              [this](const OptionalEvent& event) { events.push_back(*event); })) {}

    std::vector<std::uint64_t> flagsChanges() const {
        std::vector<std::uint64_t> changes;
        for (const Event& event : events) {
            if (event.type == EventType::flagsChanged) {
                changes.push_back(event.modifierFlags);
            }
        }
        return changes;
    }

    std::vector<Event> events;
    Subscription monitor;
};

class WaylandPanel : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = std::make_unique<WaylandDisplay>(log_);
        ASSERT_EQ(display_->unsupportedReason(), std::nullopt);
        overlay_ = std::make_unique<LayerShellOverlay>(*display_);
        locator_ = std::make_unique<WaylandPointerLocator>(*overlay_);
    }

    // The virtual pointer's absolute moves span the layout there is when it starts.
    void startInjector(const std::vector<SwayOutput>& outputs) {
        injector_ = std::make_unique<WaylandInjector>(layoutBounds(outputs).size());
        ASSERT_TRUE(injector_->isReady());
    }

    // A second output right of the first, at twice the scale; the outputs as sway has them.
    std::vector<SwayOutput> addSecondOutput() {
        swaymsg({"create_output"});
        auto outputs = swayOutputs();
        EXPECT_EQ(outputs.size(), 2u);
        if (outputs.size() != 2) {
            return {};
        }
        swaymsg({"output", outputs[1].name, "pos", QString::number(outputs[0].rect.right() + 1),
                 "0", "scale", "2"});
        outputs = swayOutputs();
        // Our connection hears of the output and its place on its own.
        EXPECT_TRUE(waitUntil([&] {
            return display_->outputs().size() == 2 &&
                   locator_->screenFrame(globalFrame(outputs, outputs[1].rect).center()) ==
                       globalFrame(outputs, outputs[1].rect);
        }));
        return outputs;
    }

    // Follows the pointer until the overlays report it.
    Subscription followPointer() {
        bool located = false;
        Subscription following = locator_->followPointer([&] { located = true; });
        EXPECT_TRUE(waitUntil([&] { return located; }));
        return following;
    }

    waypointer::testing::FakeLog log_;
    std::unique_ptr<WaylandInjector> injector_;
    std::unique_ptr<WaylandDisplay> display_;
    std::unique_ptr<LayerShellOverlay> overlay_;
    std::unique_ptr<WaylandPointerLocator> locator_;
};

// The overlays learn the place from the enter that comes as they map: the pointer has not
// moved since it was put there.
TEST_F(WaylandPanel, FollowingThePointerReportsItsPlaceOnEitherOutput) {
    const auto outputs = addSecondOutput();
    ASSERT_EQ(outputs.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(startInjector(outputs));
    for (const SwayOutput& output : outputs) {
        const QPoint place = output.rect.topLeft() + QPoint(130, 170);
        ASSERT_TRUE(injector_->moveTo(place.x(), place.y()));

        const Subscription following = followPointer();

        const Point expected = globalPoint(outputs, place);
        EXPECT_EQ(locator_->mouseLocation(), expected)
            << output.name.toStdString() << ": " << locator_->mouseLocation().x << ", "
            << locator_->mouseLocation().y;
        EXPECT_EQ(locator_->screenFrame(expected), globalFrame(outputs, output.rect));
        EXPECT_TRUE(overlay_->isMapped());
    }
    EXPECT_FALSE(overlay_->isMapped()) << "the overlays go with the last follower";
}

TEST_F(WaylandPanel, ThePanelOpensOnThePointersOutputAndTakesClicks) {
    const auto outputs = addSecondOutput();
    ASSERT_EQ(outputs.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(startInjector(outputs));
    const SwayOutput& second = outputs[1];
    const QPoint place = second.rect.topLeft() + QPoint(300, 200);
    ASSERT_TRUE(injector_->moveTo(place.x(), place.y()));
    const Subscription following = followPointer();
    const Point pointer = locator_->mouseLocation();

    LayerShellReticleWindow window(*display_, *overlay_);
    std::vector<Directional> clicks;
    window.setClickHandler([&](Directional d) { clicks.push_back(d); });
    window.setBackgroundVisible(true);
    window.setCellImage(Directional::c, solidSquare(qRgb(0, 255, 0)));
    window.setCellImage(Directional::t, solidSquare(qRgb(255, 0, 0)));
    const Size size = window.frameSize();
    window.setFrameOrigin(ReticleLayout::centredOrigin(pointer, size));
    window.orderFront();

    // The picture of the middle cell is centred on the pointer, that of the top cell above it.
    // Samples lie up and left of the pointer, away from the cursor sway draws.
    const auto pixelAt = [&](const QImage& image, const QPoint& local) {
        return image.pixel(local * second.scale) | 0xff000000;
    };
    const QPoint sample = place - second.rect.topLeft() - QPoint(20, 20);
    const int cellStep = int(ReticleLayout::cellSize + ReticleLayout::spacing);
    QImage image;
    EXPECT_TRUE(waitUntil([&] {
        image = screenshot(second.name, "wayland-panel-on-second-output");
        return !image.isNull() && pixelAt(image, sample) == qRgb(0, 255, 0) &&
               pixelAt(image, sample - QPoint(0, cellStep)) == qRgb(255, 0, 0);
    })) << "seen "
        << std::hex << (image.isNull() ? 0 : pixelAt(image, sample));
    EXPECT_EQ(image.size(), second.rect.size() * second.scale) << "painted at the output's scale";
    const QImage first = screenshot(outputs[0].name, "wayland-panel-not-on-first-output");
    EXPECT_NE(first.pixel(sample) | 0xff000000, qRgb(0, 255, 0));

    const QPoint top = place - QPoint(0, cellStep);
    ASSERT_TRUE(injector_->moveTo(top.x(), top.y()));
    ASSERT_TRUE(injector_->button(BTN_LEFT, true));
    ASSERT_TRUE(injector_->button(BTN_LEFT, false));
    EXPECT_TRUE(waitUntil([&] { return !clicks.empty(); }));
    EXPECT_EQ(clicks, std::vector<Directional>{Directional::t});

    window.orderOut();
    EXPECT_TRUE(overlay_->isMapped()) << "still followed";
}

// Sway reports the trigger through its binding; the overlay's keyboard then sees the
// modifiers go, whatever it did with the keys.
TEST_F(WaylandPanel, ModifierReleasesArriveAsFlagsChanged) {
    ASSERT_NO_FATAL_FAILURE(startInjector(swayOutputs()));
    WaylandEventMonitorService monitors(*overlay_);
    const RecordedEvents recorded(monitors);
    const std::vector<Event>& events = recorded.events;
    ASSERT_TRUE(injector_->moveTo(400, 300));
    ASSERT_TRUE(injector_->key(KEY_LEFTALT, true));
    ASSERT_TRUE(injector_->key(KEY_LEFTMETA, true));
    const std::uint64_t both = ModifierFlag::option | ModifierFlag::command;
    monitors.deliverGlobal(Event{EventType::flagsChanged, both, 0});
    const Subscription following = followPointer();

    ASSERT_TRUE(injector_->moveTo(420, 300));
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 3; })) << "the enter, then the move";
    ASSERT_TRUE(injector_->key(KEY_LEFTMETA, false));
    ASSERT_TRUE(injector_->key(KEY_LEFTALT, false));

    ASSERT_TRUE(waitUntil([&] { return recorded.flagsChanges().size() >= 3; }));
    for (const Event& event : events) {
        if (event.type != EventType::flagsChanged) {
            EXPECT_EQ(event.modifierFlags, both) << "the pointer moved with both held";
        }
    }
    EXPECT_EQ(recorded.flagsChanges(), (std::vector<std::uint64_t>{both, ModifierFlag::option, 0}));
}

// A summoning that begins while the last panel fades out maps the overlays anew; the keys
// the compositor reported as it began still hold when the pointer enters them (it enters
// before the keyboard does).
TEST_F(WaylandPanel, ASummoningDuringTheLastPanelsFadeKeepsTheKeysReportedAsItBegan) {
    ASSERT_NO_FATAL_FAILURE(startInjector(swayOutputs()));
    WaylandEventMonitorService monitors(*overlay_);
    const RecordedEvents recorded(monitors);
    ASSERT_TRUE(injector_->moveTo(400, 300));
    Subscription fading;
    {
        const Subscription following = followPointer();
        fading = overlay_->holdOnScreen();
    }
    const std::uint64_t both = ModifierFlag::option | ModifierFlag::command;
    monitors.deliverGlobal(Event{EventType::flagsChanged, both, 0});
    const std::size_t before = recorded.events.size();
    const Subscription following = followPointer();

    ASSERT_GT(recorded.events.size(), before) << "the pointer's enter";
    EXPECT_EQ(recorded.events[before].type, EventType::mouseMoved);
    EXPECT_EQ(recorded.events[before].modifierFlags, both);
}

// The keys held as the overlay takes the keyboard (those of a shortcut that summoned it) are
// where the summoning starts from, not a change: only letting one go is.
TEST_F(WaylandPanel, KeysHeldAsTheOverlayTakesTheKeyboardAreNoChange) {
    ASSERT_NO_FATAL_FAILURE(startInjector(swayOutputs()));
    WaylandEventMonitorService monitors(*overlay_);
    const RecordedEvents recorded(monitors);
    const std::vector<Event>& events = recorded.events;
    ASSERT_TRUE(injector_->moveTo(400, 300));
    ASSERT_TRUE(injector_->key(KEY_LEFTCTRL, true));
    ASSERT_TRUE(injector_->key(KEY_LEFTALT, true));
    const Subscription following = followPointer();

    ASSERT_TRUE(injector_->moveTo(420, 300));
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; })) << "the enter, then the move";
    ASSERT_TRUE(injector_->key(KEY_LEFTALT, false));
    ASSERT_TRUE(waitUntil([&] { return events.back().type == EventType::flagsChanged; }));

    EXPECT_EQ(recorded.flagsChanges(), std::vector<std::uint64_t>{ModifierFlag::control});
    // The pointer's enter comes before the keyboard's; the move after both knows the keys.
    EXPECT_EQ(events[events.size() - 2].modifierFlags,
              ModifierFlag::control | ModifierFlag::option);
    ASSERT_TRUE(injector_->key(KEY_LEFTCTRL, false));
}

// A file dragged from an application onto a cell: the overlay maps in the middle of the drag
// and takes it over, as it does when the trigger is pressed while dragging.
TEST_F(WaylandPanel, AFileDraggedOntoACellIsDroppedThereAsACopy) {
    ASSERT_NO_FATAL_FAILURE(startInjector(swayOutputs()));
    QTemporaryDir folder;
    const QString item = folder.filePath("report.txt");
    const QString record = folder.filePath("drag-record");
    QProcess source;
    source.start(WAYPOINTER_FIXTURE_DRAG_SOURCE, {"--record", record, item});
    ASSERT_TRUE(waitUntil([&] { return recorded(record).contains("ready"); }));
    // Sway gives the one window the whole output; the press lies within the window's first
    // size as well, which it may still have.
    ASSERT_TRUE(waitUntil([&] { return swayShows("Drag Source"); }));
    const QPoint place(150, 150);
    ASSERT_TRUE(injector_->moveTo(place.x(), place.y()));
    // The panel is made at start, as the program does: it sees the drag come in.
    LayerShellReticleWindow window(*display_, *overlay_);
    RecordingDropTarget target;
    window.setDropTarget(&target);
    ASSERT_TRUE(injector_->button(BTN_LEFT, true));

    // The drag may begin after the overlays map; it reaches them at its next motion, and a
    // dragging hand keeps moving.
    bool located = false;
    const Subscription following = locator_->followPointer([&] { located = true; });
    int nudge = 0;
    ASSERT_TRUE(waitUntil(
        [&] { return located || !injector_->moveTo(place.x() + (++nudge % 2), place.y()); }));
    window.setFrameOrigin(
        ReticleLayout::centredOrigin(locator_->mouseLocation(), window.frameSize()));
    window.orderFront();
    const int cellStep = int(ReticleLayout::cellSize + ReticleLayout::spacing);
    ASSERT_TRUE(injector_->moveTo(place.x(), place.y() - cellStep));
    ASSERT_TRUE(waitUntil([&] { return recorded(record).contains("action copy"); }))
        << recorded(record).join(", ").toStdString();
    ASSERT_TRUE(injector_->button(BTN_LEFT, false));

    ASSERT_TRUE(waitUntil([&] { return recorded(record).filter("finished").size() == 1; }));
    const std::vector<std::string> files{item.toStdString()};
    EXPECT_EQ(target.entered, (decltype(target.entered){{Directional::t, files}}));
    EXPECT_EQ(target.dropped, (decltype(target.dropped){{Directional::t, files}}));
    EXPECT_TRUE(recorded(record).contains("finished copy"))
        << "a source told move would remove the items; got "
        << recorded(record).join(", ").toStdString();
    source.terminate();
    source.waitForFinished();
}

}  // namespace
