// Texts: keys without English text, keys missing per language, catalogue lines whose effect
// would surprise an author.

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "platform/game_object.h"
#include "services/interface_keys.h"
#include "services/language_codes.h"
#include "services/plural_rules.h"
#include "services/tx_loc.h"
#include "story/char_control.h"
#include "story/model/node_manager.h"
#include "tools/authoring/lint.h"
#include "tools/authoring/text_uses.h"

namespace sg {

namespace {

// Checks that every text the pack shows has an entry in its language catalogues, and that the
// catalogue files parse the way their author expects. checkTexts first has checkCatalogueFiles
// parse each file into a table keyed by path, while CatalogueLines watches the parse line by line
// and reports odd lines. The later checks look keys up in those tables, so the parse must come
// first. A used key without English text is mostly an error at the place that uses it; gaps in
// other languages are gathered by missingPerLanguage into one warning per file and user.
constexpr std::string_view keyPrefix = "msgid \"";
constexpr std::string_view textPrefix = "msgstr \"";

// The limit counts bytes, not characters. The loop steps back over UTF-8 continuation bytes (top
// bits 10) so that no character is cut in half: if a two-byte character fills bytes 39 and 40, cut
// moves from 40 to 39 and the whole character is left out.
std::string shortened(std::string_view text, std::size_t most = 40) {
    if (text.size() <= most) return std::string(text);
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string languageName(std::string_view code) {
    static const std::map<std::string_view, std::string> names{
        {"en", "English"}, {"de", "German"},  {"ar", "Arabic"},  {"es", "Spanish"}, {"fr", "French"},
        {"it", "Italian"}, {"pt", "Portuguese"}, {"pl", "Polish"}, {"ru", "Russian"}, {"tr", "Turkish"}};
    auto it = names.find(code);
    // A code outside the table is shown as it is, so a message still names the language.
    return it == names.end() ? std::string(code) : it->second;
}

// Follows the game's parse of one catalogue line by line and names the surprising lines.
class CatalogueLines {
public:
    CatalogueLines(Findings& findings, std::string file, CatalogueKind kind)
        : findings_(findings), file_(std::move(file)), kind_(kind) {}

    // Called once per line, in file order. What is wrong with an entry often shows only on a later
    // line, so the cases compare the new effect with previous_ and may report at lastKeyLine_
    // instead of the current line.
    void operator()(const CatalogueLine& l) {
        const int at = static_cast<int>(l.number);
        // The three bytes are the UTF-8 byte-order mark. They sit in front of the key prefix,
        // which is why the first line does not match it.
        if (l.number == 1 && l.line.starts_with("\xEF\xBB\xBF"))
            error(at, "the file starts with a byte-order mark: its first line is not read as a key line");
        switch (l.effect) {
            case CatalogueLineEffect::Skipped:
                // The counter rises for non-empty lines only, so blank lines at the top are fine
                // and a longer preamble gives a single warning, at its first line.
                if (!l.line.empty() && skipped_++ == 0)
                    warning(at, "text before the first key line is skipped");
                break;
            case CatalogueLineEffect::Key:
                // This looks back at the entry before, so it must run while lastKey_ and
                // lastKeyLine_ still describe that entry; they are overwritten further down in
                // this case.
                if (previous_ == CatalogueLineEffect::Key)
                    error(lastKeyLine_, "key '" + lastKey_ + "' has no text line: it gets no entry");
                else if (previous_ == CatalogueLineEffect::Text)
                    error(lastKeyLine_, "the entry '" + lastKey_ +
                                            "' has no empty line after its text: it is never stored (the next key "
                                            "line takes its place)");
                quoteCheck(l, "key");
                if (auto [it, fresh] = keyLines_.try_emplace(std::string(l.key), at); !fresh)
                    error(at, "key '" + std::string(l.key) + "' appears a second time (first at line " +
                                  std::to_string(it->second) +
                                  "): the game removes the earlier entry, and keeps this one only when a further "
                                  "empty line follows it");
                lastKey_ = std::string(l.key);
                lastKeyLine_ = at;
                break;
            case CatalogueLineEffect::Text:
                quoteCheck(l, "text");
                splittableUnit(l);
                // previous_ is empty before the first line and then compares unequal to every
                // effect, so a text line at the very top also counts as having no key line before
                // it.
                if (previous_ == CatalogueLineEffect::Text)
                    error(at, "a second text line for '" + lastKey_ + "': it replaces the first");
                else if (previous_ != CatalogueLineEffect::Key)
                    error(at, "a text line with no key line before it: it ends up in the text of '" + lastKey_ + "'");
                break;
            case CatalogueLineEffect::Stored:
                // An empty line straight after a key line still stores an entry, using the text
                // the parser holds at that moment. Quoting that text shows the author which line
                // leaked into the wrong key.
                if (previous_ == CatalogueLineEffect::Key)
                    error(lastKeyLine_, "key '" + std::string(l.key) + "' has no text line: it takes the text above (\"" +
                                            shortened(l.text) + "\")");
                // Remembered for the Replaced case, where an empty stored text means that a text
                // of several lines may follow, while a non-empty one means the entry was already
                // complete.
                storedText_ = std::string(l.text);
                break;
            case CatalogueLineEffect::RemovedRepeat:
                break;  // said at the repeated key line
            case CatalogueLineEffect::Appended:
                wideInInterface(l);
                break;
            case CatalogueLineEffect::Replaced:
                // Tested first so that a prefix with two blanks gets its own explanation instead
                // of the general message about replaced text.
                if (wideInInterface(l)) break;
                if (previous_ == CatalogueLineEffect::Key) {
                    error(at, "key '" + std::string(l.key) + "' has no text line: this line becomes its text");
                } else if (!storedText_.empty()) {
                    // The entry already had its text and its closing empty line. A further empty
                    // line wipes that text, and any other line takes its place, so the two get
                    // different messages.
                    if (l.line.empty())
                        error(at, "a second empty line after '" + std::string(l.key) +
                                      "' empties its text (the key would be shown)");
                    else
                        error(at, "this line replaces the text of '" + std::string(l.key) +
                                      "' just above (an entry ends with one empty line; a text of several lines "
                                      "starts after an empty text)");
                } else if (l.line.empty()) {
                    // After an empty text, a non-empty line is the normal start of a text of
                    // several lines and passes without a finding. Only a further empty line is
                    // reported.
                    error(at, "a second empty line after the empty text of '" + std::string(l.key) +
                                  "': its lines would start with a line break");
                }
                break;
            case CatalogueLineEffect::Unstored:
                // Reported at the key line, since the trouble is a missing line at the end of the
                // file and the key shows which entry is lost.
                error(lastKeyLine_, "the last entry '" + std::string(l.key) +
                                        "' has no empty line after it and is not stored");
                break;
        }
        // Must stay after the switch: each case still needs the effect of the line before.
        previous_ = l.effect;
    }

private:
    void quoteCheck(const CatalogueLine& l, const char* what) {
        // A line with nothing but its prefix is tested first because the prefix itself ends in a
        // quote and would pass the test below.
        if (l.prefixOnly) {
            error(static_cast<int>(l.number), std::string("this ") + what +
                                                  " line holds only its prefix: its content is empty");
        } else if (!l.line.ends_with('"')) {
            // The last character is taken off whatever it is, so a key line ending in abc without
            // the quote yields ab.
            error(static_cast<int>(l.number), std::string("the ") + what +
                                                  " line does not end with its closing quote: its last character is dropped");
        }
    }
    // A plain blank inside what reads as one unit lets a row break there ("8" at a row's end,
    // "a.m." starting the next): a time and its "a.m."/"p.m."/"Uhr", a page and its number, a
    // form of address and the name.
    void splittableUnit(const CatalogueLine& l) {
        // Static, so the pattern is compiled once and not for each text line. It matches plain
        // blanks only, so a text that already has a no-break space there is not reported.
        static const std::regex units(
            "[0-9] (a\\.m\\.|p\\.m\\.|Uhr\\b)|\\b(Page|page|Seite) [0-9]|\xD8\xA7\xD9\x84\xD8\xB5\xD9\x81\xD8\xAD\xD8\xA9 [0-9]|"
            "\\b(Miss|Mrs?\\.|Ms\\.|Dr\\.|Frau|Herr) [A-Z]");
        // The match object keeps iterators into the searched string, so the text is copied into a
        // named string that lives until m.str() has been read.
        const std::string text(l.text);
        std::smatch m;
        // One match per line is reported; further units in the same text show up once the first
        // has been mended.
        if (!std::regex_search(text, m, units)) return;
        warning(static_cast<int>(l.number), "\"" + m.str() + "\" can be split across two rows at its blank: write a "
                                            "no-break space (U+00A0) there");
    }
    // Returns true when it has reported the line, which tells the Replaced case to add no second
    // message. Chapter catalogues return false at once, as this form is a mistake in interface
    // files alone.
    bool wideInInterface(const CatalogueLine& l) {
        if (kind_ != CatalogueKind::Interface) return false;
        if (!l.line.starts_with("msgid  \"") && !l.line.starts_with("msgstr  \"")) return false;
        error(static_cast<int>(l.number), "an interface catalogue knows only `msgid \"` and `msgstr \"` with one blank: "
                                          "this line is read as text of '" + std::string(l.key) + "'");
        return true;
    }
    void error(int line, std::string message) { findings_.errorAt(Check::Texts, file_, line, std::move(message)); }
    void warning(int line, std::string message) { findings_.warningAt(Check::Texts, file_, line, std::move(message)); }

    Findings& findings_;
    std::string file_;
    CatalogueKind kind_;
    // Effect of the line before; empty until the first line has been handled.
    std::optional<CatalogueLineEffect> previous_;
    // Line of each key's first occurrence.
    std::map<std::string, int> keyLines_;
    std::string lastKey_;
    // Starts at 1 so that a finding made before any key line still points at a real line.
    int lastKeyLine_ = 1;
    int skipped_ = 0;
    std::string storedText_;
};

// Lines and keys of every catalogue file; `tables[path]` holds the parsed entries.
void checkCatalogueFiles(AuthoringPack& pack, const std::set<int>& chapterIndexes, Findings& findings,
                         std::map<std::string, TextTable>& tables) {
    // Folder numbers start at 1 and chapter indexes at 0: Languages/chapter3/local_de.txt gives
    // "3" and so index 2. The pattern takes any two lower-case letters; isCatalogueFileName then
    // narrows them to the accepted file names.
    static const std::regex chapterFile(R"(^Languages/chapter(\d+)/(local_[a-z]{2})\.txt$)");
    static const std::regex otherFile(R"(^Languages/Other/(local_[a-z]{2})\.txt$)");
    for (const auto& path : pack.resources().list("Languages")) {
        std::smatch m;
        CatalogueKind kind;
        if (std::regex_match(path, m, chapterFile) && isCatalogueFileName(m[2].str())) {
            kind = CatalogueKind::Chapter;
            const int index = std::stoi(m[1].str()) - 1;
            // The file is still parsed after this warning, so its line findings appear too.
            if (!chapterIndexes.contains(index))
                findings.warningAt(Check::Texts, path, 0,
                                   "no chapter reads these texts: they belong to chapter index " + std::to_string(index) +
                                       ", which the chapter catalogue does not list");
        } else if (std::regex_match(path, m, otherFile) && isCatalogueFileName(m[1].str())) {
            kind = CatalogueKind::Interface;
        } else {
            // Files with other extensions are passed over without a word; a .txt file looks like a
            // catalogue in the wrong place and is worth a warning.
            if (path.ends_with(".txt"))
                findings.warningAt(Check::Texts, path, 0,
                                   "the game never reads this file: catalogues are Languages/chapterN/local_XX.txt "
                                   "and Languages/Other/local_XX.txt with one of the ten language codes");
            continue;
        }
        auto text = pack.resources().readFile(path);
        // An unreadable file gets no table, so the later checks treat it like one that does not
        // exist.
        if (!text) continue;
        TextTable table;
        CatalogueLines lines(findings, path, kind);
        // std::ref hands the parser this very object. The checks depend on state carried from line
        // to line, which copies would not share.
        parseCatalogue(*text, kind, table, std::ref(lines));
        tables[path] = std::move(table);
    }
}

bool hasText(const TextTable& table, const std::string& key) {
    auto it = table.find(key);
    // An entry with an empty text counts as missing, just like an absent key.
    return it != table.end() && !it->second.empty();
}

// The first six of the keys, and "..." for more.
std::string listOf(const std::vector<std::string>& keys) {
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < 6; ++i) list += (i ? ", " : "") + keys[i];
    if (keys.size() > 6) list += ", ...";
    return list;
}

// A summary per language file of the keys it lacks. Only one language's file is read, so the
// game shows such a key as it is; a missing plural form shows the text's "other" form instead.
void missingPerLanguage(const std::vector<std::pair<std::string, std::string>>& keys, const TextTable& table,
                        const std::string& file, const std::string& user, std::string_view code, Findings& findings,
                        bool pluralForms = false) {
    std::vector<std::string> missing;
    std::set<std::string> seen;
    // A key enters seen only once it is found missing, so a key used in ten places is counted and
    // listed once, in the order of first use.
    for (const auto& [key, where] : keys)
        if (!hasText(table, key) && seen.insert(key).second) missing.push_back(key);
    if (missing.empty()) return;
    const std::string list = listOf(missing);
    const bool one = missing.size() == 1;
    const std::string what = pluralForms ? (one ? " plural form " : " plural forms ") : (one ? " key " : " keys ");
    findings.warningAt(Check::Texts, file, 0,
                       std::to_string(missing.size()) + what + user + " uses " + (one ? "has" : "have") + " no " +
                           languageName(code) + " text here (" +
                           (pluralForms ? "the \"other\" form is shown in place" : "the key is shown") + "): " + list);
}

// The first line of a file that holds the quoted text: where a label's key is authored.
int lineOfQuoted(AuthoringPack& pack, const std::string& file, const std::string& text) {
    // Returns a line number starting at 1, or 0 when the file cannot be read or the text is not
    // found. With three line breaks before the match the result is 4. The search is on raw file
    // text, so a key that JSON writes with escapes, such as one holding a quote, is not found and
    // gives 0.
    auto content = pack.resources().readFile(file);
    if (!content) return 0;
    const auto at = content->find("\"" + text + "\"");
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(content->begin(), content->begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Depth first: an object's own label, then its children in order. Keys are appended as they come,
// with repeats and empty ones included, so callers have to deal with both.
void collectLabels(const GameObject& root, std::vector<std::string>& keys) {
    if (auto* label = root.getComponent<tx_LOC>()) keys.push_back(label->STRING);
    for (std::size_t i = 0; i < root.childCount(); ++i) collectLabels(*root.child(i), keys);
}

// The entries a language's interface catalogue needs for the texts the game's code shows: the
// plain keys, and each counted key in every plural form of the language.
struct CodeKeys {
    // Kept apart because a missing form is worded differently from a missing plain key. The pairs
    // have the shape missingPerLanguage takes.
    std::vector<std::pair<std::string, std::string>> plain, forms;  // key, file
};
// A counted key is never looked up bare: each form gets its own entry, made of the key, a dot and
// the form's name. A language with three forms therefore needs three entries for each counted key.
CodeKeys codeKeysIn(std::string_view code, const std::string& file) {
    CodeKeys keys;
    for (const auto& k : interfaceKey::codeKeys) {
        if (!k.counted) keys.plain.push_back({std::string(k.key), file});
        else
            for (PluralForm form : pluralFormsOf(code))
                keys.forms.push_back({std::string(k.key) + "." + std::string(pluralFormName(form)), file});
    }
    return keys;
}

// The chapter menu's and chapter detail catalogue's titles and descriptions, by catalogue file:
// interface keys the home screen shows.
std::vector<std::pair<std::string, std::string>> chapterCatalogueTexts(AuthoringPack& pack) {
    // Assets that fail to load and empty fields add nothing, so what is returned are non-empty
    // texts with the file that holds them.
    std::vector<std::pair<std::string, std::string>> keys;  // key, file
    for (const auto& [path, type] : pack.catalogueTypes) {
        if (type == "ChapterMenuItemScriptable") {
            if (auto menu = pack.assets().load<ChapterMenuItemScriptable>(path))
                for (const auto& item : menu->Items)
                    if (!item.Title.empty()) keys.push_back({item.Title, path});
        } else if (type == "ChapterDescriptionScriptable") {
            if (auto details = pack.assets().load<ChapterDescriptionScriptable>(path))
                for (const auto& item : details->Items)
                    for (const std::string* text : {&item.Title, &item.Description})
                        if (!text->empty()) keys.push_back({*text, path});
        }
    }
    return keys;
}

void checkInterfaceKeys(AuthoringPack& pack, const std::map<std::string, TextTable>& tables, Findings& findings) {
    // The labels of every template and scene, by the file that authors them.
    std::vector<std::pair<std::string, std::string>> keys;  // key, file
    // Template labels are collected first and scene labels after them. A key used in several files
    // is reported at the first one in this order.
    for (const auto& path : pack.jsonFiles) {
        std::vector<std::string> found;
        if (path.starts_with("templates/")) {
            if (auto t = pack.assets().load<Template>(path); t && t->root) collectLabels(*t->root, found);
        }
        for (const auto& k : found) keys.push_back({k, path});
    }
    auto sceneLabels = [&](const Scene& scene, const std::string& file) {
        for (std::size_t r = 0; r < scene.rootCount(); ++r) {
            std::vector<std::string> found;
            collectLabels(*scene.root(r), found);
            for (const auto& k : found) keys.push_back({k, file});
        }
    };
    if (pack.mainScene) sceneLabels(*pack.mainScene, "scenes/Main.json");
    for (const auto& scene : pack.otherScenes()) sceneLabels(*scene, "scenes/" + scene->name() + ".json");
    const bool interfaceTexts = std::any_of(tables.begin(), tables.end(),
                                            [](const auto& t) { return t.first.starts_with("Languages/Other/"); });
    // A pack with neither labels nor interface catalogues, such as one made of chapters only, is
    // not asked for an English interface file.
    if (keys.empty() && !interfaceTexts) return;
    const std::string english = "Languages/Other/local_en.txt";
    auto en = tables.find(english);
    // One error stands for the whole missing file; going on would repeat it for every label.
    if (en == tables.end()) {
        findings.error(Check::Texts, "", "", "the pack has no interface texts " + english + ": every label shows its key");
        return;
    }
    // Shared by the label loop and the title loop below, so a key that fails in both is named
    // once.
    std::set<std::string> reported;
    for (const auto& [key, file] : keys) {
        // The order of the tests matters: a key is put into reported only when it is non-empty and
        // has no English text.
        if (key.empty() || hasText(en->second, key) || !reported.insert(key).second) continue;
        findings.errorAt(Check::Texts, file, lineOfQuoted(pack, file, key),
                         "label key '" + key + "' has no English text in " + english);
    }
    // A whole game (a pack with its home screen) shows the texts of the game's code and all ten
    // languages.
    const bool wholeGame = std::any_of(pack.otherScenes().begin(), pack.otherScenes().end(),
                                       [](const auto& scene) { return scene->name() == "Start"; });
    // A partial pack is not held to the texts the game's code needs, since it may leave them to
    // others; a pack with the "Start" scene is.
    if (wholeGame) {
        std::vector<std::string> missing;
        const CodeKeys needed = codeKeysIn(fallbackLanguage, english);
        for (const auto* list : {&needed.plain, &needed.forms})
            for (const auto& [key, file] : *list)
                if (!hasText(en->second, key)) missing.push_back(key);
        if (!missing.empty())
            findings.errorAt(Check::Texts, english, 0,
                             "the game shows " + std::to_string(missing.size()) + " interface text" +
                                 (missing.size() == 1 ? "" : "s") + " with no English text here: " + listOf(missing));
    }
    // A title that is no key is shown as written, whatever the language.
    std::vector<std::pair<std::string, std::string>> titles;
    // Whether a title is a key is decided by the English table. Those found there go on to the
    // check of the other languages; the rest are plain wording, which is worth a warning only in a
    // whole game.
    for (const auto& [key, file] : chapterCatalogueTexts(pack)) {
        if (hasText(en->second, key)) {
            titles.push_back({key, file});
        } else if (wholeGame && reported.insert(key).second) {
            findings.warningAt(Check::Texts, file, lineOfQuoted(pack, file, key),
                               "'" + shortened(key) + "' has no interface text in " + english +
                                   ": it is shown as written in every language");
        }
    }
    // Grouped by source file so that each summary can name the catalogue whose titles lack a
    // translation.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> titlesByCatalogue;
    for (const auto& entry : titles) titlesByCatalogue[entry.second].push_back(entry);
    for (std::string_view code : languageCodes) {
        // English was checked key by key above, with errors at the place of use.
        if (code == fallbackLanguage) continue;
        const std::string file = "Languages/Other/local_" + std::string(code) + ".txt";
        auto it = tables.find(file);
        // With no file there is nothing to look up, so the language is skipped. Only a whole game
        // is warned about it, once per language.
        if (it == tables.end()) {
            if (wholeGame)
                findings.warningAt(Check::Texts, english, 0,
                                   "the pack has no " + languageName(code) + " interface texts (" + file +
                                       "): the screens are shown in English");
            continue;
        }
        missingPerLanguage(keys, it->second, file, "the screens", code, findings);
        if (wholeGame) {
            // Built anew for each language because the set of plural forms depends on the code.
            const CodeKeys needed = codeKeysIn(code, file);
            missingPerLanguage(needed.plain, it->second, file, "the game", code, findings);
            missingPerLanguage(needed.forms, it->second, file, "the game", code, findings, true);
        }
        for (const auto& [catalogue, entries] : titlesByCatalogue)
            missingPerLanguage(entries, it->second, file, catalogue, code, findings);
    }
}

// The outfit names a dress room shows: the offered outfits of every skin's catalogue.
std::vector<TextUse> dressRoomNames(const AuthoringPack& pack, const PackChapter& chapter) {
    std::vector<TextUse> uses;
    // The outfit catalogues are taken from the first cast member. Without a cast, or without that
    // member's character, there are no names to check and the list stays empty.
    if (pack.cast.empty() || !pack.cast.front().character) return uses;
    const auto& skins = pack.cast.front().character->ClothsForSkin;
    for (std::size_t p = 0; p < chapter.partCount(); ++p) {
        for (std::size_t n = 0; n < chapter.nodeCount(p); ++n) {
            const NodeManager* node = chapter.node(p, n);
            // An outfit node adds names only when it also opens the wardrobe.
            if (!node || node->ChangeBg || !node->IsCloth || !node->GoToWardrobe) continue;
            for (const auto& catalogue : skins) {
                if (!catalogue) continue;
                std::vector<int> offered;
                for (const auto& c : node->Cloths) offered.push_back(c.WhatOutfit);
                // A node that lists no outfits offers every one but the catalogue's last: with
                // five entries, indexes 0 to 3. Writing the test as i + 1 < size, in int, also
                // makes an empty catalogue give none.
                if (offered.empty())
                    for (int i = 0; i + 1 < static_cast<int>(catalogue->Cloths.size()); ++i) offered.push_back(i);
                // The same node index is tried against every skin's catalogue, and these may
                // differ in length, so an index outside one of them is skipped for that skin.
                for (int i : offered)
                    if (i >= 0 && i < static_cast<int>(catalogue->Cloths.size()))
                        uses.push_back({catalogue->Cloths[static_cast<std::size_t>(i)].Name, TextRole::DressQuestion,
                                        nodePointer(p, n) + "/GoToWardrobe", p, n});
            }
        }
    }
    return uses;
}

}  // namespace

void checkTexts(AuthoringPack& pack, Findings& findings) {
    std::set<int> indexes;
    for (const auto& chapter : pack.chapters)
        if (chapter.index >= 0) indexes.insert(chapter.index);
    std::map<std::string, TextTable> tables;
    // Fills tables, which everything after this line reads.
    checkCatalogueFiles(pack, indexes, findings, tables);

    for (const auto& chapter : pack.chapters) {
        if (!chapter.chapter || chapter.index < 0) continue;
        const auto uses = textUses(chapter);
        // A chapter that shows no text needs no catalogue, so it must not reach the error about a
        // missing English file.
        if (uses.empty()) continue;
        const std::string english = AuthoringPack::chapterTextsPath(chapter.index, "en");
        auto en = tables.find(english);
        // One error for the chapter replaces one per line, and the other languages are not
        // compared either.
        if (en == tables.end()) {
            findings.error(Check::Texts, chapter.path, "",
                           "the chapter has no English texts " + english + ": every line would show its key");
            continue;
        }
        // Repeats are kept on purpose of place: a key used at two nodes gives two errors, each
        // with the pointer of its own use.
        for (const auto& use : uses)
            if (!hasText(en->second, use.key))
                findings.error(Check::Texts, chapter.path, use.pointer,
                               std::string(roleName(use.role)) + " key '" + use.key + "' has no English text in " +
                                   english);
        for (const auto& use : dressRoomNames(pack, chapter))
            if (!hasText(en->second, use.key))
                findings.error(Check::Texts, chapter.path, use.pointer,
                               "the dress room shows outfit name key '" + use.key + "', which has no English text in " +
                                   english);
        std::vector<std::pair<std::string, std::string>> keys;
        for (const auto& use : uses) keys.push_back({use.key, use.pointer});
        for (std::string_view code : languageCodes) {
            if (code == fallbackLanguage) continue;
            const std::string file = AuthoringPack::chapterTextsPath(chapter.index, code);
            // A chapter without a file for this language passes here without a finding; gaps are
            // summed up only in files that exist.
            if (auto it = tables.find(file); it != tables.end())
                missingPerLanguage(keys, it->second, file, chapter.path, code, findings);
        }
    }
    // Runs once for the pack, outside the chapter loop, so interface texts are checked even when
    // no chapter is loaded.
    checkInterfaceKeys(pack, tables, findings);
}

}  // namespace sg
