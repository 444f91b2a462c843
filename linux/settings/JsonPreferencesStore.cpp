/*
 * Keeps settings in memory and in step with a JSON file that others may edit too. Construction,
 * setObject and reload all go through synchronize, which locks the folder, reads the file, lays
 * this program's unsaved changes over it and writes the result when there are any. Changes wait in
 * unsaved_ until a write succeeds, so a file that cannot be used now delays them without dropping
 * them from memory. Keys that changed in the file are told to the observers last, after the lock
 * is released.
 */
#include "settings/JsonPreferencesStore.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string_view>
#include <system_error>

#include "foundation/AtomicFile.hpp"
#include "foundation/UserFolders.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

// What readLocked found. A fresh Reading means there is no file, and its values are null until
// synchronize fills them in. Values as read are merged only when the outcome is good.
struct JsonPreferencesStore::Reading {
    enum class Outcome { good, missing, unreadable, bad };
    Outcome outcome = Outcome::missing;
    nlohmann::json values;
    // Why the file cannot be used, in words for the user.
    std::string problem;
};

namespace {

void report(const std::string& message) {
    std::fprintf(stderr, "waypointer: %s\n", message.c_str());
    std::fflush(stderr);
}

std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Whether no array or object in the text lies deeper than limit. A walk over the text, so a
// file nested a million levels deep is refused before anything recursive sees it.
bool nestedWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside a string do not nest, so strings are skipped up to their closing quote.
        // The character after a backslash is passed over, so an escaped quote does not end the
        // string.
        if (inText) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" is refused at its third bracket.
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket takes the depth below zero; the text then goes on to the
            // parser, which stops there.
            --depth;
        }
    }
    return true;
}

// Where the parser stopped, given the count of bytes it read.
std::string placeOf(std::string_view text, std::size_t bytesRead) {
    const std::size_t offset = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
    const auto line = std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n') + 1;
    // At offset 0 nothing lies before, and offset - 1 would wrap around. npos stands for the first
    // line, which starts at 0.
    const std::size_t lineStart =
        offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    const std::size_t column =
        offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// The path is made absolute at once, so a later change of the working directory does not move the
// file. Leftovers that cannot be removed are only reported; the settings are still loaded.
JsonPreferencesStore::JsonPreferencesStore(fs::path file, UserAlerts& alerts)
    : file_(fs::absolute(file)), alerts_(alerts) {
    try {
        // Writes that were killed half-way leave their temporaries beside the file; nothing
        // else would ever remove them.
        removeAbandonedTemporaries(file_);
    } catch (const std::system_error& error) {
        report("cannot tidy the folder of " + file_.string() + " (" + error.code().message() + ")");
    }
    synchronize(true);
}

fs::path JsonPreferencesStore::defaultPath() {
    return userFolder("XDG_CONFIG_HOME", ".config") / "waypointer" / "preferences.json";
}

std::optional<nlohmann::json> JsonPreferencesStore::objectForKey(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return *it;
}

// The change takes effect in values_ even when saving fails. In unsaved_ an empty value records a
// removal, which must reach the file as well, or the key would come back with the next read.
void JsonPreferencesStore::setObject(const std::string& key,
                                     const std::optional<nlohmann::json>& value) {
    if (value) {
        values_[key] = *value;
    } else {
        values_.erase(key);
    }
    unsaved_[key] = value;
    synchronize(false);
}

Subscription JsonPreferencesStore::observeOutsideChanges(OutsideChangeObserver observer) {
    return outsideObservers_.add(std::move(observer));
}

// Besides taking in the file, this retries changes that an earlier call could not save.
void JsonPreferencesStore::reload() {
    synchronize(false);
}

// Turns file errors and parse errors into an outcome, and changes no state of the store.
// synchronize calls it with the folder locked, if the folder exists.
JsonPreferencesStore::Reading JsonPreferencesStore::readLocked(const fs::path& target) const {
    Reading reading;
    std::optional<std::string> contents;
    try {
        contents = readFileContents(target, sizeLimit);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::file_too_large) {
            reading.outcome = Reading::Outcome::bad;
            reading.problem = "it is larger than " + std::to_string(sizeLimit / 1024 / 1024) +
                              " MiB, far more than any preferences need";
        } else {
            reading.outcome = Reading::Outcome::unreadable;
            reading.problem = error.code().message();
        }
        return reading;
    }
    // No contents means no file, which is the outcome a fresh Reading already has.
    if (!contents) {
        return reading;
    }
    // Set ahead of the checks, so each early return below carries it; only the end turns it to
    // good.
    reading.outcome = Reading::Outcome::bad;
    if (!nestedWithin(*contents, depthLimit)) {
        reading.problem = "it holds values nested more than " + std::to_string(depthLimit) +
                          " levels deep, which no setting has";
        return reading;
    }
    try {
        reading.values = nlohmann::json::parse(*contents);
    } catch (const nlohmann::json::parse_error& error) {
        reading.problem =
            "it is not valid JSON (a fault at " + placeOf(*contents, error.byte) + ")";
        return reading;
    } catch (const nlohmann::json::out_of_range&) {
        reading.problem = "it holds a number too large for any setting";
        return reading;
    }
    if (!reading.values.is_object()) {
        reading.problem = "it holds no JSON object of settings";
        return reading;
    }
    reading.outcome = Reading::Outcome::good;
    return reading;
}

