/*
 * Turns a URL given to the program into a show or close request, or into a sentence that says why
 * it is refused. The checks run from the general to the particular, and the first that fails
 * decides the reason. Text from the URL reaches a message only through quoted(), which escapes and
 * shortens it. firstRefusal runs the same reading over a list and keeps only the refusal.
 */
#include "shell/UrlRequest.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "foundation/CompleteNumber.hpp"
#include "foundation/UrlComponents.hpp"

namespace waypointer {

namespace {

constexpr std::string_view scheme = "waypointer";
constexpr std::string_view requests = "waypointer://show or waypointer://close";
// A refused argument can be any length: the message quotes its start.
constexpr std::size_t quotedLength = 120;

// Changes A to Z only, whatever the locale; all other bytes, those of UTF-8 text included, pass
// unchanged.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// Printable ASCII as it is, every other byte as \xNN, so that a refusal on a terminal shows
// what was given and cannot control the terminal.
std::string quoted(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text.substr(0, quotedLength)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash and the double quote are escaped as well, so an escape in the message
        // cannot be confused with the same characters in the input, nor the input's quotes with
        // the closing one.
        if (byte >= 0x20 && byte < 0x7f && c != '\\' && c != '"') {
            shown += c;
        } else {
            // Room for a backslash, an x, two digits and the terminating null. The unsigned byte
            // keeps the value within two digits: a newline becomes \x0a, and 0xe9 does not turn
            // into a negative number.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        }
    }
    // The length is counted in input bytes, before escaping: 120 bytes are quoted whole, 121 lose
    // the last one and get the ellipsis.
    return shown + (text.size() > quotedLength ? "…\"" : "\"");
}

UrlRequest::Reading refused(const std::string& url, const std::string& reason) {
    return {std::nullopt, "the request " + quoted(url) + " is refused: " + reason};
}

}  // namespace

UrlRequest::Reading UrlRequest::read(const std::string& url) {
    const auto components = UrlComponents::parse(url);
    if (!components) {
        return refused(url,
                       "it is not a well-formed URL (spaces and other special characters "
                       "must be percent-escaped); use " +
                           std::string(requests));
    }
    // Checked before the other parts, so a URL of another scheme is refused for its scheme and not
    // for a port or path it may rightly have.
    if (lowercase(components->scheme) != scheme) {
        return refused(url, "Waypointer takes only waypointer: URLs, " + std::string(requests));
    }
    if (components->userInfo || components->port) {
        return refused(url, "a waypointer: URL names no user and no port");
    }
    if (!components->host) {
        return refused(url, "it names no request; use " + std::string(requests));
    }
    if (!components->path.empty()) {
        return refused(
            url, "nothing may follow the request's name but a query; use " + std::string(requests));
    }
    const std::string name = lowercase(*components->host);
    UrlRequest request;
    if (name == "show") {
        const auto distance = components->firstQueryValue("appearDist");
        // A missing distance and one that does not read as a number both leave displayDistance
        // empty; neither refuses the request.
        request.displayDistance = distance ? completeNumber<float>(*distance) : std::nullopt;
    } else if (name == "close") {
        request.kind = Kind::close;
        // Only the exact text "false" turns performing off. A missing item compares unequal to it,
        // so it performs, as do "False" and "0".
        request.perform = components->firstQueryValue("executing") != "false";
    } else {
        // Quotes the host as it was written, not the lowercase copy used for the comparison.
        return refused(url, "Waypointer knows no request " + quoted(*components->host) + "; use " +
                                std::string(requests));
    }
    return {request, {}};
}

std::optional<std::string> UrlRequest::firstRefusal(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        // Reading stops at the first refusal, so later URLs are not looked at; an empty list has
        // none.
        if (auto reading = read(url); !reading.request) {
            return std::move(reading.refusal);
        }
    }
    return std::nullopt;
}

}  // namespace waypointer
