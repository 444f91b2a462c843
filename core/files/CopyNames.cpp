#include "files/CopyNames.hpp"

#include <charconv>
#include <filesystem>
#include <limits>
#include <regex>

#include "icons/UserCharacters.hpp"

namespace waypointer {

namespace {

// The longest name, in bytes, that the common Linux file systems take.
constexpr std::size_t longestName = 255;
// " copy " and the longest counter.
constexpr std::size_t longestSuffix = 6 + std::numeric_limits<std::uint64_t>::digits10 + 1;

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

// The first characters of the text, as many as fit in `bytes`; a character made of several
// bytes (or of a base and its marks) is kept whole or left out.
std::string leadingCharacters(const std::string& text, std::size_t bytes) {
    std::string kept;
    for (const auto& character : userCharacters(text)) {
        if (kept.size() + character.size() > bytes) {
            break;
        }
        kept += character;
    }
    return kept;
}

}  // namespace

CopyNames::CopyNames(const std::string& fileName) {
    // With std::filesystem's split a dot-file such as ".bashrc" is all stem and no extension.
    const std::filesystem::path name(fileName);
    std::string stem = name.stem().string();
    extension_ = name.extension().string();
    // An "extension" too long to keep beside a copy suffix is part of the name.
    if (extension_.size() + longestSuffix >= longestName) {
        stem = fileName;
        extension_.clear();
    }
    // A stem stripped of an earlier " copy" or " copy N" suffix, so that copying
    // "report copy 7" gives "report copy 8", not "report copy 7 copy".
    static const std::regex copySuffix(" copy$");
    static const std::regex numberedCopySuffix(" copy (\\d*)$");
    std::smatch match;
    if (std::regex_search(stem, match, copySuffix)) {
        base_ = match.prefix().str();
        counter_ = 2;
    } else if (std::regex_search(stem, match, numberedCopySuffix)) {
        base_ = match.prefix().str();
        counter_ = counterAfter(match[1].str());
    } else {
        base_ = stem;
    }
}

std::string CopyNames::next() {
    const std::uint64_t counter = counter_++;
    return fitted(counter == 1 ? " copy" : " copy " + std::to_string(counter));
}

std::string CopyNames::fitted(const std::string& suffix) const {
    const std::size_t room = longestName - suffix.size() - extension_.size();
    return leadingCharacters(base_, room) + suffix + extension_;
}

}  // namespace waypointer
