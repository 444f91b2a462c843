/*
 * Writes, checks and removes the desktop file that starts the program at login, and notices when a
 * sway session would ignore it. The program path passes through two layers of quoting, execValue
 * for the command line and then escapedValue for the key file; reading undoes only the outer one,
 * so isRegistered compares with execValue. The file itself is the only record of being registered.
 * The methods that change it return nothing on success and a message on failure.
 */
#include "shell/XdgAutostartEntry.hpp"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "foundation/AtomicFile.hpp"
#include "foundation/UserFolders.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr const char* group = "Desktop Entry";

// A key file's string value: backslashes and control characters escaped.
std::string escapedValue(const std::string& value) {
    std::string escaped;
    for (const char c : value) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string failureAt(const std::filesystem::path& path, const std::system_error& error) {
    return path.string() + ": " + error.code().message();
}

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

bool sessionIsSway() {
    // The variable is a colon-separated list: "Sway:wlroots" matches on its first part, since case
    // is ignored. Unset, it reads as an empty list and gives false.
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    std::istringstream list(desktops ? desktops : "");
    for (std::string desktop; std::getline(list, desktop, ':');) {
        std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (desktop == "sway") {
            return true;
        }
    }
    return false;
}

// Where sway reads its configuration, with the folders its stock configuration includes.
std::vector<std::filesystem::path> swayConfigurationFiles() {
    const std::filesystem::path user = userFolder("XDG_CONFIG_HOME", ".config") / "sway";
    std::vector<std::filesystem::path> files = {
        user / "config", userFolder("HOME", "") / ".sway" / "config", "/etc/sway/config"};
    for (const std::filesystem::path& folder :
         {user / "config.d", std::filesystem::path("/etc/sway/config.d")}) {
        // With an error code, a folder that is missing or unreadable just adds no files instead of
        // throwing.
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            files.push_back(entry->path());
        }
    }
    return files;
}

// An exec line that starts the program, or what starts the autostart entries.
bool startsAtLogin(const std::filesystem::path& file) {
    // A file that cannot be opened yields no lines and so answers false, which lets the caller
    // pass paths that may not exist.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command;
        // Extraction skips leading blanks, so indented lines count, while the first word of "#
        // exec waypointer" is "#" and the line is passed over.
        words >> command;
        if (command != "exec" && command != "exec_always") {
            continue;
        }
        for (const char* starter : {"waypointer", "dex", "xdg-desktop-autostart"}) {
            // Searches the whole line, so a full path such as /usr/bin/waypointer is found as
            // well.
            if (line.find(starter) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

XdgAutostartEntry::XdgAutostartEntry(std::filesystem::path entry, std::filesystem::path program)
    : entry_(std::move(entry)), program_(std::move(program)) {}

std::filesystem::path XdgAutostartEntry::defaultEntry() {
    return userFolder("XDG_CONFIG_HOME", ".config") / "autostart" / "waypointer.desktop";
}

// Quoted in double quotes, with the four characters special inside them escaped; a percent
// sign would be a field code.
std::string XdgAutostartEntry::execValue() const {
    // The path /opt/$a/100% becomes "/opt/\$a/100%%", quotes included. contents() then doubles the
    // backslash for the key file.
    std::string quoted = "\"";
    for (const char c : program_.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
        if (c == '%') {
            quoted += '%';
        }
    }
    return quoted + "\"";
}

std::string XdgAutostartEntry::contents() const {
    // The header line must stay the same as `group`, under which isRegistered looks its keys up.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Waypointer\n"
           "Comment=Summon a panel of apps, files and folders under the pointer\n"
           "Exec=" +
           escapedValue(execValue()) +
           "\n"
           "Icon=waypointer\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool XdgAutostartEntry::isRegistered() const {
    const std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
    // A missing file and one that does not parse both count as not registered.
    if (!g_key_file_load_from_file(file.get(), entry_.c_str(), G_KEY_FILE_NONE, nullptr)) {
        return false;
    }
    // `absent` stands in for a key that is missing or not a boolean; the GError is what tells that
    // apart from a plain false.
    const auto isTrue = [&](const char* key, bool absent) {
        GError* error = nullptr;
        const gboolean value = g_key_file_get_boolean(file.get(), group, key, &error);
        const GErrorPtr failed(error);
        return failed ? absent : value == TRUE;
    };
    const GCharPtr exec(g_key_file_get_string(file.get(), group, "Exec", nullptr));
    // The command must match exactly, so an entry for a program at another path counts as not
    // registered. Hidden=true marks an entry as deleted and the GNOME key can switch it off, so
    // either one overrides a matching command.
    return exec && exec.get() == execValue() && !isTrue("Hidden", false) &&
           isTrue("X-GNOME-Autostart-enabled", true);
}

std::optional<std::string> XdgAutostartEntry::registerProgram() {
    try {
        // Does nothing when the folder is already there. Its filesystem_error derives from
        // std::system_error, so the handler below catches it.
        std::filesystem::create_directories(entry_.parent_path());
        replaceFileContents(entry_, contents());
    } catch (const std::system_error& error) {
        return failureAt(entry_, error);
    }
    return std::nullopt;
}

std::optional<std::string> XdgAutostartEntry::unregisterProgram() {
    try {
        // Removing a file that does not exist is no error, so unregistering twice succeeds.
        std::filesystem::remove(entry_);
    } catch (const std::system_error& error) {
        return failureAt(entry_, error);
    }
    return std::nullopt;
}

std::optional<std::string> XdgAutostartEntry::manualStartAdvice() const {
    const auto files = swayConfigurationFiles();
    // The session is checked first, so outside sway none of the files is opened. No advice is
    // given either when one of them already has a matching exec line.
    if (!sessionIsSway() || std::any_of(files.begin(), files.end(), startsAtLogin)) {
        return std::nullopt;
    }
    return "Sway starts no programs from autostart entries, so Waypointer will not start when "
           "you log in. Add this line to sway's configuration, ~/.config/sway/config:\n"
           "exec waypointer";
}

}  // namespace waypointer::linux_platform
