/*
 * Reads typed values from the JSON objects in the store, converting leniently between numbers,
 * booleans and texts. The boolean and numeric reads answer false or 0 for a missing or unusable
 * value, which IntDefault and FloatDefault rely on to apply their fallbacks. The string, date and
 * object reads report absence instead.
 */
#include "settings/PreferenceReads.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "settings/Iso8601.hpp"

namespace waypointer {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\n\r");
    return text.substr(first, last - first + 1);
}

// The whole text, apart from surrounding white space and a leading plus sign, as a number of
// type T; nothing when anything else is left over.
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    text = trimmed(text);
    // std::from_chars accepts no leading plus sign, so it is removed first. A lone "+" is left in
    // place and fails to parse.
    if (text.size() > 1 && text.front() == '+') {
        text.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so "12abc" ends early and is
    // rejected here; a number too large for T sets the error.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A finite number from a number, a boolean or a numeric text.
std::optional<double> numberFrom(const nlohmann::json& value) {
    std::optional<double> number;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_boolean()) {
        number = value.get<bool>() ? 1.0 : 0.0;
    } else if (value.is_string()) {
        number = parseWhole<double>(value.get_ref<const std::string&>());
    }
    // std::from_chars also reads "inf" and "nan" as doubles, so the result needs this check.
    if (number && !std::isfinite(*number)) {
        return std::nullopt;
    }
    return number;
}

std::int64_t truncatedToInteger(double number) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // The two tests differ because -2^63 fits in 64 bits while 2^63 does not. Casting a number
    // outside the range would be undefined.
    if (number >= limit || number < -limit) {
        return 0;
    }
    return static_cast<std::int64_t>(number);
}

std::int64_t integerFrom(const nlohmann::json& value) {
    // Must come before the signed test: is_number_integer is also true for unsigned numbers, and
    // one above the signed maximum has to give 0 rather than wrap.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? 0
                   : static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_string()) {
        // Whole-number texts are parsed exactly, beyond the precision of a double.
        if (auto exact = parseWhole<std::int64_t>(value.get_ref<const std::string&>())) {
            return *exact;
        }
    }
    // Handles what is left: 3.9 and "3.9" both truncate to 3, true gives 1, and an array or a
    // non-numeric text gives 0.
    return truncatedToInteger(numberFrom(value).value_or(0));
}

bool isTrueText(std::string text) {
    // The unsigned char parameter matters, since std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true" || text == "yes" || text == "1";
}

}  // namespace

bool PreferenceReads::boolForKey(const std::string& key) const {
    const auto value = store_.objectForKey(key);
    if (!value) {
        return false;
    }
    if (value->is_string()) {
        // Texts are matched by word, not by number: the text "2" is false although the number 2 is
        // true.
        return isTrueText(std::string(trimmed(value->get_ref<const std::string&>())));
    }
    return numberFrom(*value).value_or(0) != 0;
}

std::int64_t PreferenceReads::integerForKey(const std::string& key) const {
    const auto value = store_.objectForKey(key);
    return value ? integerFrom(*value) : 0;
}

float PreferenceReads::floatForKey(const std::string& key) const {
    const double number = doubleForKey(key);
    // A double beyond float's range reads as 0, just like a missing key.
    if (std::abs(number) > std::numeric_limits<float>::max()) {
        return 0;
    }
    return static_cast<float>(number);
}

double PreferenceReads::doubleForKey(const std::string& key) const {
    const auto value = store_.objectForKey(key);
    return value ? numberFrom(*value).value_or(0) : 0;
}

std::optional<std::string> PreferenceReads::stringForKey(const std::string& key) const {
    auto value = store_.objectForKey(key);
    // Numbers and booleans are not turned into text; they count as absent.
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<nlohmann::json> PreferenceReads::objectForKey(const std::string& key) const {
    return store_.objectForKey(key);
}

std::optional<std::chrono::system_clock::time_point> PreferenceReads::dateForKey(
    const std::string& key) const {
    const auto text = stringForKey(key);
    // A text that is not a valid date gives the same empty result as a missing key.
    return text ? parseIso8601(*text) : std::nullopt;
}

}  // namespace waypointer
