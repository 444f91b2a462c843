#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/ObserverList.hpp"
#include "platform/PreferencesStore.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer::linux_platform {

// The preferences as one JSON object in a file. A write changes only the keys this program
// changed, merged into what the file holds then, under the lock of its folder, and replaces
// the file atomically (see replaceFileContents, which also writes through links and keeps
// hard links, mode, owner and access control list), so a crash leaves either the old or the
// new file. Whoever edits the file meanwhile keeps their edits: reload takes them in and
// reports the keys they changed.
//
// A file that cannot be used is never overwritten: at start a bad one (not a JSON object,
// nested too deeply, larger than sizeLimit) is moved aside and the program runs on defaults,
// an unreadable one makes the store keep its changes in memory; a file that turns bad while
// running is left alone until it is good again. The user is told of each, once until the
// trouble changes, and of preferences that cannot be saved.
class JsonPreferencesStore : public PreferencesStore {
public:
    static constexpr std::size_t sizeLimit = 4 * 1024 * 1024;
    // Deeper values come from no setting of this program; copying them could overflow the
    // stack.
    static constexpr int depthLimit = 16;

    JsonPreferencesStore(std::filesystem::path file, UserAlerts& alerts);

    // $XDG_CONFIG_HOME/waypointer/preferences.json, or ~/.config/... when the variable is
    // unset or not an absolute path.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& file() const { return file_; }

    std::optional<nlohmann::json> objectForKey(const std::string& key) const override;
    void setObject(const std::string& key, const std::optional<nlohmann::json>& value) override;
    Subscription observeOutsideChanges(OutsideChangeObserver observer) override;

    // Reads the file again, as after someone else changed it, and writes the changes not
    // saved yet.
    void reload();

private:
    // What the user was last told of; each is told once until another takes its place or it
    // is over.
    enum class Trouble { none, unreadable, setAside, badFile, cannotSave };
    // What the file held when read under the lock, or why it could not be used.
    struct Reading;

    void synchronize(bool atStart);
    Reading readLocked(const std::filesystem::path& target) const;
    std::optional<std::string> setAside(const std::filesystem::path& target);
    void noteUnsavedStayInMemory();
    void tell(Trouble trouble, const std::string& logLine, const std::string& title,
              const std::string& message);

    std::filesystem::path file_;
    UserAlerts& alerts_;
    nlohmann::json values_ = nlohmann::json::object();
    // The keys this program changed since the file last took them; an absent value removes.
    std::map<std::string, std::optional<nlohmann::json>> unsaved_;
    bool notedUnsaved_ = false;
    Trouble told_ = Trouble::none;
    ObserverList<OutsideChangeObserver> outsideObservers_;
};

}  // namespace waypointer::linux_platform
