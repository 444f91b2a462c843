#include "files/FileUtil.hpp"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <regex>

#include "files/PathNames.hpp"

namespace waypointer {

namespace fs = std::filesystem;

namespace {

const std::string logPrefix = "com-quillbyte-Waypointer ";

// A stem stripped of an earlier " copy" or " copy N" suffix, and the number of the first copy
// to try, so that copying "report copy 7" gives "report copy 8", not "report copy 7 copy".
struct CopyNaming {
    std::string base;
    std::uint64_t counter;
};

std::uint64_t counterAfter(const std::string& digits) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Without a number to count on from, the plain " copy" comes first.
    if (digits.empty() || error != std::errc() ||
        number == std::numeric_limits<std::uint64_t>::max()) {
        return 1;
    }
    return number + 1;
}

CopyNaming copyNamingFor(const std::string& stem) {
    static const std::regex copySuffix(" copy$");
    static const std::regex numberedCopySuffix(" copy (\\d*)$");
    std::smatch match;
    if (std::regex_search(stem, match, copySuffix)) {
        return {match.prefix().str(), 2};
    }
    if (std::regex_search(stem, match, numberedCopySuffix)) {
        return {match.prefix().str(), counterAfter(match[1].str())};
    }
    return {stem, 1};
}

std::string copyName(const std::string& base, std::uint64_t counter) {
    if (counter == 1) {
        return base + " copy";
    }
    return base + " copy " + std::to_string(counter);
}

}  // namespace

FileUtil::FileUtil(FileManager& fileManager, BackgroundQueue& background, Log& log,
                   MainQueue& queue, NotificationCenter& notifications, ReplaceDialog& dialog)
    : fileManager_(fileManager),
      background_(background),
      log_(log),
      queue_(queue),
      notifications_(notifications),
      dialog_(dialog) {}

void FileUtil::moveFiles(const std::vector<std::string>& files, const std::string& folder,
                         bool move) {
    std::vector<std::string> pending;
    for (const auto& file : files) {
        if (moveOrCopyItem(file, folder, move)) {
            pending.push_back(file);
        }
    }
    if (!pending.empty()) {
        askAbout(std::move(pending), folder);
    }
}

bool FileUtil::moveOrCopyItem(const std::string& file, const std::string& folder, bool move) {
    const std::string target = targetIn(folder, file);
    if (normalisedPath(target) == normalisedPath(file)) {
        return false;
    }
    if (isTaken(target)) {
        return true;
    }
    transfer(
        [&fileManager = fileManager_, file, target, move] {
            return move ? fileManager.moveItem(file, target) : fileManager.copyItem(file, target);
        },
        [this](const FileManager::Error& error) {
            if (error) {
                log_.write(LogLevel::error, logPrefix + "Move/copy error:\n" + *error);
            }
        });
    return false;
}

std::string FileUtil::uniqueDestination(const std::string& fileName,
                                        const std::string& folder) const {
    const std::string candidate = (fs::path(folder) / fileName).string();
    if (!isTaken(candidate)) {
        return candidate;
    }
    return nextFreeCopy(fileName, folder);
}

void FileUtil::handleReplaceResponse(ReplaceResponse response,
                                     const std::vector<std::string>& files,
                                     const std::string& folder) {
    switch (response) {
        case ReplaceResponse::stop:
            return;
        case ReplaceResponse::keepBoth:
            moveEach(files, [this, folder](const std::string& file) -> Operation {
                const std::string destination = uniqueDestination(lastPathComponent(file), folder);
                return [&fileManager = fileManager_, file, destination] {
                    return fileManager.moveItem(file, destination);
                };
            });
            return;
        case ReplaceResponse::replace:
            moveEach(files, [this, folder](const std::string& file) -> Operation {
                return [&fileManager = fileManager_, original = targetIn(folder, file), file] {
                    return fileManager.replaceItem(original, file);
                };
            });
            return;
    }
}

std::string FileUtil::targetIn(const std::string& folder, const std::string& file) {
    return (fs::path(folder) / lastPathComponent(file)).string();
}

bool FileUtil::isTaken(const std::string& path) const {
    return fileManager_.itemExists(path).value_or(false);
}

std::string FileUtil::nextFreeCopy(const std::string& fileName, const std::string& folder) const {
    // With std::filesystem's split a dot-file such as ".bashrc" is all stem and no extension.
    const fs::path name(fileName);
    const std::string extension = name.extension().string();
    auto [base, counter] = copyNamingFor(name.stem().string());
    for (;; ++counter) {
        const std::string candidate =
            (fs::path(folder) / (copyName(base, counter) + extension)).string();
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
}

void FileUtil::askAbout(std::vector<std::string> pending, const std::string& folder) {
    notifications_.post(Notifications::alertWillDisplay);
    // The dialog comes up after the drop has returned, so the reticle has closed by then.
    queue_.async([this, pending = std::move(pending), folder] {
        dialog_.presentReplaceDialog(
            pending,
            [this, folder](ReplaceResponse response, const std::vector<std::string>& files) {
                handleReplaceResponse(response, files, folder);
            });
    });
}

void FileUtil::transfer(Operation operation,
                        std::function<void(const FileManager::Error&)> finished) {
    auto error = std::make_shared<FileManager::Error>();
    background_.run([operation = std::move(operation), error] { *error = operation(); },
                    [finished = std::move(finished), error] { finished(*error); });
}

void FileUtil::moveEach(std::vector<std::string> files, PlaceOne placeOne) {
    if (files.empty()) {
        return;
    }
    const std::string file = files.front();
    files.erase(files.begin());
    Operation operation = placeOne(file);
    transfer(std::move(operation), [this, files = std::move(files), placeOne = std::move(placeOne)](
                                       const FileManager::Error& error) mutable {
        if (error) {
            log_.write(LogLevel::error, logPrefix + "Move error:\n" + *error);
            return;
        }
        moveEach(std::move(files), std::move(placeOne));
    });
}

}  // namespace waypointer
