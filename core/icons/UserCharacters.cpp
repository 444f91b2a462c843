#include "icons/UserCharacters.hpp"

namespace waypointer {

namespace {

constexpr char32_t zeroWidthJoiner = 0x200D;

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

Decoded decode(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequenceLength(lead);
    if (length == 0 || at + length > text.size()) {
        return {lead, 1};
    }
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {lead, 1};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length};
}

bool extendsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF) || c == zeroWidthJoiner;
}

}  // namespace

std::vector<std::string> userCharacters(const std::string& text) {
    std::vector<std::string> characters;
    bool joined = false;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded next = decode(text, at);
        const std::string bytes = text.substr(at, next.length);
        if (!characters.empty() && (joined || extendsPrevious(next.codePoint))) {
            characters.back() += bytes;
        } else {
            characters.push_back(bytes);
        }
        joined = next.codePoint == zeroWidthJoiner;
        at += next.length;
    }
    return characters;
}

}  // namespace waypointer
