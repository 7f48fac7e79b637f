// Texts with numbers in them: the plural form a count takes in each of the ten languages (held
// against ICU's plural rules), the lookup of a counted text's form with its fallbacks, the
// placeholders, and self-localising labels that code gives a key with numbers.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include "services/arabic_text.h"
#include "services/language_codes.h"
#include "services/plural_rules.h"
#include "services/text_catalogue.h"
#include "services/tx_loc.h"
#include "tests/services/text_fixture.h"

namespace sg::test {
namespace {

// Sample counts for the comparison with ICU. Plural rules mostly look at a number's last one or
// two digits, so the dense range meets every such ending several times over; the larger counts are
// there for rules that treat whole millions apart, as French and Spanish do.
std::vector<long long> countsToCompare() {
    std::vector<long long> counts;
    for (long long n = 0; n <= 1200; ++n) counts.push_back(n);
    // Whole millions, their close neighbours, and 1000011 and 1000112, whose endings 11 and 12 are
    // exceptions in some languages.
    for (long long n : {2000000LL, 1000000LL, 1000001LL, 1000002LL, 3000000LL, 10000000LL, 1000000000LL, 1000011LL,
                        1000112LL, 21000000LL})
        counts.push_back(n);
    return counts;
}

// Two checks per language: each count's form against ICU's, then the set of forms those counts
// took against pluralFormsOf. The second fails both for a form left out and for one listed that no
// sampled whole number takes, such as Russian "other", which only fractions use.
TEST(PluralForms, WholeNumbersTakeTheFormICUsRulesGiveThemInEachLanguage) {
    for (std::string_view language : languageCodes) {
        SCOPED_TRACE(language);
        UErrorCode status = U_ZERO_ERROR;
        // forLocale hands over ownership of the rules. They may be used only once the status is
        // checked.
        std::unique_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(std::string(language).c_str()), status));
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        std::set<std::string> taken;
        for (long long n : countsToCompare()) {
            std::string expected;
            // toUTF8String appends, so the string has to be a fresh one for each count.
            rules->select(static_cast<double>(n)).toUTF8String(expected);
            const std::string_view form = pluralFormName(pluralForm(language, n));
            ASSERT_EQ(form, expected) << n;
            taken.insert(expected);
        }
        // The forms a language's catalogue needs are exactly those whole numbers take.
        std::set<std::string> listed;
        for (PluralForm f : pluralFormsOf(language)) listed.insert(std::string(pluralFormName(f)));
        EXPECT_EQ(listed, taken);
    }
}

// The sign is dropped before the rule is applied: -21 counts as 21, which is "one" in Russian
// although 11 is not. An empty language code is treated like an unknown one.
TEST(PluralForms, ANegativeCountTakesTheFormOfItsSizeAndAnUnknownLanguageCountsAsEnglish) {
    EXPECT_EQ(pluralForm("ru", -21), PluralForm::One);
    EXPECT_EQ(pluralForm("ar", -2), PluralForm::Two);
    EXPECT_EQ(pluralForm("xx", 1), PluralForm::One);
    EXPECT_EQ(pluralForm("xx", 3), PluralForm::Other);
    EXPECT_EQ(pluralForm("", 0), PluralForm::Other);
}

struct CountedCase {
    const char* language;
    long long count;
    const char* shown;
};

