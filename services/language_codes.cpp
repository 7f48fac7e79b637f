#include "services/language_codes.h"

#include <algorithm>

#include "platform/log.h"

namespace sg {

namespace {
constexpr std::string_view fileNamePrefix = "local_";

// Control bytes and quotes would garble the message; show them as escapes.
std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 40)) {
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 40) out += "...";
    return out;
}
}  // namespace

bool isLanguageCode(std::string_view code) {
    return std::find(languageCodes.begin(), languageCodes.end(), code) != languageCodes.end();
}

std::string safeLanguageCode(std::string_view code, std::string_view from) {
    if (isLanguageCode(code)) return std::string(code);
    Log::warning("unknown language code \"" + printable(code) + "\" from " + std::string(from) + ": \"" +
                 std::string(fallbackLanguage) + "\" is used");
    return std::string(fallbackLanguage);
}

std::string catalogueFileName(std::string_view code) { return std::string(fileNamePrefix) + std::string(code); }

bool isCatalogueFileName(std::string_view fileName) {
    return fileName.starts_with(fileNamePrefix) && isLanguageCode(fileName.substr(fileNamePrefix.size()));
}

}  // namespace sg
