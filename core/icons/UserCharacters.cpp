#include "icons/UserCharacters.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace waypointer {

namespace {

using TextPtr = std::unique_ptr<UText, decltype(&utext_close)>;
using BreaksPtr = std::unique_ptr<UBreakIterator, decltype(&ubrk_close)>;

}  // namespace

// ICU's extended grapheme clusters, read straight from the UTF-8 text: its boundaries are byte
// offsets into it.
std::vector<std::string> userCharacters(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const TextPtr utf8(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status),
        &utext_close);
    const BreaksPtr breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    ubrk_setUText(breaks.get(), utf8.get(), &status);
    if (U_FAILURE(status)) {
        // Without ICU's data nothing can be split: the text stays whole rather than lost.
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
    }
    std::vector<std::string> characters;
    int32_t start = ubrk_first(breaks.get());
    for (int32_t end = ubrk_next(breaks.get()); end != UBRK_DONE;
         start = end, end = ubrk_next(breaks.get())) {
        characters.push_back(
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    return characters;
}

}  // namespace waypointer
