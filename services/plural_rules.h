#pragma once
// Which plural form a count takes in each of the ten languages: the CLDR plural rules for whole
// numbers. Texts that put a number before a noun ("1 Key", "3 Keys") have one catalogue entry per
// form ("chapter_price.one", "chapter_price.few", ...). The rules are written out here rather than
// read from ICU's plural data, so that a build whose ICU carries no locale data counts right too.

#include <span>
#include <string_view>

namespace sg {

enum class PluralForm { Zero, One, Two, Few, Many, Other };

// The form of the count in the language; a code outside the ten is counted as English.
// Negative counts take the form of their absolute value.
[[nodiscard]] PluralForm pluralForm(std::string_view language, long long count);

// "zero", "one", "two", "few", "many", "other": the suffix of a form's catalogue key.
[[nodiscard]] std::string_view pluralFormName(PluralForm form);

// The forms whole numbers take in the language, in the order above: the entries a counted text
// needs in that language's catalogue.
[[nodiscard]] std::span<const PluralForm> pluralFormsOf(std::string_view language);

}  // namespace sg
