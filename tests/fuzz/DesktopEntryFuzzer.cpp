// A desktop entry as the program reads it: an application file dropped on a cell, or an
// installed application looked up by its ID.
#include <glib.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.hpp"
#include "workspace/DesktopEntryIndex.hpp"

using namespace waypointer;
using fuzzing::require;
namespace fs = std::filesystem;

namespace {

fs::path dataFolder;

bool isUtf8(const std::string& text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace

// GIO reads the XDG folders once, at its first call: only the fuzzed entry is installed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = (base / "waypointer-fuzz-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
    dataFolder = pattern;
    fs::create_directories(dataFolder / "applications");
    fs::create_directories(dataFolder / "system");
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
    setenv("XDG_DATA_DIRS", (dataFolder / "system").c_str(), 1);
    std::atexit([] { fs::remove_all(dataFolder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static linux_platform::DesktopEntryIndex index;
    const fs::path file = dataFolder / "applications" / "fuzz.entry.desktop";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const auto atPath = index.entryAtPath(file.string());
    if (atPath) {
        require(atPath->path == file.string(), "an entry's path is the file it was read from");
        require(atPath->bundleId == "fuzz.entry", "an entry's ID is its file name");
        require(isUtf8(atPath->name), "an entry's name is UTF-8");
        const auto again = index.entryAtPath(file.string());
        require(again && again->bundleId == atPath->bundleId && again->name == atPath->name,
                "reading an entry again gives the same entry");
    }
    // Looked up by its ID, an installed entry is the same application.
    if (const auto byId = index.entryForId("fuzz.entry")) {
        require(byId->path == file.string() && byId->bundleId == "fuzz.entry",
                "an entry found by ID is the installed file");
        require(isUtf8(byId->name), "an entry's name is UTF-8");
    }
    return 0;
}
