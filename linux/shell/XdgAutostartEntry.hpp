#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/LoginRegistration.hpp"

namespace waypointer::linux_platform {

// Starting at login as an XDG autostart entry named after the program's desktop-file ID.
// The entry counts only while it starts this very program and the user has not switched it
// off (Hidden, or the GNOME session's own switch), as the session would then skip it.
class XdgAutostartEntry : public LoginRegistration {
public:
    // `entry` is the file to write; `program` the absolute path it starts.
    XdgAutostartEntry(std::filesystem::path entry, std::filesystem::path program);

    // waypointer.desktop in the user's autostart folder ($XDG_CONFIG_HOME/autostart).
    static std::filesystem::path defaultEntry();

    bool isRegistered() const override;
    std::optional<std::string> registerProgram() override;
    std::optional<std::string> unregisterProgram() override;
    // Sway reads no autostart entries. A sway session that has them started (by dex, or by
    // systemd's xdg-desktop-autostart.target), or starts the program itself, says so in an
    // exec line of sway's configuration; without one, the line to add.
    std::optional<std::string> manualStartAdvice() const override;

    // The Exec value that starts the program, quoted so any path reads back as one argument.
    std::string execValue() const;

private:
    std::string contents() const;

    std::filesystem::path entry_;
    std::filesystem::path program_;
};

}  // namespace waypointer::linux_platform
