#include "files/OperationJournal.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <system_error>

#include "files/FileOperationError.hpp"
#include "files/ItemTree.hpp"
#include "foundation/AtomicFile.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

constexpr size_t ownerLength = 16;
const std::string lockSuffix = ".lock";
const std::string recordSuffix = ".journal";
const std::string spareSuffix = ".spare";
// Many times what a record of a large folder tree takes, written twice (the new record beside
// the old one).
constexpr off_t spareSize = off_t{4} << 20;

std::string newOwner() {
    std::random_device random;
    std::uniform_int_distribution<unsigned long long> number;
    char owner[ownerLength + 1];
    std::snprintf(owner, sizeof owner, "%016llx", number(random));
    return owner;
}

// The owner a file of the journal belongs to; none for anything else.
std::optional<std::string> ownerOf(const std::string& name) {
    if (name.size() <= ownerLength || (name[ownerLength] != '.' && name[ownerLength] != '-')) {
        return std::nullopt;
    }
    const std::string owner = name.substr(0, ownerLength);
    if (!std::all_of(owner.begin(), owner.end(), [](char c) { return std::isxdigit(c); })) {
        return std::nullopt;
    }
    return owner;
}

// The folder at which the file system holding the item is mounted.
fs::path mountPointOf(const fs::path& item) {
    struct stat status {};
    fs::path folder = item;
    while (stat(folder.c_str(), &status) != 0 && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    while (folder.has_relative_path()) {
        struct stat above {};
        if (stat(folder.parent_path().c_str(), &above) != 0 || above.st_dev != status.st_dev) {
            break;
        }
        folder = folder.parent_path();
    }
    return folder;
}

bool diskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

[[noreturn]] void cannotWriteDown(int error, const fs::path& item) {
    const std::string reason = diskFull(error) ? "the disk at “" + mountPointOf(item).string() +
                                                     "”, which holds “" +
                                                     item.parent_path().string() + "”, is full"
                                               : std::generic_category().message(error);
    throw FileOperationError(
        error, item,
        "what it does can’t be written down to be carried on after a crash: " + reason);
}

// Whether the path still names the open file: a start that took it over may have removed it
// between the opening and the locking.
bool stillNamed(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The lock of an owner that has ended, taken over (-1 when there is no lock file at all);
// none while its program runs.
std::optional<int> takeOverLock(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? std::optional<int>(-1) : std::nullopt;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(fd, path)) {
        close(fd);
        return std::nullopt;
    }
    return fd;
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    if (!in) {
        throw std::system_error(errno, std::generic_category(), "cannot read");
    }
    return contents.str();
}

// The number of a record from its name (<owner>-<n>.journal); none for other names.
std::optional<unsigned long long> recordNumber(const std::string& name) {
    if (!name.ends_with(recordSuffix) || name[ownerLength] != '-') {
        return std::nullopt;
    }
    const std::string digits =
        name.substr(ownerLength + 1, name.size() - ownerLength - 1 - recordSuffix.size());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
        return std::nullopt;
    }
    return std::stoull(digits);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    return names;
}

}  // namespace

OperationJournal::OperationJournal(fs::path folder) : folder_(std::move(folder)) {}

OperationJournal::~OperationJournal() {
    if (lock_ >= 0) {
        unlink((folder_ / (owner_ + spareSuffix)).c_str());
        unlink((folder_ / (owner_ + lockSuffix)).c_str());
        close(lock_);
    }
}

OperationJournal::Record::Record(OperationJournal& journal, const PendingOperation& operation)
    : journal_(journal), file_(journal.nextRecordFile()) {
    write(operation);
}

OperationJournal::Record::~Record() {
    unlink(file_.c_str());
    journal_.reserveSpace();
    // Synced, so that a power cut cannot bring back the record of an operation long over.
    try {
        syncFolder(file_.parent_path());
    } catch (const FileOperationError&) {
        // Then only a power cut in the next moments would make the next start look again.
    }
}

