#pragma once

#include <optional>
#include <string>
#include <vector>

namespace waypointer {

// A request of the program's URL scheme: "waypointer://show", optionally with the query item
// "appearDist" (the display distance, a complete decimal number), and "waypointer://close",
// performing the selected cell unless "executing=false". The scheme and the request's name
// are read without regard to case, as URL schemes and hosts are. Anything else (another
// scheme, a user or port in the authority, a path, an unknown request, text that is not a
// well-formed URL) is refused with the reason, so that no request is ignored silently.
struct UrlRequest {
    enum class Kind { show, close };

    struct Reading;

    // The exit status of a start whose command line holds a refused request.
    static constexpr int refusedStatus = 2;

    Kind kind = Kind::show;
    std::optional<float> displayDistance;
    bool perform = true;

    static Reading read(const std::string& url);
    // The refusal of the first URL refused, if any.
    static std::optional<std::string> firstRefusal(const std::vector<std::string>& urls);
};

// Either the request or, when the URL is refused, a sentence saying which URL and why.
struct UrlRequest::Reading {
    std::optional<UrlRequest> request;
    std::string refusal;
};

}  // namespace waypointer
