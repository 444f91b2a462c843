/*
 * Turns a JSON library exception raised during encoding into an empty result; other exceptions
 * pass through.
 */
#include "settings/JSONDefault.hpp"

#include <nlohmann/json.hpp>

namespace waypointer {

std::optional<std::string> encodedJsonText(const std::function<std::string()>& encode) {
    try {
        return encode();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace waypointer
