#pragma once

#include <string>

namespace waypointer {

// The last component of a path; a trailing slash does not count ("/a/b/" gives "b").
std::string lastPathComponent(const std::string& path);

// The path in a normal form for comparing: no "." or ".." steps, no doubled or trailing slash.
std::string normalisedPath(const std::string& path);

// A name between typographic quotes, the way messages name items; a path without a name of
// its own ("/") is quoted whole.
std::string quotedName(const std::string& path);

}  // namespace waypointer
