#include "apps/NaturalSortKey.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>

#include "apps/ComparableName.hpp"

namespace waypointer {

namespace {

// The user's language, or the common rules where none is set: the POSIX locale's collation
// puts every capital letter before all small ones.
std::unique_ptr<icu::Collator> makeCollator() {
    const icu::Locale& user = icu::Locale::getDefault();
    const bool posix = std::strcmp(user.getName(), "en_US_POSIX") == 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : user, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

}  // namespace

std::string naturalSortKey(const std::string& name) {
    static const std::unique_ptr<icu::Collator> collator = makeCollator();
    if (!collator) {
        return comparableName(name);
    }
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    std::string key(64, '\0');
    for (;;) {
        const int32_t length = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()),
                                                    static_cast<int32_t>(key.size()));
        if (length <= static_cast<int32_t>(key.size())) {
            // The length counts the key's closing zero byte, which the comparison need not see.
            key.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
            return key;
        }
        key.resize(static_cast<std::size_t>(length));
    }
}

}  // namespace waypointer
