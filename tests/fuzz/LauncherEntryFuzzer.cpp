// The a{sv} properties of a LauncherEntry Update, as QtDBus hands them over. Each line of the
// input is one property, "NAME TYPE VALUE", where TYPE is a D-Bus type code (y n q i u x t d b
// s) and VALUE is read as that type; a line that does not read is left out.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzCheck.hpp"
#include "icons/LauncherEntryState.hpp"

using namespace waypointer;
using fuzzing::require;
using linux_platform::LauncherEntryState;

namespace {

// Whole numbers read with strtoll/strtoull: out of range reads as no value.
std::optional<long long> signedNumber(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier line would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be the number: "12x" stops at the x and gives no value, and text without
    // digits leaves end at the start.
    return errno == 0 && end != text.c_str() && *end == '\0' ? std::optional(number) : std::nullopt;
}

std::optional<unsigned long long> unsignedNumber(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    // strtoull accepts a minus sign and negates in the unsigned type, so "-1" is not rejected: it
    // becomes the largest value, and as type y it ends up as 255.
    const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0' ? std::optional(number) : std::nullopt;
}

// Narrowed as the bus's own type would hold it: a byte wraps, as the wire keeps 8 bits.
template <typename T, typename Number>
QVariant narrowed(const std::optional<Number>& number) {
    // 300 as a byte becomes 44, and 40000 as a short becomes -25536. No number gives an invalid
    // QVariant, which propertiesOf drops.
    return number ? QVariant::fromValue(static_cast<T>(*number)) : QVariant();
}

// Gives an invalid QVariant for an unknown type code or an unreadable whole number. Types d, b and
// s accept whatever text they get.
QVariant valueOf(char type, const std::string& text) {
    switch (type) {
        case 'y':
            return narrowed<uchar>(unsignedNumber(text));
        case 'n':
            return narrowed<short>(signedNumber(text));
        case 'q':
            return narrowed<ushort>(unsignedNumber(text));
        case 'i':
            return narrowed<int>(signedNumber(text));
        case 'u':
            return narrowed<uint>(unsignedNumber(text));
        case 'x':
            return narrowed<qlonglong>(signedNumber(text));
        case 't':
            return narrowed<qulonglong>(unsignedNumber(text));
        case 'd':
            // Without an end pointer, text that is no number reads as 0, so a line of this type is
            // kept.
            return QVariant(std::strtod(text.c_str(), nullptr));
        case 'b':
            return QVariant(text == "1" || text == "true");
        case 's':
            return QVariant(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        default:
            return {};
    }
}

QVariantMap propertiesOf(const std::string& input) {
    QVariantMap properties;
    std::istringstream lines(input);
    std::string line;
    while (std::getline(lines, line)) {
        const auto nameEnd = line.find(' ');
        // Besides the space there must be at least one character for the type: "count " has size 6
        // and nameEnd 5, and 7 > 6 skips it.
        if (nameEnd == std::string::npos || nameEnd + 2 > line.size()) {
            continue;
        }
        // In "count x 42" the space is at 5, the type at 6 and the value starts at 8; the
        // character between type and value is not looked at. For "count x" the size is 7, and the
        // test avoids a substr past the end, which would throw.
        const std::string value = nameEnd + 3 <= line.size() ? line.substr(nameEnd + 3) : "";
        const QVariant decoded = valueOf(line[nameEnd + 1], value);
        if (decoded.isValid()) {
            // insert replaces an earlier value of the same name, so the last readable line for a
            // name wins.
            properties.insert(QString::fromUtf8(line.data(), static_cast<qsizetype>(nameEnd)),
                              decoded);
        }
    }
    return properties;
}

// Has to cover each integer type that valueOf can make; one left out here would be taken for a
// wrong type by checkUpdate.
bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

// Applies the properties to copies of the earlier state, so that the results can be compared with
// it and with each other. A failed check ends the process.
void checkUpdate(const LauncherEntryState& before, const QVariantMap& properties) {
    LauncherEntryState state = before;
    state.apply(properties);

    LauncherEntryState again = before;
    again.apply(properties);
    require(again == state, "the same properties give the same state");
    again.apply(properties);
    require(again == state, "an Update told twice changes nothing more");

    const auto badge = state.badge();
    require(badge.has_value() == (state.countVisible && state.count > 0),
            "a count shows exactly while it is visible and above 0");
    require(!badge || *badge == std::to_string(state.count), "the badge is the count");

    const QVariant count = properties.value(QStringLiteral("count"));
    // A missing property comes back as an invalid QVariant, which is no integer, so this one check
    // covers both a missing count and one of another type.
    require(isInteger(count) || state.count == before.count,
            "a count left out or of another type keeps the earlier one");
    // An unsigned 64-bit count above the signed maximum would turn negative in toLongLong and
    // escape the check below. The other integer types fit in a signed 64-bit number.
    const bool sentPositive =
        count.typeId() == QMetaType::ULongLong ? count.toULongLong() > 0 : count.toLongLong() > 0;
    require(!isInteger(count) || !sentPositive || state.count > 0,
            "a count sent as positive stays positive, however large");
    const QVariant visible = properties.value(QStringLiteral("count-visible"));
    require(visible.typeId() == QMetaType::Bool || state.countVisible == before.countVisible,
            "count-visible left out or of another type keeps the earlier one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QVariantMap properties =
        propertiesOf(std::string(reinterpret_cast<const char*>(data), size));
    // Each input is tried on an empty state, on a visible 42 and on a visible -3. The last must
    // show no badge unless the properties bring the count above 0.
    for (const LauncherEntryState& before :
         {LauncherEntryState{}, LauncherEntryState{42, true}, LauncherEntryState{-3, true}}) {
        checkUpdate(before, properties);
    }
    return 0;
}
