#pragma once
// The ten interface and story languages. A language code comes from the store and from the
// host and becomes part of a file name, so only these codes are ever used.

#include <array>
#include <string>
#include <string_view>

namespace sg {

// In the order of the language menu.
inline constexpr std::array<std::string_view, 10> languageCodes{"en", "de", "ar", "es", "fr",
                                                                "it", "pt", "pl", "ru", "tr"};
inline constexpr std::string_view fallbackLanguage = "en";

[[nodiscard]] bool isLanguageCode(std::string_view code);
// A language tag as a device reports one: a primary tag of 2 to 8 letters, then subtags of 1 to
// 8 letters or digits after "-" or "_" ("ja", "pt-BR", "zh_Hant_TW"), at most 35 characters.
[[nodiscard]] bool isLanguageTag(std::string_view tag);
// The code when it is one of the ten; otherwise "en", with a warning that says where the
// refused code came from.
[[nodiscard]] std::string safeLanguageCode(std::string_view code, std::string_view from);
// "local_" + the code: the file name of a catalogue.
[[nodiscard]] std::string catalogueFileName(std::string_view code);
// True for "local_" followed by one of the ten codes.
[[nodiscard]] bool isCatalogueFileName(std::string_view fileName);

}  // namespace sg
