#include "foundation/UrlComponents.hpp"

#include <algorithm>
#include <cctype>

namespace waypointer {

namespace {

bool isUnreservedOrAllowed(char c) {
    // The percent sign passes here; whether two hex digits follow it is checked when a piece is
    // decoded.
    static const std::string allowed = "-._~!$&'()*+,;=:@/?%";
    return std::isalnum(static_cast<unsigned char>(c)) || allowed.find(c) != std::string::npos;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "%4", i + 2 is 2, which equals the size, so
        // decoding fails.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%2F" gives 2 * 16 + 15 = 47, a slash.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) {
        return false;
    }
    return std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

std::optional<std::vector<UrlComponents::QueryItem>> parseQuery(std::string_view query) {
    std::vector<UrlComponents::QueryItem> items;
    std::size_t start = 0;
    // The <= keeps an empty last part: "a=1&" yields the item a and then one with an empty name,
    // and an empty query yields one such item.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view part = query.substr(start, end - start);
        const std::size_t equals = part.find('=');
        // Without an equals sign the name is the whole part and the value stays absent, whereas
        // "a=" has an empty value.
        auto name = percentDecode(part.substr(0, equals));
        std::optional<std::string> value;
        if (equals != std::string_view::npos) {
            value = percentDecode(part.substr(equals + 1));
            if (!value) {
                return std::nullopt;
            }
        }
        if (!name) {
            return std::nullopt;
        }
        items.push_back({*name, value});
        start = end + 1;
    }
    return items;
}

}  // namespace

std::optional<UrlComponents> UrlComponents::parse(const std::string& url) {
    if (!std::all_of(url.begin(), url.end(),
                     [](char c) { return isUnreservedOrAllowed(c) || c == '#'; })) {
        return std::nullopt;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || !isValidScheme(std::string_view(url).substr(0, colon))) {
        return std::nullopt;
    }
    UrlComponents components;
    components.scheme = url.substr(0, colon);
    std::string_view rest = std::string_view(url).substr(colon + 1);
    rest = rest.substr(0, rest.find('#'));

    const std::size_t questionMark = rest.find('?');
    const std::string_view beforeQuery = rest.substr(0, questionMark);
    if (questionMark != std::string_view::npos) {
        auto items = parseQuery(rest.substr(questionMark + 1));
        if (!items) {
            return std::nullopt;
        }
        components.queryItems = std::move(*items);
    }

    std::string_view pathPart = beforeQuery;
    if (beforeQuery.substr(0, 2) == "//") {
        const std::string_view afterSlashes = beforeQuery.substr(2);
        const std::size_t pathStart = std::min(afterSlashes.find('/'), afterSlashes.size());
        std::string_view authority = afterSlashes.substr(0, pathStart);
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            components.userInfo = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
        }
        if (const std::size_t portColon = authority.find(':');
            portColon != std::string_view::npos) {
            components.port = std::string(authority.substr(portColon + 1));
            authority = authority.substr(0, portColon);
        }
        auto host = percentDecode(authority);
        if (!host) {
            return std::nullopt;
        }
        if (!host->empty()) {
            components.host = std::move(*host);
        }
        pathPart = afterSlashes.substr(pathStart);
    }
    auto path = percentDecode(pathPart);
    if (!path) {
        return std::nullopt;
    }
    components.path = std::move(*path);
    return components;
}

std::optional<std::string> UrlComponents::firstQueryValue(const std::string& name) const {
    for (const auto& item : queryItems) {
        if (item.name == name) {
            // The first match decides: for "x&x=1" the result for x is absent, though a later item
            // has a value. Use hasQueryItem to tell this from a missing name.
            return item.value;
        }
    }
    return std::nullopt;
}

bool UrlComponents::hasQueryItem(const std::string& name) const {
    return std::any_of(queryItems.begin(), queryItems.end(),
                       [&](const QueryItem& item) { return item.name == name; });
}

}  // namespace waypointer
