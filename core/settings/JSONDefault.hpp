#pragma once

#include <functional>
#include <optional>
#include <string>

#include "settings/StringDefault.hpp"

namespace waypointer {

// The text `encode` gives, or none when it fails on a value JSON cannot hold (a text that is
// not UTF-8).
std::optional<std::string> encodedJsonText(const std::function<std::string()>& encode);

// A setting whose text is the compact JSON form of a value of T. T provides
// `static std::optional<T> fromJsonText(const std::string&)` and `std::string toJsonText()`.
// The typed value and the text are kept in step: a text that does not decode reads as an
// absent typed value, and assigning a typed value writes its JSON text when that differs.
template <typename T>
class JSONDefault : public StringDefault {
public:
    JSONDefault(PreferencesStore& store, std::string key)
        : StringDefault(store, std::move(key)), typedValue_(decode(value())) {}

    const std::optional<T>& typedValue() const { return typedValue_; }

    // Absent removes the key. A value that cannot be encoded (for example a text that is not
    // UTF-8) is kept in memory but leaves the stored text unchanged.
    void setTypedValue(const std::optional<T>& typedValue) {
        typedValue_ = typedValue;
        if (!typedValue_) {
            setValue(std::nullopt);
            return;
        }
        if (auto text = encodedJsonText([this] { return typedValue_->toJsonText(); })) {
            setValue(std::move(text));
        }
    }

    void importValue(const CodableDefault& value) override {
        StringDefault::importValue(value);
        typedValue_ = decode(this->value());
    }

    bool reloadFromStore() override {
        if (!StringDefault::reloadFromStore()) {
            return false;
        }
        typedValue_ = decode(this->value());
        return true;
    }

private:
    static std::optional<T> decode(const std::optional<std::string>& text) {
        return text ? T::fromJsonText(*text) : std::nullopt;
    }

    std::optional<T> typedValue_;
};

}  // namespace waypointer
