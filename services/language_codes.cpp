#include "services/language_codes.h"

#include <algorithm>

#include "platform/log.h"

namespace sg {

namespace {
constexpr std::string_view fileNamePrefix = "local_";
}  // namespace

bool isLanguageCode(std::string_view code) {
    return std::find(languageCodes.begin(), languageCodes.end(), code) != languageCodes.end();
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
