/*
 * Picks the plural form of a whole number by language and lists the forms each language uses. The
 * two answers must agree: a form that pluralForm can return for a language has to be in the array
 * pluralFormsOf gives for it, or a counted text would lack that entry. Both compare codes exactly
 * and treat an unknown one as English.
 */
#include "services/plural_rules.h"

#include <array>
#include <cstdlib>

namespace sg {

namespace {

using enum PluralForm;

bool between(long long value, long long low, long long high) { return value >= low && value <= high; }

// Spanish, French, Italian and Portuguese say "de" after whole millions: "1 million de clés".
bool wholeMillions(long long n) { return n != 0 && n % 1000000 == 0; }

// Polish and Russian: 2-4, 22-24, ... but not 12-14.
bool fewSlavic(long long n) { return between(n % 10, 2, 4) && !between(n % 100, 12, 14); }

// These arrays have static storage, so the spans handed out by pluralFormsOf stay valid.
constexpr std::array englishForms{One, Other};
constexpr std::array frenchForms{One, Many, Other};
constexpr std::array slavicForms{One, Few, Many};  // "other" is for fractions
constexpr std::array arabicForms{Zero, One, Two, Few, Many, Other};

}  // namespace

PluralForm pluralForm(std::string_view language, long long count) {
    // The remainder tests below rely on a count that is not negative, since % keeps the sign in
    // C++.
    const long long n = count < 0 ? -count : count;
    if (language == "ar") {
        if (n == 0) return Zero;
        if (n == 1) return One;
        if (n == 2) return Two;
        // The last two digits decide: 103 is Few and 111 is Many, while 100, 101 and 102 fall
        // through to Other.
        if (between(n % 100, 3, 10)) return Few;
        if (between(n % 100, 11, 99)) return Many;
        return Other;
    }
    if (language == "fr" || language == "pt") {
        // Zero is singular here, unlike in Spanish and Italian, where 0 gives Other. 2 gives Other
        // and 2000000 gives Many.
        if (n <= 1) return One;
        return wholeMillions(n) ? Many : Other;
    }
    if (language == "es" || language == "it") {
        if (n == 1) return One;
        return wholeMillions(n) ? Many : Other;
    }
    if (language == "pl") {
        if (n == 1) return One;
        // Only 1 itself is One in Polish: 21 gives Many, 22 gives Few and 12 gives Many.
        return fewSlavic(n) ? Few : Many;
    }
    if (language == "ru") {
        // Russian goes by the last digit: 1, 21 and 101 are One, but 11 and 111 are Many.
        if (n % 10 == 1 && n % 100 != 11) return One;
        return fewSlavic(n) ? Few : Many;
    }
    // English, German, Turkish and anything else.
    return n == 1 ? One : Other;
}

std::string_view pluralFormName(PluralForm form) {
    switch (form) {
        case Zero: return "zero";
        case One: return "one";
        case Two: return "two";
        case Few: return "few";
        case Many: return "many";
        case Other: return "other";
    }
    return "other";
}

std::span<const PluralForm> pluralFormsOf(std::string_view language) {
    if (language == "ar") return arabicForms;
    if (language == "fr" || language == "pt" || language == "es" || language == "it") return frenchForms;
    if (language == "pl" || language == "ru") return slavicForms;
    return englishForms;
}

}  // namespace sg
