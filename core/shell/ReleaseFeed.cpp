/*
 * Turns the feed's text into a release, giving none at the first check that fails: the text must
 * be a JSON object, both members strings, the address a web page with a host, and the version
 * parseable.
 */
#include "shell/ReleaseFeed.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "foundation/UrlComponents.hpp"

namespace waypointer {

namespace {

std::optional<std::string> stringMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool isWebPage(const std::string& address) {
    const auto url = UrlComponents::parse(address);
    if (!url || !url->host) {
        return false;
    }
    std::string scheme = url->scheme;
    // Lowercasing lets "HTTPS" pass; `std::tolower` is undefined for negative values, hence the
    // unsigned parameter.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "https" || scheme == "http";
}

}  // namespace

std::optional<ReleaseFeed> ReleaseFeed::parse(const std::string& document) {
    // With exceptions switched off, malformed text yields a discarded value, which the object
    // check below rejects.
    const auto json = nlohmann::json::parse(document, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto version = stringMember(json, "version");
    const auto page = stringMember(json, "url");
    if (!version || !page || !isWebPage(*page)) {
        return std::nullopt;
    }
    const auto number = VersionNumber::parse(*version);
    if (!number) {
        return std::nullopt;
    }
    return ReleaseFeed{*version, *number, *page};
}

}  // namespace waypointer
