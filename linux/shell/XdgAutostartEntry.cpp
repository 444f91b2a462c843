/*
 * Registers the program to start at login by writing a desktop entry into the autostart folder,
 * and removes it again. The file is the only state: isRegistered() reads it anew each time and
 * compares its command with the one execValue() would write now. An entry for a program at another
 * path therefore counts as not registered. Registering and unregistering return nothing on success
 * and a message on failure.
 */
#include "shell/XdgAutostartEntry.hpp"

#include <glib.h>

#include <system_error>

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

// For example "/path/entry: Permission denied".
std::string failureAt(const std::filesystem::path& path, const std::system_error& error) {
    return path.string() + ": " + error.code().message();
}

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

}  // namespace

XdgAutostartEntry::XdgAutostartEntry(std::filesystem::path entry, std::filesystem::path program)
    : entry_(std::move(entry)), program_(std::move(program)) {}

std::filesystem::path XdgAutostartEntry::defaultEntry() {
    return userFolder("XDG_CONFIG_HOME", ".config") / "autostart" / "waypointer.desktop";
}

// Quoted in double quotes, with the four characters special inside them escaped; a percent
// sign would be a field code.
std::string XdgAutostartEntry::execValue() const {
    // The path /opt/a$b%c becomes "/opt/a\$b%%c", quotes included.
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
    // Exec is escaped twice: execValue() quotes for the command line, then escapedValue() for the
    // key file. The \$ of a quoted path is thus written as \\$, and reading the key file undoes
    // only the outer layer.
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
    // A missing or unreadable file means not registered.
    if (!g_key_file_load_from_file(file.get(), entry_.c_str(), G_KEY_FILE_NONE, nullptr)) {
        return false;
    }
    // The value of absent also stands in for a key that does not hold a boolean.
    const auto isTrue = [&](const char* key, bool absent) {
        GError* error = nullptr;
        const gboolean value = g_key_file_get_boolean(file.get(), group, key, &error);
        const GErrorPtr failed(error);
        return failed ? absent : value == TRUE;
    };
    // GLib unescapes the string here, so it is compared with execValue() and not with its escaped
    // form.
    const GCharPtr exec(g_key_file_get_string(file.get(), group, "Exec", nullptr));
    // A desktop can switch an entry off without deleting it, through either key. When missing,
    // Hidden counts as false and the GNOME key as true, so neither has to be there.
    return exec && exec.get() == execValue() && !isTrue("Hidden", false) &&
           isTrue("X-GNOME-Autostart-enabled", true);
}

std::optional<std::string> XdgAutostartEntry::registerProgram() {
    try {
        std::filesystem::create_directories(entry_.parent_path());
        // The whole entry is written anew, so a Hidden key set earlier is dropped and the program
        // counts as registered again.
        replaceFileContents(entry_, contents());
    } catch (const std::system_error& error) {
        return failureAt(entry_, error);
    }
    return std::nullopt;
}

std::optional<std::string> XdgAutostartEntry::unregisterProgram() {
    try {
        // Removing a file that is not there is no error, so unregistering twice succeeds.
        std::filesystem::remove(entry_);
    } catch (const std::system_error& error) {
        return failureAt(entry_, error);
    }
    return std::nullopt;
}

}  // namespace waypointer::linux_platform
