#pragma once

#include <string>
#include <vector>

#include "graphics/Image.hpp"

namespace waypointer {

// A row of a file's tag dots on its own, the first dot 5 points in: the same dots the cell
// pictures carry, for views that show tags beside a picture rather than on it.
Image tagView(const std::vector<std::string>& tags, const Size& size);

}  // namespace waypointer
