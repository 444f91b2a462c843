#pragma once

#include <cstdint>
#include <string>

namespace waypointer {

// The names Keep Both tries for an item, in order: "report.pdf" gives "report copy.pdf",
// "report copy 2.pdf", "report copy 3.pdf" and so on; a name that already ends in " copy" or
// " copy N" counts on from there. Each name fits the file systems' limit of 255 bytes: the
// stem gives way, never the extension.
class CopyNames {
public:
    explicit CopyNames(const std::string& fileName);

    // The next name to try.
    std::string next();

private:
    std::string fitted(const std::string& suffix) const;

    std::string base_;
    std::string extension_;
    std::uint64_t counter_ = 1;
};

}  // namespace waypointer
