#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace waypointer::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the
// end of the test.
class TemporaryFolder {
public:
    using Contents = std::map<std::string, std::string>;

    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "waypointer-files-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        root_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    // Writes a file, creating the folders on its way.
    void write(const std::string& relative, const std::string& text) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // The files of a folder by name, each with its text.
    Contents contents(const std::string& folder) const {
        Contents files;
        for (const auto& entry : std::filesystem::directory_iterator(root_ / folder)) {
            std::ostringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

private:
    std::filesystem::path root_;
};

}  // namespace waypointer::testing
