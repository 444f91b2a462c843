/*
 * Works on the real disk but lets a test's scripted answers come first: queries look in
 * `undeterminable`, while moves and copies pass through refusal(), which looks in `failingSources`
 * and then at the destination. File system errors come back as text instead of exceptions, and
 * none means success.
 */
#include "FakeFileManager.hpp"

#include <sys/stat.h>

#include <filesystem>

namespace waypointer::testing {

namespace fs = std::filesystem;

namespace {

// Whether something is at the path, as the file system says; none when it cannot tell.
std::optional<bool> existsOnDisk(const std::string& path) {
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    // A missing path may come with an error set too, yet it is a clear answer: false. Other errors
    // leave the question open. Links are not followed, so a dangling link exists.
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
    // A link takes its target's identity; lstat steps in for a dangling link, which has no target
    // to ask.
    if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return ItemIdentity{status.st_dev, status.st_ino};
}

FileManager::Error FakeFileManager::moveItem(const std::string& source,
                                             const std::string& destination) {
    if (auto refused = refusal(source, destination)) {
        return refused;
    }
    std::error_code error;
    // rename would silently replace an existing file, so refusal() has to run first.
    fs::rename(source, destination, error);
    return failure(error);
}

FileManager::Error FakeFileManager::copyItem(const std::string& source,
                                             const std::string& destination) {
    if (auto refused = refusal(source, destination)) {
        return refused;
    }
    std::error_code error;
    fs::copy(source, destination, fs::copy_options::recursive, error);
    return failure(error);
}

FileManager::Error FakeFileManager::replaceItem(const std::string& original,
                                                const std::string& replacement) {
    // The original is expected to exist, so refusal(), which rejects an occupied destination, is
    // not used here.
    if (failingSources.contains(replacement)) {
        return scriptedFailure;
    }
    std::error_code error;
    fs::rename(replacement, original, error);
    return failure(error);
}

FileManager::Error FakeFileManager::refusal(const std::string& source,
                                            const std::string& destination) const {
    if (failingSources.contains(source)) {
        return scriptedFailure;
    }
    // The real state, even where a test hides it from itemExists: never overwrite.
    if (existsOnDisk(destination).value_or(true)) {
        // An undeterminable destination counts as occupied. For /tmp/a/b.txt the text reads
        // "b.txt" already exists.
        return "\"" + fs::path(destination).filename().string() + "\" already exists.";
    }
    return std::nullopt;
}

}  // namespace waypointer::testing