// Runs the whole exchange with the file. atStart allows a bad file to be moved away and keeps the
// observers quiet, since the first load is no outside change.
void JsonPreferencesStore::synchronize(bool atStart) {
    std::vector<std::string> changedOutside;
    fs::path target = file_;
    try {
        target = linkTarget(file_);
        // A folder this process may not even look into leaves the file unreadable.
        std::error_code inaccessible;
        const fs::file_status folder = fs::status(target.parent_path(), inaccessible);
        bool folderExists = fs::is_directory(folder);
        // The folder is made only when there is something to save, so a start without preferences
        // creates nothing.
        if (folder.type() == fs::file_type::not_found && !unsaved_.empty()) {
            fs::create_directories(target.parent_path());
            folderExists = true;
        }
        // Held from the read to the end of the write, so no other holder of this lock can change
        // the file in between and have its change overwritten.
        std::optional<FolderLock> lock;
        if (folderExists) {
            lock.emplace(target.parent_path());
        }
        Reading reading = readLocked(target);
        // Only a start moves the file; later on, the settings in memory stay in use and the file
        // is left for correction. If the move fails, the outcome stays bad and is handled as such
        // below.
        if (reading.outcome == Reading::Outcome::bad && atStart) {
            if (const auto aside = setAside(target)) {
                tell(Trouble::setAside, "preferences " + target.string() + " moved to " + *aside,
                     "Waypointer's preferences were damaged and set aside",
                     target.string() + " could not be used: " + reading.problem +
                         ".\nIt was moved to " + *aside +
                         ", and Waypointer runs with its default settings.\nTo get your "
                         "settings back, quit Waypointer, repair the moved file in a text "
                         "editor and move it back to " +
                         target.string() + ".");
                // Now the same as no file, so the store starts from an empty object.
                reading = Reading{};
            }
        }
        switch (reading.outcome) {
            case Reading::Outcome::unreadable:
                tell(Trouble::unreadable,
                     "cannot read preferences " + target.string() + " (" + reading.problem +
                         "); using defaults and leaving the file untouched",
                     "Waypointer cannot read its preferences",
                     target.string() + " could not be read: " + reading.problem +
                         ".\nWaypointer leaves the file untouched and runs with the settings "
                         "it has; changes made now last only until it quits.\nMake the file "
                         "readable and writable for your user (for example chmod u+rw '" +
                         target.string() + "'), then restart Waypointer.");
                noteUnsavedStayInMemory();
                // Returning here leaves values_ and unsaved_ as they were, so the next call tries
                // again with nothing lost.
                return;
            case Reading::Outcome::bad:
                tell(Trouble::badFile,
                     "preferences " + target.string() + " are not valid (" + reading.problem +
                         "); leaving the file untouched",
                     "Waypointer does not use its preferences file",
                     target.string() + " no longer holds valid preferences: " + reading.problem +
                         ".\nWaypointer keeps the settings it has and does not write to the "
                         "file until it is valid again.\nCorrect the file in a text editor and "
                         "save it; Waypointer takes it in then.");
                noteUnsavedStayInMemory();
                return;
            case Reading::Outcome::missing:
                // Removed while running: what this program holds is all there is, and the next
                // write saves it whole.
                reading.values = atStart ? nlohmann::json::object() : values_;
                break;
            case Reading::Outcome::good:
                break;
        }
        // The file can be used again, so if the same trouble returns it is told anew.
        if (told_ == Trouble::unreadable || told_ == Trouble::badFile) {
            told_ = Trouble::none;
        }
        nlohmann::json merged = std::move(reading.values);
        // Keys of both sides are needed: one that is only in values_ was removed outside, one that
        // is only in the file was added.
        std::set<std::string> keys;
        for (const auto& [key, value] : merged.items()) {
            keys.insert(key);
        }
        for (const auto& [key, value] : values_.items()) {
            keys.insert(key);
        }
        for (const auto& key : keys) {
            // This program's own pending change wins for the key, so the file's value makes no
            // difference to it.
            if (unsaved_.contains(key)) {
                continue;
            }
            const auto before = values_.find(key);
            const auto now = merged.find(key);
            const bool hadBefore = before != values_.end();
            const bool hasNow = now != merged.end();
            // With a=1, b=2 in memory and a=1, c=3 in the file, b and c are reported and a is not.
            if (hadBefore != hasNow || (hasNow && *before != *now)) {
                changedOutside.push_back(key);
            }
        }
        // Only the pending keys are laid over the file's contents, so outside changes to other
        // keys survive the write.
        for (const auto& [key, value] : unsaved_) {
            if (value) {
                merged[key] = *value;
            } else {
                merged.erase(key);
            }
        }
        // Assigned before the write, so outside changes are taken in and reported even if the
        // write throws.
        values_ = std::move(merged);
        if (!unsaved_.empty()) {
            // A text that is not valid UTF-8 (a file name, say) is kept with replacement
            // characters rather than blocking every later write.
            replaceLockedFileContents(
                target,
                values_.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
            // Reached only when the write did not throw; otherwise the changes stay pending for
            // the next call.
            unsaved_.clear();
            notedUnsaved_ = false;
            if (told_ == Trouble::cannotSave) {
                told_ = Trouble::none;
            }
        }
    } catch (const std::exception& error) {
        tell(Trouble::cannotSave,
             "cannot save preferences to " + target.string() + ": " + error.what() +
                 "; changes stay in memory for now",
             "Waypointer cannot save its preferences",
             "Saving " + target.string() + " failed: " + error.what() +
                 ".\nChanges made now stay in effect until Waypointer quits and are lost "
                 "then.\nCheck that the folder " +
                 target.parent_path().string() +
                 " and the file belong to you and are writable (ls -l shows it), and that the "
                 "disk has free space (df -h shows it).");
    }
    // By now the lock is released and values_ is up to date, so an observer reads the new values.
    if (!atStart && !changedOutside.empty()) {
        outsideObservers_.forEach(
            [&changedOutside](const OutsideChangeObserver& observer) { observer(changedOutside); });
    }
}

// Returns the new path, or nothing when the file could not be moved. The names tried are the stem,
// then the stem with -2 up to -100.
std::optional<std::string> JsonPreferencesStore::setAside(const fs::path& target) {
    const std::string stem = target.string() + ".corrupt-" + timestampNow();
    int error = 0;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string aside = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        // RENAME_NOREPLACE makes the rename fail with EEXIST instead of overwriting a file set
        // aside earlier. Only that error is worth another name; others end the loop.
        if (renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        error = errno;
        if (error != EEXIST) {
            break;
        }
    }
    report("preferences " + target.string() + " could not be moved aside (" + std::strerror(error) +
           ")");
    return std::nullopt;
}

// Logs once, and again only after a successful write has reset notedUnsaved_, so repeated changes
// do not fill the log.
void JsonPreferencesStore::noteUnsavedStayInMemory() {
    if (!unsaved_.empty() && !notedUnsaved_) {
        notedUnsaved_ = true;
        report("not saving preferences to " + file_.string() +
               ", which cannot be used now; changes stay in memory");
    }
}

// Logs and alerts only when the trouble differs from the last one told, so a lasting fault is not
// shown again at each change.
void JsonPreferencesStore::tell(Trouble trouble, const std::string& logLine,
                                const std::string& title, const std::string& message) {
    if (told_ == trouble) {
        return;
    }
    told_ = trouble;
    report(logLine);
    alerts_.show(title, message);
}

}  // namespace waypointer::linux_platform
