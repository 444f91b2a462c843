/*
 * Keeps preferences in memory as a JSON object and mirrors them to a file. The constructor loads
 * the file once; from then on objectForKey answers from values_ alone, while setObject changes
 * values_ first and then has persist write the whole object out. What load finds decides, through
 * mayWriteFile_, whether anything is written during the store's life. File errors are reported on
 * stderr and do not reach the caller.
 */
#include "settings/JsonPreferencesStore.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "foundation/AtomicFile.hpp"
#include "foundation/UserFolders.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

void report(const std::string& message) {
    std::fprintf(stderr, "waypointer: %s\n", message.c_str());
    std::fflush(stderr);
}

// Writes go to the file a symbolic link points at, so a linked preferences file stays linked.
fs::path resolvedTarget(const fs::path& file) {
    std::error_code error;
    // A missing file, or an error while looking, also counts as no link, so the path comes back as
    // it was given.
    if (!fs::is_symlink(file, error)) {
        return file;
    }
    const fs::path target = fs::canonical(file, error);
    // canonical fails for a link whose target does not exist; the link's own path is used then.
    return error ? file : target;
}

// Local time to the second, so two calls can give the same text; setAsideCorruptFile adds a number
// when the name is taken.
std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

JsonPreferencesStore::JsonPreferencesStore(fs::path file) : file_(std::move(file)) {
    load();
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

void JsonPreferencesStore::setObject(const std::string& key,
                                     const std::optional<nlohmann::json>& value) {
    if (value) {
        // Indexing by key needs values_ to be an object, or the library throws. It starts as an
        // empty one, and load replaces it only with a parsed object.
        values_[key] = *value;
    } else {
        values_.erase(key);
    }
    persist();
}

void JsonPreferencesStore::load() {
    removeLeftTemporaries();
    std::optional<std::string> contents;
    try {
        contents = readFileContents(file_);
    } catch (const std::system_error& error) {
        mayWriteFile_ = false;
        report("cannot read preferences " + file_.string() + " (" + error.code().message() +
               "); using defaults and leaving the file untouched");
        return;
    }
    // No contents and no error: values_ stays empty and writing stays allowed, so the first
    // setObject writes the file.
    if (!contents) {
        return;
    }
    // The false turns exceptions off: malformed text gives a discarded value instead. Valid JSON
    // such as [1] is refused as well, as it has no keys.
    nlohmann::json parsed = nlohmann::json::parse(*contents, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        setAsideCorruptFile();
        return;
    }
    values_ = std::move(parsed);
}

// Writes that were killed half-way leave their temporaries beside the file; nothing else would
// ever remove them.
void JsonPreferencesStore::removeLeftTemporaries() {
    try {
        removeAbandonedTemporaries(resolvedTarget(file_));
    } catch (const std::system_error& error) {
        report("cannot tidy the folder of " + file_.string() + " (" + error.code().message() + ")");
    }
}

void JsonPreferencesStore::setAsideCorruptFile() {
    const std::string stem = file_.string() + ".corrupt-" + timestampNow();
    int error = 0;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string aside = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        // RENAME_NOREPLACE makes the kernel refuse a taken name with EEXIST, so an earlier
        // set-aside file is not overwritten. The names tried are the stem, then "-2" up to "-100".
        // After a success mayWriteFile_ stays true, and the next write starts a new file.
        if (renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            report("preferences " + file_.string() + " are not a valid JSON object; moved to " +
                   aside + " and starting with defaults");
            return;
        }
        // Saved at once, because later calls may change errno and the report after the loop needs
        // it.
        error = errno;
        if (error != EEXIST) {
            break;
        }
    }
    // Reached when all 100 names are taken or the rename fails for another reason. The file is
    // still in place, so later writes must not replace it.
    mayWriteFile_ = false;
    report("preferences " + file_.string() + " are not a valid JSON object and could not be " +
           "moved aside (" + std::strerror(error) +
           "); using defaults and leaving the file untouched");
}

void JsonPreferencesStore::persist() {
    if (!mayWriteFile_) {
        if (!toldWritesStayInMemory_) {
            toldWritesStayInMemory_ = true;
            report("not saving preferences to " + file_.string() +
                   ", which could not be used at start; changes stay in memory until quit");
        }
        return;
    }
    try {
        // A text that is not valid UTF-8 (a file name, say) is kept with replacement
        // characters rather than blocking every later write.
        writeAtomically(values_.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) +
                        "\n");
        // Clearing the flag lets a new run of failures be reported: fail, fail, success, fail
        // gives two reports, not three. A change that could not be saved stays in values_ and goes
        // out with the next successful write.
        lastWriteFailed_ = false;
    } catch (const std::exception& error) {
        if (!lastWriteFailed_) {
            report("cannot save preferences to " + file_.string() + ": " + error.what() +
                   "; changes stay in memory for now");
        }
        lastWriteFailed_ = true;
    }
}

void JsonPreferencesStore::writeAtomically(const std::string& contents) {
    const fs::path target = resolvedTarget(file_);
    // Makes the folder of the link's target, not of the link. Errors thrown here or below are
    // caught in persist.
    fs::create_directories(target.parent_path());
    replaceFileContents(target, contents);
}

}  // namespace waypointer::linux_platform
