// The text/uri-list of a drag over the panel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.hpp"
#include "reticle/UriList.hpp"

using namespace waypointer;
using fuzzing::require;

namespace {

// Reads the input as a uri-list, checks the files and URLs it gives, then writes them out as a new
// list that must read back the same. URLs are written as they came and files as escaped file URLs.
// The host name is fixed, so results do not depend on the machine.
constexpr std::string_view hostName = "fuzz-host";

// Rules out spaces, control characters and bytes from 0x7f up. The cast matters where char is
// signed, since such bytes would otherwise compare as negative.
bool isUrlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f &&
           std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

std::string fileUrlOf(const std::string& path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("-._~/").find(c) != std::string_view::npos) {
            url += c;
        } else {
            url += {'%', digits[byte >> 4], digits[byte & 0xf]};
        }
    }
    return url;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const DragPasteboard pasteboard = linux_platform::dragPasteboardFromUriList(list, hostName);

    // Not an equality, because an item may be counted without giving a file or a URL.
    require(pasteboard.files.size() + pasteboard.urls.size() <= pasteboard.itemCount,
            "every file and URL is one item");
    for (const auto& path : pasteboard.files) {
        require(path.starts_with('/'), "a path is absolute");
        require(path.find('\0') == std::string::npos, "a path holds no NUL byte");
    }
    std::string encoded;
    // URLs are written before files, whatever their order in the input. This does no harm, as the
    // two are kept and compared as separate lists.
    for (const auto& url : pasteboard.urls) {
        require(std::all_of(url.begin(), url.end(), isUrlCharacter),
                "a URL holds only characters a URL may hold");
        encoded += url + "\r\n";
    }
    for (const auto& path : pasteboard.files) {
        encoded += fileUrlOf(path) + "\r\n";
    }

    // Written out again, the list reads as the same files and URLs.
    const DragPasteboard again = linux_platform::dragPasteboardFromUriList(encoded, hostName);
    // Here the counts must match exactly, because the new list holds nothing but entries that were
    // already accepted.
    require(again.itemCount == pasteboard.files.size() + pasteboard.urls.size(),
            "a written list has one item per file and URL");
    require(again.files == pasteboard.files, "files read back the same");
    require(again.urls == pasteboard.urls, "URLs read back the same");
    return 0;
}
