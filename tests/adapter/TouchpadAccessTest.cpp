/*
 * Checks which input devices are picked as touchpads, when access to them counts as granted, and
 * what command is offered to gain it. A ListedDevices supplies the devices, and ordinary files in
 * a temporary folder take the place of device nodes, so neither udev nor a real touchpad is
 * needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "touchpad/InputDevices.hpp"
#include "touchpad/TouchpadAccess.hpp"
#include "touchpad/TouchpadSelection.hpp"

namespace waypointer::testing {

using namespace linux_platform;

namespace {

// udev cannot be pointed at a made-up device tree, so the tests hand the selection the
// property sets udev would report.
class ListedDevices : public InputDevices {
public:
    // Public so that a test can change the list after a TouchpadAccess has been built on it; the
    // next call to inputDevices() returns the new state.
    std::vector<InputDevice> devices;
    std::vector<InputDevice> inputDevices() override { return devices; }
};

InputDevice device(const std::string& sysname, const std::string& devnode,
                   std::map<std::string, std::string> properties) {
    return {sysname, devnode, std::move(properties)};
}

TEST(TouchpadSelection, OnlyTheEventNodesOfTouchpadsAreChosen) {
    const std::vector<InputDevice> devices{
        device("event7", "/dev/input/event7", {{"ID_INPUT", "1"}, {"ID_INPUT_TOUCHPAD", "1"}}),
        // The same touchpad's legacy mouse node carries no touches.
        device("mouse1", "/dev/input/mouse1", {{"ID_INPUT_TOUCHPAD", "1"}}),
        device("event3", "/dev/input/event3", {{"ID_INPUT_MOUSE", "1"}}),
        device("event4", "/dev/input/event4", {{"ID_INPUT_TOUCHPAD", "0"}}),
        device("event12", "/dev/input/event12", {{"ID_INPUT_TOUCHPAD", "1"}}),
        // The parent device of an input node has no node of its own.
        device("input9", "", {{"ID_INPUT_TOUCHPAD", "1"}}),
        device("event2", "/dev/input/event2", {{"ID_INPUT_TOUCHSCREEN", "1"}}),
    };
    // The paths are expected in text order, not as listed or by number: "event12" sorts before
    // "event7" because 1 comes before 7. event4 is left out because its property is present but
    // "0".
    EXPECT_EQ(touchpadDevnodes(devices),
              (std::vector<std::string>{"/dev/input/event12", "/dev/input/event7"}));
    EXPECT_TRUE(touchpadDevnodes({}).empty());
}

TEST(TouchpadAccess, IsThereWithoutTouchpadOrWithOneThatCanBeRead) {
    const auto folder = std::filesystem::temp_directory_path() / "waypointer-touchpad-access";
    std::filesystem::create_directories(folder);
    const auto readable = (folder / "event5").string();
    // An empty file is enough, as only being able to read it matters. The path in "missing" is
    // never created.
    std::ofstream(readable) << "";
    const auto missing = (folder / "event6").string();

    ListedDevices devices;
    TouchpadAccess access(devices);
    // With no touchpad listed there is nothing to ask permission for, so this counts as granted.
    EXPECT_TRUE(access.isGranted());

    devices.devices = {device("event6", missing, {{"ID_INPUT_TOUCHPAD", "1"}})};
    // The same object is asked again, so it has to look at the devices anew on each call and not
    // keep its first answer.
    EXPECT_FALSE(access.isGranted());

    devices.devices.push_back(device("event5", readable, {{"ID_INPUT_TOUCHPAD", "1"}}));
    // One readable touchpad is enough, even though the missing one is still listed.
    EXPECT_TRUE(access.isGranted());
    std::filesystem::remove_all(folder);
}

// Names made of letters, digits, dots, underscores and inner hyphens stay bare. Others go in
// single quotes, and a quote inside the name is written by closing the string, adding an escaped
// quote and opening it again: o'hara becomes 'o'\''hara'.
TEST(TouchpadAccess, TheCommandNamesTheUserQuotedForTheShellWhenNeeded) {
    const struct {
        std::string user;
        std::string command;
    } cases[] = {
        {"alice", "sudo usermod -aG input alice"},
        {"j.doe_2-x", "sudo usermod -aG input j.doe_2-x"},
        {"ann lee", "sudo usermod -aG input 'ann lee'"},
        {"o'hara;rm", "sudo usermod -aG input 'o'\\''hara;rm'"},
        {"-rf", "sudo usermod -aG input '-rf'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TouchpadAccess::grantCommand(c.user), c.command) << c.user;
    }
    ListedDevices devices;
    // howToGrant() is given no user name, so only the part of the command before the name can be
    // compared.
    const GrantSteps steps = TouchpadAccess(devices).howToGrant();
    EXPECT_NE(steps.explanation.find("input group"), std::string::npos);
    EXPECT_TRUE(steps.command.starts_with("sudo usermod -aG input "));
}

}  // namespace
}  // namespace waypointer::testing
