/*
 * Turns the record of a file operation under way into one line of JSON and back. `toText` and
 * `fromText` mirror each other through pairs of helpers for paths, snapshots and the tree of
 * copied items, so a key or array position changed on one side has to change on the other.
 * Optional parts are written only when set, and a missing key leaves the field unset on reading. A
 * missing required key or an unknown kind ends in an exception, not in a half-filled record.
 */
#include "files/PendingOperation.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace waypointer::linux_platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// `toText` indexes this table with the numeric value of the kind, so the rows must keep the order
// of the enum; `fromText` searches it by name. A new kind needs a row here and a larger array
// size.
const std::array<std::pair<PendingOperation::Kind, const char*>, 3> kindNames = {{
    {PendingOperation::Kind::copy, "copy"},
    {PendingOperation::Kind::move, "move"},
    {PendingOperation::Kind::replace, "replace"},
}};

// File names are bytes, JSON texts are UTF-8: '%', control characters and every byte beyond
// ASCII are written as %XX, so that any name survives unchanged.
std::string escaped(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC3 would otherwise be negative and print as
        // FFFFFFC3. With the cast, the UTF-8 name "é%" becomes "%C3%A9%25".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '%') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return text;
}

std::string unescaped(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Both digits must be there: in "a%4" the sign is at 1 and 1 + 2 reaches the size 3, so it
        // throws, while "%41" passes with 2 < 3.
        if (i + 2 >= text.size()) {
            throw std::invalid_argument("a cut-off escape in " + text);
        }
        bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return bytes;
}

json pathJson(const fs::path& path) {
    return escaped(path.string());
}

fs::path pathFrom(const json& value) {
    return unescaped(value.get<std::string>());
}

// The array has no keys, so the order of the six numbers is the format: `snapshotFrom` reads them
// back by position, and `at` throws when one is missing.
json snapshotJson(const ItemSnapshot& identity) {
    return json::array({identity.kind, identity.device, identity.inode, identity.size,
                        identity.modified.tv_sec, identity.modified.tv_nsec});
}

ItemSnapshot snapshotFrom(const json& value) {
    ItemSnapshot identity;
    identity.kind = value.at(0).get<mode_t>();
    identity.device = value.at(1).get<dev_t>();
    identity.inode = value.at(2).get<ino_t>();
    identity.size = value.at(3).get<off_t>();
    identity.modified.tv_sec = value.at(4).get<time_t>();
    identity.modified.tv_nsec = value.at(5).get<long>();
    return identity;
}

// Recurses through the entries, so a whole folder tree is nested in one value. The fingerprint is
// written only where there is one, which keeps "none taken" apart from a fingerprint of 0.
json copiedJson(const CopiedItem& copied) {
    json entries = json::array();
    for (const CopiedItem& entry : copied.entries) {
        entries.push_back(copiedJson(entry));
    }
    json value = {{"name", escaped(copied.name)},
                  {"identity", snapshotJson(copied.identity)},
                  {"entries", std::move(entries)}};
    if (copied.contents) {
        value["contents"] = *copied.contents;
    }
    return value;
}

CopiedItem copiedFrom(const json& value) {
    CopiedItem copied{.name = unescaped(value.at("name").get<std::string>()),
                      .identity = snapshotFrom(value.at("identity")),
                      .entries = {},
                      .contents = std::nullopt};
    if (value.contains("contents")) {
        copied.contents = value.at("contents").get<std::uint64_t>();
    }
    for (const json& entry : value.at("entries")) {
        copied.entries.push_back(copiedFrom(entry));
    }
    return copied;
}

}  // namespace

std::string PendingOperation::toText() const {
    json text = {{"kind", kindNames[static_cast<size_t>(kind)].second},
                 {"source", pathJson(source)},
                 {"destination", pathJson(destination)},
                 {"staging", pathJson(staging)},
                 {"aside", pathJson(aside)}};
    if (replaced) {
        text["replaced"] = snapshotJson(*replaced);
    }
    // `trashed` decides for both paths: while it is empty `trashInfo` is left out too, and
    // `fromText` requires both as soon as it finds `trashed`.
    if (!trashed.empty()) {
        text["trashInfo"] = pathJson(trashInfo);
        text["trashed"] = pathJson(trashed);
    }
    if (placed) {
        text["placed"] = snapshotJson(*placed);
    }
    if (copied) {
        text["copied"] = copiedJson(*copied);
    }
    return text.dump() + "\n";
}

PendingOperation PendingOperation::fromText(const std::string& text) {
    const json value = json::parse(text);
    PendingOperation operation;
    const std::string kind = value.at("kind").get<std::string>();
    const auto named = std::find_if(kindNames.begin(), kindNames.end(),
                                    [&](const auto& entry) { return kind == entry.second; });
    if (named == kindNames.end()) {
        throw std::invalid_argument("an unknown operation: " + kind);
    }
    operation.kind = named->first;
    operation.source = pathFrom(value.at("source"));
    operation.destination = pathFrom(value.at("destination"));
    operation.staging = pathFrom(value.at("staging"));
    operation.aside = pathFrom(value.at("aside"));
    if (value.contains("replaced")) {
        operation.replaced = snapshotFrom(value.at("replaced"));
    }
    if (value.contains("trashed")) {
        operation.trashInfo = pathFrom(value.at("trashInfo"));
        operation.trashed = pathFrom(value.at("trashed"));
    }
    if (value.contains("placed")) {
        operation.placed = snapshotFrom(value.at("placed"));
    }
    if (value.contains("copied")) {
        operation.copied = copiedFrom(value.at("copied"));
    }
    return operation;
}

}  // namespace waypointer::linux_platform
