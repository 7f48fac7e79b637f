/*
 * Loads the chapter texts and the interface texts into two separate tables and answers key lookups
 * from them. Both classes work through statics: use() comes first, because the engine is reached
 * through the persistent scene it stores, then SetLanguage or LoadLanguage fills the table that
 * GetText reads. Both kinds of load end in loadCatalogue, which checks the name, reads and parses
 * the file and has the active labels look their texts up again.
 */
#include "services/text_manager.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "services/language_codes.h"
#include "services/prefs_manager.h"
#include "services/tx_loc.h"

namespace sg {

std::unique_ptr<TextTable> TextManager::textTable;
Ref<TextManager> TextManager::instance;
int TextManager::chapterPosition = 0;
Ref<Scene> TextManager::persistentScene;

std::unique_ptr<TextTable> TxtUIMng::textTable;
Ref<TxtUIMng> TxtUIMng::instance;
Ref<TxtUIMng> TxtUIMng::Instance1;
std::string TxtUIMng::CurrectLanguage;
std::string TxtUIMng::catalogueLanguage;
Ref<Scene> TxtUIMng::persistentScene;

namespace {

// Null until use() has run and again after resetStatics(), so callers test the result before they
// read a file or make an object.
Engine* engineOf(const Ref<Scene>& persistent) { return persistent ? &persistent->engine() : nullptr; }

// Where "_LNG" is made: the current scene, or the persistent one before any scene is up.
Scene& currentScene(Engine& engine) {
    Scene* active = engine.scenes().activeScene();
    return active ? *active : engine.scenes().persistentScene();
}

// The representative is attached while its object is inactive and registered before it
// wakes, so that its awake already finds itself as the instance.
template <class T>
T* makeRepresentative(Engine& engine, Ref<T>& slot) {
    GameObject& object = currentScene(engine).createRoot("_LNG");
    object.setActive(false);
    T& component = object.addComponent<T>();
    slot = Ref<T>(component);
    object.setActive(true);
    // Read back from the slot because waking the object runs awake, which for a further TxtUIMng
    // asks for the object's destruction.
    return slot.get();
}

// One loader for both catalogues: the steps of LoadLanguage after the representative exists.
// `language` (when given) becomes the loaded file's language code before the labels refresh.
bool loadCatalogue(Engine* engine, std::optional<std::string_view> filename, const std::string& folder,
                   CatalogueKind kind, std::unique_ptr<TextTable>& table, std::string* language = nullptr) {
    // The one failure that drops the old entries; the later ones leave the table as it was. The
    // labels are not refreshed here, so they keep what they show.
    if (!filename) {
        table.reset();
        return false;
    }
    // Checked before the name is joined to the folder, so a name of another form never becomes
    // part of a path.
    if (!isCatalogueFileName(*filename)) {
        Log::warning("text catalogue \"" + folder + std::string(filename->substr(0, 40)) +
                     "\" refused: a catalogue is named local_ and one of the ten language codes");
        return false;
    }
    if (!engine) {
        Log::warning("no engine to read the text catalogue " + folder + std::string(*filename) + " from");
        return false;
    }
    auto text = engine->resources().loadText(folder + std::string(*filename));
    if (!text) return false;
    if (!table) table = std::make_unique<TextTable>();
    // Emptied only once the new text is in hand, so a file that cannot be read costs nothing, and
    // before parsing, so that keys the new file lacks do not linger in the previous language.
    table->clear();
    parseCatalogue(*text, kind, *table);
    // Cuts off as many characters as the file name has for an empty code: "local_en" leaves "en".
    if (language) *language = std::string(filename->substr(catalogueFileName("").size()));
    // Last, because it switches objects off and on: the labels read the table and the language
    // while waking, and other components' hooks run as well.
    tx_LOC::refreshAll(*engine);
    return true;
}

}  // namespace

// ---- TextManager ----------------------------------------------------------------------------

void TextManager::use(Engine& engine) { persistentScene = Ref<Scene>(engine.scenes().persistentScene()); }

void TextManager::resetStatics() {
    textTable.reset();
    instance.reset();
    chapterPosition = 0;
    persistentScene.reset();
}

void TextManager::openChapter(int chapter) {
    // Set before the load, which builds its folder from it: chapter 2 reads from
    // "Languages/chapter3/".
    chapterPosition = chapter;
    SetLanguage(catalogueFileName(safeLanguageCode(PrefsManager::getSelectedLanguage(), "the stored \"SelectedLanguage\"")));
}

void TextManager::SetLanguage(std::string_view lang) {
    if (LoadLanguage(lang)) return;
    if (lang != "local_en")
        Log::info("chapter " + std::to_string(chapterPosition) + " has no texts " + std::string(lang.substr(0, 40)) +
                  ": local_en is used");
    // The result is dropped: if this fails too, the table keeps what it held.
    LoadLanguage("local_en");
}

void TextManager::SetActualLanguage() {
    SetLanguage(catalogueFileName(safeLanguageCode(PrefsManager::getSelectedLanguage(), "the stored \"SelectedLanguage\"")));
}

bool TextManager::LoadLanguage(std::optional<std::string_view> filename) {
    // Called for its effect, to have a representative in the scene; a null result is left for
    // loadCatalogue to report.
    Instance();
    return loadCatalogue(engineOf(persistentScene), filename,
                         "Languages/chapter" + std::to_string(chapterPosition + 1) + "/", CatalogueKind::Chapter,
                         textTable);
}

std::string TextManager::GetText(std::string_view key) { return lookupText(textTable.get(), key); }

TextManager* TextManager::Instance() {
    if (instance) return instance.get();
    Engine* engine = engineOf(persistentScene);
    return engine ? makeRepresentative(*engine, instance) : nullptr;
}

// ---- TxtUIMng -------------------------------------------------------------------------------

void TxtUIMng::use(Engine& engine) { persistentScene = Ref<Scene>(engine.scenes().persistentScene()); }

void TxtUIMng::resetStatics() {
    textTable.reset();
    instance.reset();
    // With this empty, the next TxtUIMng to wake counts as the first and loads the device language
    // again.
    Instance1.reset();
    CurrectLanguage.clear();
    catalogueLanguage.clear();
    persistentScene.reset();
}

void TxtUIMng::SetLanguage(std::string_view lang) {
    if (LoadLanguage(lang)) {
        // Recorded as one of the ten codes (the loaded file was checked; the stored text may not be).
        const std::string stored = PrefsManager::readString(PrefsManager::languageKey, PrefsManager::languageDefault);
        // Taken from the preference and not from lang, so it can differ from catalogueLanguage,
        // which names the file in the table.
        CurrectLanguage = isLanguageCode(stored) ? stored : std::string(fallbackLanguage);
        return;
    }
    LoadLanguage("local_en");
    CurrectLanguage = "en";
}

bool TxtUIMng::LoadLanguage(std::optional<std::string_view> filename) {
    // Making the first representative wakes it, and its awake loads the device language through
    // this same method. That inner call finds the instance already set and makes no second object;
    // the file asked for here is then loaded over the inner one's.
    Instance();
    return loadCatalogue(engineOf(persistentScene), filename, "Languages/Other/", CatalogueKind::Interface,
                         textTable, &catalogueLanguage);
}

std::string TxtUIMng::GetText(std::string_view key) { return lookupText(textTable.get(), key); }

std::string TxtUIMng::Format(std::string_view key, std::span<const std::string> arguments) {
    // A key without an entry comes back as itself and goes through the same filling.
    return fillPlaceholders(GetText(key), arguments);
}

std::string TxtUIMng::GetCount(std::string_view key, long long count) {
    // Counts by catalogueLanguage because a direct LoadLanguage changes the table without touching
    // CurrectLanguage.
    return lookupCounted(textTable.get(), catalogueLanguage, key, count);
}

TxtUIMng* TxtUIMng::Instance() {
    if (instance) return instance.get();
    Engine* engine = engineOf(persistentScene);
    return engine ? makeRepresentative(*engine, instance) : nullptr;
}

void TxtUIMng::awake() {
    // A later one takes its whole object with it, not just the component, and leaves the loaded
    // texts alone.
    if (Instance1 && Instance1.get() != this) {
        engine()->destroy(gameObject());
        return;
    }
    if (Instance1) return;
    // Both statics are set before SetLanguage below: its load calls Instance(), which would make
    // another "_LNG" object if instance were still empty.
    Instance1 = Ref<TxtUIMng>(*this);
    if (!instance) instance = Instance1;  // an authored one stands for the catalogue too
    engine()->scenes().dontDestroyOnLoad(gameObject());
    // The interface speaks the device language, the one that also decides the right-to-left
    // layout of the labels.
    SetLanguage(catalogueFileName(
        safeLanguageCode(PrefsManager::readString(PrefsManager::languageKey, PrefsManager::languageDefault),
                         "the stored \"Language\"")));
}

}  // namespace sg
