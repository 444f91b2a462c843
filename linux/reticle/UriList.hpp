#pragma once

#include <string_view>

#include "platform/ReticleView.hpp"

namespace waypointer::linux_platform {

// A drag's text/uri-list, read byte by byte: one URI per line (CRLF, or a bare LF), lines
// that begin with '#' are comments. Every other non-empty line is an item. File URLs of this
// machine (no host, "localhost" or `localHostName`) become paths: the percent-decoded bytes
// of the names, whatever their encoding. A path must be absolute and hold no NUL byte (which
// would cut it short to another item's path); such a line is an item of nothing. Other URLs
// stay URLs, their scheme in lower case and any byte a URL may not hold percent-escaped.
// Relative references are items of nothing.
DragPasteboard dragPasteboardFromUriList(std::string_view uriList, std::string_view localHostName);

}  // namespace waypointer::linux_platform
