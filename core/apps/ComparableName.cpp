/*
 * Builds the key for sorting and searching names with ICU.
 */
#include "apps/ComparableName.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace waypointer {

std::string comparableName(const std::string& name) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    // The root locale keeps keys independent of the user's language; Turkish rules, for one, lower
    // "I" to a dotless letter.
    text.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composed = icu::Normalizer2::getNFCInstance(status);
    // If normalizing fails, the lower-cased text still serves as the key.
    if (U_SUCCESS(status)) {
        const icu::UnicodeString normalized = composed->normalize(text, status);
        if (U_SUCCESS(status)) {
            text = normalized;
        }
    }
    std::string key;
    return text.toUTF8String(key);
}

}  // namespace waypointer
