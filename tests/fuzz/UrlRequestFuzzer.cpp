// URL requests handed to the running program: one URL per line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.hpp"
#include "foundation/UrlComponents.hpp"
#include "reticle/ReticleManager.hpp"
#include "shell/AppContext.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/UrlRequest.hpp"
#include "testing/FakePlatform.hpp"
#include "trigger/MouseGestureManager.hpp"

using namespace waypointer;
using fuzzing::require;

namespace {

// Empty lines are kept but a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Without a newline find returns npos, and the minimum turns that into the end of the
        // text, so the last line is taken whole.
        const auto end = std::min(text.find('\n'), text.size());
        lines.emplace_back(text.substr(0, end));
        // Skips the newline too. For "ab", end is 2 and end + 1 would be 3, past the text, which
        // remove_prefix does not allow; the minimum holds it at 2.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Every byte but letters, digits and `keep` as a percent-escape.
std::string escaped(const std::string& bytes, std::string_view keep) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        // A plain char may be negative, which isalnum does not accept and which would index
        // outside the digits.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || keep.find(c) != std::string_view::npos) {
            text += c;
        } else {
            // The high half of the byte comes first: 0xE9 becomes "%E9".
            text += {'%', digits[byte >> 4], digits[byte & 0xf]};
        }
    }
    return text;
}

// The URL the components were read from, up to escapes and the fragment.
std::string urlOf(const UrlComponents& url) {
    std::string text = url.scheme + ":";
    // A port or user info alone also needs the "//"; the host is then written as empty.
    if (url.host || url.userInfo || url.port) {
        text += "//";
        if (url.userInfo) {
            text += *url.userInfo + "@";
        }
        text += escaped(url.host.value_or(""), "-._~");
        if (url.port) {
            text += ":" + *url.port;
        }
    }
    text += escaped(url.path, "-._~/");
    for (std::size_t index = 0; index < url.queryItems.size(); ++index) {
        const auto& item = url.queryItems[index];
        text += (index == 0 ? "?" : "&") + escaped(item.name, "-._~");
        // A missing value and an empty one stay apart: "b" has none, "b=" has an empty one.
        if (item.value) {
            // Only the first "=" of an item splits it, so a value may keep its own while a name
            // may not: name "a=b" with value "c=d" becomes "a%3Db=c=d".
            text += "=" + escaped(*item.value, "-._~=");
        }
    }
    return text;
}

// Query items must match in order and in number: std::equal with both ends given is false for
// lists of different length.
bool sameComponents(const UrlComponents& a, const UrlComponents& b) {
    const auto sameItem = [](const UrlComponents::QueryItem& x, const UrlComponents::QueryItem& y) {
        return x.name == y.name && x.value == y.value;
    };
    return a.scheme == b.scheme && a.userInfo == b.userInfo && a.port == b.port &&
           a.host == b.host && a.path == b.path &&
           std::equal(a.queryItems.begin(), a.queryItems.end(), b.queryItems.begin(),
                      b.queryItems.end(), sameItem);
}

// The rebuilt text may differ from the input in its escapes, so the parts are compared, not the
// strings. Text that does not parse is no failure.
void checkParsing(const std::string& text) {
    const auto url = UrlComponents::parse(text);
    // Without an authority, a path that starts with "//" would read as one.
    if (!url || (!url->host && !url->userInfo && !url->port && url->path.starts_with("//"))) {
        return;
    }
    const auto again = UrlComponents::parse(urlOf(*url));
    require(again && sameComponents(*again, *url), "a parsed URL escapes to the same parts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto urls = linesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& url : urls) {
        checkParsing(url);
    }

    // Made anew for every input, so no panel, setting or queued work carries over from the last
    // one.
    testing::FakePlatform fakes;
    fakes.store.seed("lastVersion", "30");
    AppContext context(fakes.platform());
    const auto delegate = context.makeAppDelegate();
    delegate->finishLaunching();
    fakes.queue.runPending();
    // Counted after the pending work has run, so that what the launch itself writes is not blamed
    // on the URLs.
    const std::size_t writesAtLaunch = fakes.store.writes.size();

    const ReticleManager& reticle = delegate->mouseGestureManager()->reticleManager();
    for (const auto& url : urls) {
        // Taken before the URL is handled: an earlier line may have opened the panel, and a
        // refused one must leave it open or closed as it was.
        const bool displayed = reticle.reticleDisplayed();
        const auto reading = UrlRequest::read(url);
        // Exactly one of the two must be there: a request with an empty refusal, or no request
        // with a reason.
        require(reading.request.has_value() == reading.refusal.empty(),
                "a request is either read or refused with a reason");
        delegate->handleURLs({url});
        if (!reading.request) {
            require(reticle.reticleDisplayed() == displayed, "a refused request changes nothing");
        }
    }
    // Moves the fake clock on, so that work the URLs put off until within this time has run before
    // the writes are counted.
    fakes.queue.advance(5);
    require(fakes.store.writes.size() == writesAtLaunch, "URL requests change no setting");

    // Whatever came before, a close without performing closes the panel.
    delegate->handleURLs({"waypointer://close?executing=false"});
    // The close may also finish in queued work, so the clock moves again before the panel is
    // checked.
    fakes.queue.advance(5);
    require(!reticle.reticleDisplayed(), "a close request closes the panel");
    return 0;
}
