#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Real files and folders for the file tests: making them, and taking a picture of everything a
// move or copy must keep.
namespace waypointer::testing {

// A time long past, so that a copy made now cannot have it by chance.
constexpr timespec pastTime{1'000'000'000, 123'456'789};

void writeFile(const std::filesystem::path& file, const std::string& contents, mode_t mode = 0644);
std::string readFile(const std::filesystem::path& file);
void makeFolder(const std::filesystem::path& folder, mode_t mode = 0755);
void makeLink(const std::string& target, const std::filesystem::path& link);
void makeSocket(const std::filesystem::path& path);
// Sets the modification time of everything in the tree to `pastTime`, contents first.
void agePastTime(const std::filesystem::path& item);
void tag(const std::filesystem::path& item, const std::string& tags);

// Everything that a move or copy must keep, per item of the tree by its path inside it ("."
// for the item itself): kind, permissions, modification time, extended attributes, and the
// contents of files or the target of links. An item that is not there is {".": "missing"}.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::filesystem::path& item);

std::vector<std::string> namesIn(const std::filesystem::path& folder);
bool somethingAt(const std::filesystem::path& item);
dev_t deviceOf(const std::filesystem::path& item);

// A folder tree with every kind of item a move must keep.
void makeTree(const std::filesystem::path& root);

// A new folder inside `parent` that others may pass.
std::filesystem::path temporaryFolderIn(const std::filesystem::path& parent);
// Also what a test left read-only.
void removeTree(const std::filesystem::path& root);

}  // namespace waypointer::testing
