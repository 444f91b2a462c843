#include "icons/LauncherEntryState.hpp"

#include <algorithm>
#include <limits>

namespace waypointer::linux_platform {

namespace {

// A count of any integer type the bus carries; publishers send int64, but not all of them.
std::optional<std::int64_t> integerValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return value.toLongLong();
        case QMetaType::ULongLong:
            return static_cast<std::int64_t>(std::min<qulonglong>(
                value.toULongLong(), std::numeric_limits<std::int64_t>::max()));
        default:
            return std::nullopt;
    }
}

}  // namespace

void LauncherEntryState::apply(const QVariantMap& properties) {
    if (const auto shown = integerValue(properties.value(QStringLiteral("count")))) {
        count = *shown;
    }
    const QVariant visible = properties.value(QStringLiteral("count-visible"));
    if (visible.typeId() == QMetaType::Bool) {
        countVisible = visible.toBool();
    }
}

std::optional<std::string> LauncherEntryState::badge() const {
    if (!countVisible || count < 1) {
        return std::nullopt;
    }
    return std::to_string(count);
}

}  // namespace waypointer::linux_platform
