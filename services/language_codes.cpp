/*
 * Decides which language codes may be used and builds catalogue names from them. Membership in the
 * fixed list is the strict test, used by safeLanguageCode and isCatalogueFileName, while
 * isLanguageTag looks at the form of a tag alone. catalogueFileName joins whatever it is given, so
 * a code from outside goes through safeLanguageCode first.
 */
#include "services/language_codes.h"

#include <algorithm>

#include "platform/log.h"

namespace sg {

namespace {
constexpr std::string_view fileNamePrefix = "local_";
}  // namespace

// The match is exact, letter case included: "pt" is found, "PT" and "pt-BR" are not.
bool isLanguageCode(std::string_view code) {
    return std::find(languageCodes.begin(), languageCodes.end(), code) != languageCodes.end();
}

bool isLanguageTag(std::string_view tag) {
    if (tag.empty() || tag.size() > 35) return false;
    std::size_t subtag = 0;  // characters in the subtag being read
    bool primary = true;
    // Runs one step past the end, where an imagined '-' closes the last subtag by the same check
    // as the others. So "pt-BR" passes, and "en-" fails because its last subtag is empty.
    for (std::size_t i = 0; i <= tag.size(); ++i) {
        const char c = i < tag.size() ? tag[i] : '-';
        if (c == '-' || c == '_') {
            if (subtag < (primary ? 2u : 1u)) return false;
            primary = false;
            subtag = 0;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Digits are allowed only after the primary subtag: "es-419" passes, "4s" does not.
        if (!letter && !(digit && !primary)) return false;
        if (++subtag > 8) return false;
    }
    return true;
}

std::string safeLanguageCode(std::string_view code, std::string_view from) {
    if (isLanguageCode(code)) return std::string(code);
    Log::warning("unknown language code " + Log::quoted(code, 40) + " from " + std::string(from) + ": \"" +
                 std::string(fallbackLanguage) + "\" is used");
    return std::string(fallbackLanguage);
}

std::string catalogueFileName(std::string_view code) { return std::string(fileNamePrefix) + std::string(code); }

bool isCatalogueFileName(std::string_view fileName) {
    return fileName.starts_with(fileNamePrefix) && isLanguageCode(fileName.substr(fileNamePrefix.size()));
}

}  // namespace sg