TEST(CountedTexts, EachCountShowsItsFormWithTheNumber) {
    // The Arabic texts for zero, one and two hold no placeholder, so no digit is shown for them.
    // Russian has no "other" entry here, so a wrongly chosen form cannot be hidden by that
    // fallback.
    TextTable table{{"keys.one", "{0} ключ"}, {"keys.few", "{0} ключа"}, {"keys.many", "{0} ключей"},
                    {"gift.zero", "لا مفاتيح"}, {"gift.one", "مفتاح واحد"}, {"gift.two", "مفتاحان"},
                    {"gift.few", "{0} مفاتيح"}, {"gift.many", "{0} مفتاحًا"}, {"gift.other", "{0} مفتاح"},
                    {"price.one", "{0} Key"}, {"price.other", "{0} Keys"}};
    // The endings decide: in Russian 21 takes "one" but 11 takes "many"; in Arabic 7 is "few", 11
    // is "many" and 100 is "other".
    const CountedCase cases[] = {{"ru", 1, "1 ключ"},       {"ru", 3, "3 ключа"},       {"ru", 5, "5 ключей"},
                                 {"ru", 11, "11 ключей"},   {"ru", 21, "21 ключ"},      {"ru", 22, "22 ключа"},
                                 {"ar", 0, "لا مفاتيح"},    {"ar", 1, "مفتاح واحد"},    {"ar", 2, "مفتاحان"},
                                 {"ar", 7, "7 مفاتيح"},     {"ar", 11, "11 مفتاحًا"},   {"ar", 100, "100 مفتاح"},
                                 {"en", 1, "1 Key"},        {"en", 0, "0 Keys"},        {"en", 2, "2 Keys"}};
    const char* keys[] = {"keys", "gift", "price"};
    for (const auto& c : cases) {
        const std::string_view language(c.language);
        // One table serves the three languages, so each has its own key to keep their forms from
        // mixing.
        const char* key = language == "ru" ? keys[0] : language == "ar" ? keys[1] : keys[2];
        EXPECT_EQ(lookupCounted(&table, c.language, key, c.count), c.shown) << c.language << " " << c.count;
    }
}

// Each table lacks one more step of the chain. A missing "two" goes to "other", not to the "one"
// that is also there, and the number is filled in whichever entry is used. At the end the key
// itself is returned, also when there is no table.
TEST(CountedTexts, AMissingFormFallsBackToOtherThenToThePlainKeyThenToTheKey) {
    const TextTable withOther{{"diamonds.one", "Diamant"}, {"diamonds.other", "{0} Diamanten"}};
    EXPECT_EQ(lookupCounted(&withOther, "ar", "diamonds", 2), "2 Diamanten") << "no 'two': the other form";
    const TextTable plainOnly{{"diamonds", "{0} Diamonds"}};
    EXPECT_EQ(lookupCounted(&plainOnly, "de", "diamonds", 4), "4 Diamonds");
    const TextTable emptyForm{{"diamonds.one", ""}, {"diamonds.other", "{0} Diamanten"}};
    EXPECT_EQ(lookupCounted(&emptyForm, "de", "diamonds", 1), "1 Diamanten") << "an empty text counts as none";
    EXPECT_EQ(lookupCounted(&plainOnly, "de", "keys", 1), "keys");
    EXPECT_EQ(lookupCounted(nullptr, "de", "keys", 1), "keys");
}

// With two arguments, {2} and {10} are out of range and stay as written, while {01} is read as 1
// and gives "6". In "{{0}}" only the inner placeholder is replaced, so the outer braces remain:
// "{3}".
TEST(Placeholders, EachNumberedPlaceholderTakesItsArgumentAndAnythingElseStays) {
    const std::vector<std::string> args{"3", "6"};
    const std::pair<const char*, const char*> cases[] = {
        {"Chapter {0}/{1}", "Chapter 3/6"}, {"{1} of {0}", "6 of 3"},  {"{0}{0}", "33"},
        {"no placeholder", "no placeholder"}, {"{2} stays", "{2} stays"}, {"{x} {} {", "{x} {} {"},
        {"{{0}}", "{3}"},                     {"}{0", "}{0"},             {"{10} {01}", "{10} 6"},
    };
    for (const auto& [text, filled] : cases) EXPECT_EQ(fillPlaceholders(text, args), filled) << text;
    EXPECT_EQ(fillPlaceholders("{0} left", {}), "{0} left");
}

class LabelWithNumbers : public TextFixture {
protected:
    // The dereference relies on tx_LOC::of returning a component for any object that has a Text.
    tx_LOC& labelOn(GameObject& parent) {
        Text& label = makeLabel(parent, 600, "authored");
        return *tx_LOC::of(&label.gameObject());
    }
    static std::string textOf(tx_LOC& loc) { return loc.gameObject().getComponent<Text>()->text; }
};

