#pragma once

#include <string>

namespace waypointer {

// The last component of a path; a trailing slash does not count ("/a/b/" gives "b").
std::string lastPathComponent(const std::string& path);

// The path in a normal form for comparing: no "." or ".." steps, no doubled or trailing slash.
std::string normalisedPath(const std::string& path);

}  // namespace waypointer
