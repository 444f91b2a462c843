/*
 * Parses a drag's URI list into a DragPasteboard. dragPasteboardFromUriList cuts the bytes into
 * trimmed lines and passes those that are neither empty nor comments to addItem, which counts the
 * line and then sorts it by scheme: a file URL of this machine is split, decoded and kept as a
 * path, another absolute URI is normalized and kept as a URL. The helpers hold no state and mostly
 * return views into the caller's bytes, so those bytes must stay alive until the result is built.
 */
#include "reticle/UriList.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace waypointer::linux_platform {

namespace {

constexpr std::string_view whiteSpace = " \t\n\v\f\r";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // A first character was found, so a last one exists and find_last_not_of cannot return npos
    // here. The '\r' of a CRLF line end is removed here too, as lines are cut at '\n' alone.
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

// Works on ASCII only and does not depend on the locale; bytes beyond ASCII pass through
// unchanged.
char lowercase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Given both end iterators, std::equal also compares the lengths, so "file" does not match
    // "files".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowercase(x) == lowercase(y); });
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for anything but a hex digit, which isEscapeAt relies on.
int hexValue(char c) {
    if (isAsciiDigit(c)) {
        return c - '0';
    }
    const char lower = lowercase(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

bool isEscapeAt(std::string_view text, std::size_t at) {
    // The bound comes first, so both digits can be read: in "a%4" the '%' is at 1, and 1 + 2 < 3
    // fails, so it starts no escape.
    return at + 2 < text.size() && text[at] == '%' && hexValue(text[at + 1]) >= 0 &&
           hexValue(text[at + 2]) >= 0;
}

// The scheme of an absolute URI (a letter, then letters, digits, '+', '-' or '.', then ':');
// none for a relative reference.
std::optional<std::string_view> schemeOf(std::string_view uri) {
    const auto colon = uri.find(':');
    // An empty text has no colon, so front() is never reached for it.
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(uri.front())) {
        return std::nullopt;
    }
    const std::string_view scheme = uri.substr(0, colon);
    // This turns away a relative reference with a later colon: "a/b:c" would give "a/b", and '/'
    // may not stand in a scheme.
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    });
    return valid ? std::optional(scheme) : std::nullopt;
}

// A '%' that starts no escape is the character itself, as lenient readers take it.
std::string percentDecoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (isEscapeAt(text, at)) {
            // "%C3" gives 12 * 16 + 3 = 195. Together with the loop's own step, the extra 2 passes
            // the whole escape, so decoded bytes are not decoded again: "%2541" becomes "%41", not
            // "A".
            bytes += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
            at += 2;
        } else {
            bytes += text[at];
        }
    }
    return bytes;
}

// '%' is left out on purpose of the rule: normalizedUrl lets it through only where it starts an
// escape, so existing escapes are not escaped twice.
bool mayStandInUrl(char c) {
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    return isAsciiLetter(c) || isAsciiDigit(c) || allowed.find(c) != std::string_view::npos;
}

// The URI with its scheme in lower case and every byte that may not stand in a URL (spaces,
// control characters, bytes beyond ASCII, a '%' that starts no escape) escaped.
std::string normalizedUrl(std::string_view uri, std::size_t schemeLength) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string url;
    url.reserve(uri.size());
    for (std::size_t at = 0; at < uri.size(); ++at) {
        const char c = uri[at];
        if (at < schemeLength) {
            url += lowercase(c);
        } else if (mayStandInUrl(c) || isEscapeAt(uri, at)) {
            url += c;
        } else {
            // A plain char may be signed; without the cast a byte above 0x7F could give a negative
            // index into digits. A space, 0x20, becomes "%20".
            const auto byte = static_cast<unsigned char>(c);
            url += '%';
            url += digits[byte >> 4];
            url += digits[byte & 0xf];
        }
    }
    return url;
}

struct FileUrl {
    std::string_view host;
    std::string_view encodedPath;
};

// "file:///path", "file://host/path" or "file:/path"; the path ends before a query or a
// fragment.
FileUrl splitFileUrl(std::string_view afterScheme) {
    FileUrl parts;
    std::string_view rest = afterScheme;
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto pathStart = std::min(rest.find('/'), rest.size());
        parts.host = rest.substr(0, pathStart);
        rest.remove_prefix(pathStart);
    }
    parts.encodedPath = rest.substr(0, rest.find_first_of("?#"));
    return parts;
}

bool isLocalHost(std::string_view host, std::string_view localHostName) {
    return host.empty() || equalIgnoringCase(host, "localhost") ||
           (!localHostName.empty() && equalIgnoringCase(host, localHostName));
}

void addItem(DragPasteboard& pasteboard, std::string_view uri, std::string_view localHostName) {
    // Counted before any check, so itemCount can be larger than files and urls together.
    ++pasteboard.itemCount;
    const auto scheme = schemeOf(uri);
    if (!scheme) {
        return;
    }
    if (equalIgnoringCase(*scheme, "file")) {
        const FileUrl file = splitFileUrl(uri.substr(scheme->size() + 1));
        if (isLocalHost(file.host, localHostName)) {
            std::string path = percentDecoded(file.encodedPath);
            // Tested after decoding, because "%00" becomes a NUL byte only then.
            if (path.starts_with('/') && path.find('\0') == std::string::npos) {
                pasteboard.files.push_back(std::move(path));
            }
            // Also taken for a refused path, so that it does not turn up among the URLs. A file
            // URL that names another host skips this block and is kept as a URL.
            return;
        }
    }
    pasteboard.urls.push_back(normalizedUrl(uri, scheme->size()));
}

}  // namespace

DragPasteboard dragPasteboardFromUriList(std::string_view uriList, std::string_view localHostName) {
    DragPasteboard pasteboard;
    while (!uriList.empty()) {
        const auto lineEnd = std::min(uriList.find('\n'), uriList.size());
        const std::string_view line = trimmed(uriList.substr(0, lineEnd));
        // The last line may lack its '\n'; lineEnd + 1 would then pass the end, which
        // remove_prefix does not allow.
        uriList.remove_prefix(std::min(lineEnd + 1, uriList.size()));
        if (!line.empty() && !line.starts_with('#')) {
            addItem(pasteboard, line, localHostName);
        }
    }
    return pasteboard;
}

}  // namespace waypointer::linux_platform