TEST_F(LabelWithNumbers, KeepsItsNumbersAcrossCatalogueLoadsAndReactivation) {
    // The catalogues must be in the pack before SetLanguage loads them.
    pack.write("Languages/Other/local_en.txt",
               catalogue({{"heading", "Chapter {0}/{1}"}, {"price.one", "{0} Key"}, {"price.other", "{0} Keys"}}));
    pack.write("Languages/Other/local_pl.txt",
               catalogue({{"heading", "Rozdział {0}/{1}"}, {"price.one", "{0} klucz"}, {"price.few", "{0} klucze"},
                          {"price.many", "{0} kluczy"}}));
    // The language preference and the loaded catalogue are changed together, here and for Polish
    // below, so that the plural rule and the texts belong to the same language.
    prefs().setString("Language", "en");
    startEngine();
    TxtUIMng::SetLanguage("local_en");
    GameObject& canvas = makeCanvas();
    GameObject& dialog = canvas.createChild("Dialog");
    tx_LOC& heading = labelOn(dialog);
    tx_LOC& price = labelOn(dialog);
    heading.Show("heading", {"2", "6"});
    price.ShowCount("price", 5);
    EXPECT_EQ(textOf(heading), "Chapter 2/6");
    EXPECT_EQ(textOf(price), "5 Keys");

    engine->prefs().setString("Language", "pl");
    // Neither label is shown again by hand: the load refreshes them from the key and numbers they
    // keep. The count itself has to be kept, not its form, since 5 is "other" in English but
    // "many" in Polish.
    TxtUIMng::SetLanguage("local_pl");
    EXPECT_EQ(textOf(heading), "Rozdział 2/6");
    EXPECT_EQ(textOf(price), "5 kluczy");
    price.ShowCount("price", 2);
    EXPECT_EQ(textOf(price), "2 klucze");

    // Shown while hidden: the text comes when the label is shown.
    dialog.setActive(false);
    // On an inactive object the new key and numbers are only remembered; the old text stays until
    // activation applies them.
    heading.Show("heading", {"3", "6"});
    EXPECT_EQ(textOf(heading), "Rozdział 2/6");
    dialog.setActive(true);
    EXPECT_EQ(textOf(heading), "Rozdział 3/6");
    // Back to a plain key: the numbers go.
    heading.Show("heading");
    EXPECT_EQ(textOf(heading), "Rozdział {0}/{1}");
}

// The component goes on the object that holds the Text, not on the button asked about, and asking
// again through either object returns the same one.
TEST_F(LabelWithNumbers, TheLabelOfAnObjectGetsOneLocalisingComponent) {
    startEngine();
    GameObject& canvas = makeCanvas();
    GameObject& button = canvas.createChild("Button");
    Text& label = makeLabel(button, 300, "authored");
    tx_LOC* first = tx_LOC::of(&button);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), &label.gameObject()) << "the child's label";
    EXPECT_EQ(tx_LOC::of(&button), first);
    EXPECT_EQ(tx_LOC::of(&label.gameObject()), first);
    // The canvas has a label elsewhere, under the button, but a childless object without a Text
    // does not pick it up.
    EXPECT_EQ(tx_LOC::of(&canvas.createChild("Empty")), nullptr);
    EXPECT_EQ(tx_LOC::of(nullptr), nullptr);
}

TEST_F(LabelWithNumbers, InArabicTheFilledTextIsLaidOutRightToLeft) {
    // "الفصل 2": the number stays as digits.
    pack.write("Languages/Other/local_ar.txt", catalogue({{"number", "\u0627\u0644\u0641\u0635\u0644 {0}"}}));
    prefs().setString("Language", "ar");
    startEngine();
    GameObject& canvas = makeCanvas();
    scene->createRoot("RTL").addComponent<ArabicText>();
    TxtUIMng::SetLanguage("local_ar");
    tx_LOC& label = labelOn(canvas);
    label.Show("number", {"2"});
    // Right after Show the text is filled in but still in reading order; the reordering comes at a
    // later frame end.
    EXPECT_EQ(textOf(label), "\u0627\u0644\u0641\u0635\u0644 2");
    frames(2);
    // The reference has the same text and the same width of 600 as the label, because the width
    // decides where rows break and so how the words are reordered.
    Text& reference = makeLabel(canvas, 600, "\u0627\u0644\u0641\u0635\u0644 2");
    fixDirection(reference, false, false);
    EXPECT_EQ(textOf(label), reference.text) << "shaped and right to left after two frame ends";
}

}  // namespace
}  // namespace sg::test
