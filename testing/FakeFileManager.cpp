/*
 * Carries out file operations on the real disk and lets a test's sets of paths override the
 * outcome. Moves and copies first pass through `refusal`, which blocks scripted failures and
 * occupied destinations; `replaceItem` expects an occupied destination and moves its item to
 * `trashFolder` before the new one takes the place. The queries consult `undeterminable` and
 * answer none for paths in it. Failed renames and copies come back as message text, with `placed`
 * telling whether the item reached its destination.
 */
#include "FakeFileManager.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace waypointer::testing {

namespace fs = std::filesystem;

namespace {

// Whether something is at the path, as the file system says; none when it cannot tell.
std::optional<bool> existsOnDisk(const std::string& path) {
    // The status is that of a link itself, so a link whose target is gone still counts as
    // existing.
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    // A missing path also sets the error, so the type has to tell "not there" (false) from "cannot
    // tell" (none).
    if (error && status.type() != fs::file_type::not_found) {
        return std::nullopt;
    }
    return fs::exists(status);
}

FileManager::Error failure(const std::error_code& error) {
    if (error) {
        return error.message();
    }
    return std::nullopt;
}

// Suits operations that either succeed or fail. A move whose original stays has both a problem and
// a placed item, so `moveItem` builds that outcome itself.
FileManager::Outcome outcomeOf(const FileManager::Error& error) {
    return {.problem = error, .placed = !error};
}

}  // namespace

std::optional<bool> FakeFileManager::itemExists(const std::string& path) const {
    if (undeterminable.contains(path)) {
        return std::nullopt;
    }
    return existsOnDisk(path);
}

std::optional<ItemIdentity> FakeFileManager::itemIdentity(const std::string& path) const {
    struct stat status {};
    if (undeterminable.contains(path)) {
        return std::nullopt;
    }
    // Following links first gives a link the identity of its target. The second call is for a link
    // that leads nowhere, which gets its own identity.
    if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return ItemIdentity{status.st_dev, status.st_ino};
}

// Describes the item at the path without following it: a link to a folder is a link and has no
// entry count, though `folderEntries` would list the target. An empty folder counts 0, while an
// unreadable one has none.
std::optional<ItemSummary> FakeFileManager::itemSummary(const std::string& path) const {
    struct stat status {};
    if (undeterminable.contains(path) || lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::file_type type = fs::symlink_status(path, error).type();
    const auto entries = folderEntries(path);
    return ItemSummary{.identity = {status.st_dev, status.st_ino},
                       .kind = type == fs::file_type::directory ? ItemKind::folder
                               : type == fs::file_type::symlink ? ItemKind::link
                               : type == fs::file_type::regular ? ItemKind::file
                                                                : ItemKind::other,
                       .entryCount = type == fs::file_type::directory && entries
                                         ? std::optional<std::size_t>(entries->size())
                                         : std::nullopt};
}

std::optional<std::vector<std::string>> FakeFileManager::folderEntries(
    const std::string& path) const {
    std::error_code error;
    fs::directory_iterator entry(path, error);
    if (error || undeterminable.contains(path)) {
        return std::nullopt;
    }
    std::vector<std::string> entries;
    for (const auto& item : entry) {
        entries.push_back(item.path().string());
    }
    // Directory iteration has no specified order; sorting makes results repeatable for tests.
    std::sort(entries.begin(), entries.end());
    return entries;
}

FileManager::Outcome FakeFileManager::moveItem(const std::string& source,
                                               const std::string& destination) {
    // The hook runs before the checks, so an item it creates at the destination makes this move
    // refuse.
    if (beforeEachOperation) {
        beforeEachOperation();
    }
    if (auto refused = refusal(source, destination)) {
        return {.problem = refused, .placed = false};
    }
    std::error_code error;
    // A successful copy here yields the problem `originalStayed` with `placed` true; a failed one
    // yields the disk's message with `placed` false.
    if (originalsThatStay.contains(source)) {
        fs::copy(source, destination, fs::copy_options::recursive, error);
        return {.problem = error ? error.message() : originalStayed, .placed = !error};
    }
    fs::rename(source, destination, error);
    return outcomeOf(failure(error));
}

// `fs::remove` would also delete a file or a link, hence the check for a true folder. A folder
// with entries makes the removal fail, and it stays.
void FakeFileManager::removeEmptyFolder(const std::string& path) {
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(path, ignored))) {
        fs::remove(path, ignored);
    }
}

FileManager::Error FakeFileManager::copyItem(const std::string& source,
                                             const std::string& destination) {
    if (auto refused = refusal(source, destination)) {
        return refused;
    }
    std::error_code error;
    // Without the recursive option, subfolders would be left out of the copy.
    fs::copy(source, destination, fs::copy_options::recursive, error);
    return failure(error);
}

FileManager::Outcome FakeFileManager::replaceItem(const std::string& original,
                                                  const std::string& replacement) {
    if (beforeEachOperation) {
        beforeEachOperation();
    }
    if (failingSources.contains(replacement)) {
        return {.problem = scriptedFailure, .placed = false};
    }
    std::error_code error;
    if (existsOnDisk(original).value_or(false)) {
        // Refused before anything is moved. A missing original needs no trash, so the replacement
        // then goes straight to its place.
        if (trashFolder.empty()) {
            return {.problem = "there is no trash", .placed = false};
        }
        fs::create_directories(trashFolder);
        // The counter keeps equal names apart: two replaced items called a.txt become "1 a.txt"
        // and "2 a.txt".
        fs::rename(original,
                   fs::path(trashFolder) /
                       (std::to_string(++trashed_) + " " + fs::path(original).filename().string()),
                   error);
    }
    // If the original could not be moved to the trash, the replacement must not be renamed over
    // it.
    if (!error) {
        fs::rename(replacement, original, error);
    }
    return outcomeOf(failure(error));
}

// The scripted failure wins over an occupied destination. A destination whose state cannot be read
// counts as occupied.
FileManager::Error FakeFileManager::refusal(const std::string& source,
                                            const std::string& destination) const {
    if (failingSources.contains(source)) {
        return scriptedFailure;
    }
    // The real state, even where a test hides it from itemExists: never overwrite.
    if (existsOnDisk(destination).value_or(true)) {
        return "\"" + fs::path(destination).filename().string() + "\" already exists.";
    }
    return std::nullopt;
}

}  // namespace waypointer::testing