void OperationJournal::Record::write(const PendingOperation& operation) {
    const std::string text = operation.toText();
    try {
        replaceFileContents(file_, text);
    } catch (const std::system_error& error) {
        if (!diskFull(error.code().value()) || !journal_.releaseSpace()) {
            cannotWriteDown(error.code().value(), file_);
        }
        try {
            replaceFileContents(file_, text);
        } catch (const std::system_error& again) {
            cannotWriteDown(again.code().value(), file_);
        }
    }
}

void OperationJournal::reserveSpace() {
    const std::lock_guard guard(mutex_);
    if (lock_ < 0) {
        return;
    }
    const fs::path spare = folder_ / (owner_ + spareSuffix);
    const int fd = open(spare.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    // Where the file system cannot set space aside, or has too little, nothing is reserved.
    if (posix_fallocate(fd, 0, spareSize) != 0) {
        unlink(spare.c_str());
    }
    close(fd);
}

bool OperationJournal::releaseSpace() {
    const std::lock_guard guard(mutex_);
    return unlink((folder_ / (owner_ + spareSuffix)).c_str()) == 0;
}

fs::path OperationJournal::nextRecordFile() {
    bool claimed = false;
    fs::path file;
    {
        const std::lock_guard guard(mutex_);
        if (lock_ < 0) {
            claimOwnLock();
            claimed = true;
        }
        file = folder_ / (owner_ + "-" + std::to_string(++records_) + recordSuffix);
    }
    if (claimed) {
        reserveSpace();
    }
    return file;
}

void OperationJournal::claimOwnLock() {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        cannotWriteDown(error.value(), folder_);
    }
    for (;;) {
        const std::string owner = newOwner();
        const fs::path path = folder_ / (owner + lockSuffix);
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            cannotWriteDown(errno, path);
        }
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) {
            lock_ = fd;
            owner_ = owner;
            return;
        }
        if (fd >= 0) {
            close(fd);
        }
    }
}

void OperationJournal::takeOverInterrupted(const Recover& recover, const Unreadable& unreadable) {
    // The space for this run's records is set aside at start, while there may still be some.
    bool claimed = false;
    {
        const std::lock_guard guard(mutex_);
        try {
            if (lock_ < 0) {
                claimOwnLock();
                claimed = true;
            }
        } catch (const FileOperationError&) {
            // Then the first operation says why nothing can be written down.
        }
    }
    if (claimed) {
        reserveSpace();
    }
    std::set<std::string> owners;
    for (const std::string& name : namesIn(folder_)) {
        if (const auto owner = ownerOf(name)) {
            owners.insert(*owner);
        }
    }
    std::string ownOwner;
    {
        const std::lock_guard guard(mutex_);
        ownOwner = owner_;
    }
    for (const std::string& owner : owners) {
        if (owner == ownOwner) {
            continue;
        }
        const fs::path lockFile = folder_ / (owner + lockSuffix);
        const std::optional<int> lock = takeOverLock(lockFile);
        if (!lock) {  // its program runs
            continue;
        }
        takeOverRecordsOf(owner, recover, unreadable);
        if (*lock >= 0) {
            unlink(lockFile.c_str());
            close(*lock);
        }
    }
}

void OperationJournal::takeOverRecordsOf(const std::string& owner, const Recover& recover,
                                         const Unreadable& unreadable) {
    // In the order they were begun.
    std::map<unsigned long long, fs::path> records;
    for (const std::string& name : namesIn(folder_)) {
        if (ownerOf(name) != owner || name.ends_with(lockSuffix)) {
            continue;
        }
        if (const auto number = recordNumber(name)) {
            records.emplace(*number, folder_ / name);
        } else {  // a record being written when its program ended
            unlink((folder_ / name).c_str());
        }
    }
    for (const auto& [number, record] : records) {
        std::optional<PendingOperation> operation;
        try {
            operation = PendingOperation::fromText(contentsOf(record));
        } catch (const std::exception& error) {
            unreadable(record, error.what());
            continue;
        }
        recover(*operation);
        unlink(record.c_str());
    }
    try {
        syncFolder(folder_);
    } catch (const FileOperationError&) {
        // Then a power cut in the next moments could make the next start look again.
    }
}

}  // namespace waypointer::linux_platform
