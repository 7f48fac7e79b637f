// The main character's skin choice: asked once per installation, before the first chapter
// starts. A swatch per skin and a full-size preview; the confirm button stores the skin for
// good, dresses her from the new skin's catalogue and starts the chapter.

#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/main_manager.h"
#include "story/row_layout.h"
#include "story/story_services.h"

namespace sg {

namespace {

constexpr std::string_view panelName = "ChooseCharacter";

// A reference that resolves to nothing is skipped, so callers can pass CharsRoot or Chapters
// without checking them first.
void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

// Takes the first child until none is left, which relies on destroyObject detaching the child at
// once; if it stayed in the holder until later, child(0) would return it again and the loop would
// not end.
void destroyChildren(GameObject& holder) {
    while (GameObject* child = holder.child(0)) destroyObject(*child);
}

// An HTML colour: "#" and 3, 4, 6 or 8 hexadecimal digits (#RGB and #RGBA doubled out).
std::optional<Color> parseSwatchColour(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    std::string digits(text.substr(1));
    if (digits.size() == 3 || digits.size() == 4) {
        // Each digit is written twice: "#f80" becomes "ff8800" and "#f80c" becomes "ff8800cc".
        std::string doubled;
        for (char c : digits) doubled += std::string(2, c);
        digits = doubled;
    }
    // Checked after the doubling, so "#" alone and five digits are refused here, while whether the
    // characters are hexadecimal is left to parseHtmlColor.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    return parseHtmlColor(digits);
}

}  // namespace

void MainManager::initSkinChoose() {
    const CharacterSkinScriptable* skins = SkinScriptable.get();
    std::string missing;
    // The checks stop at the first gap, so the warning names one missing part even when several
    // are absent. Past them, the containers and the confirm button are dereferenced without
    // another check.
    if (!ChooseCharacter) missing = "panel (ChooseCharacter)";
    else if (!skins || skins->Items.empty()) missing = "skin catalogue (SkinScriptable)";
    else if (!SkinItemsRoot || !CharacterSkinChooseItemsRoot) missing = "swatch or preview container";
    else if (!SelectSkinButton) missing = "confirm button (SelectSkinButton)";
    if (!missing.empty()) {
        // Content without a skin choice plays with the stored skin, and asks again next time.
        Log::warning("the chapter scene has no skin-choice " + missing + ": the chapter starts with skin " +
                     std::to_string(PrefsManager::getMainCharacterSkin()));
        if (Chapters) Chapters->setActive(true);
        startChapter();
        return;
    }

    setShown(CharsRoot, false);
    setShown(Chapters, false);
    // Stays set for as long as the panel is open; confirmSkin clears it again before the chapter
    // starts.
    stopClick = true;
    // A panel opened again starts over: nothing is previewed but skin 0.
    selectedSkin = 0;
    showSkinPreview(0);

    destroyChildren(*SkinItemsRoot);
    // Emptied together with the container, so that markSelectedSwatch does not walk over the
    // copies of an earlier opening.
    skinSwatches_.clear();
    // The listeners hold this reference instead of a bare pointer, and do nothing when the stage
    // is gone by the time of a tap.
    Ref<MainManager> self(*this);
    for (std::size_t p = 0; p < skins->Items.size(); ++p) {
        const CharacterSkin& skin = skins->Items[p];
        const Template* swatch = skin.SkinTemplate.get();
        if (!swatch || !swatch->root) {
            Log::warning("skin " + std::to_string(p) + " has no swatch template: it cannot be chosen");
            continue;
        }
        GameObject& copy = engine()->instantiate(*swatch->root, *SkinItemsRoot);
        // The skin's catalogue index is kept beside its copy because skipped skins leave gaps: if
        // skin 1 has no template, the list holds skins 0 and 2, and position 1 means skin 2.
        skinSwatches_.emplace_back(static_cast<int>(p), Ref<GameObject>(copy));
        Color tint{1, 1, 1, 1};
        if (auto parsed = parseSwatchColour(skin.color)) {
            tint = *parsed;
        } else {
            Log::warning("skin " + std::to_string(p) + " has the colour \"" + skin.color +
                         "\", which is no HTML colour: its swatch is white");
        }
        if (Image* image = copy.getComponentInChildren<Image>(true)) image->color = tint;
        if (Button* button = copy.getComponentInChildren<Button>(true)) {
            button->onClick.removeAllListeners();
            button->onClick.addListener([self, p] {
                if (MainManager* m = self.get()) m->chooseSkin(static_cast<int>(p));
            });
        } else {
            Log::warning("the swatch of skin " + std::to_string(p) + " has no button: it cannot be chosen");
        }
    }
    // Waits for the last copy because centring depends on the count: at spacing 100, two swatches
    // stand at -50 and 50, three at -100, 0 and 100.
    RowLayout::arrangeIfLaidOut(*SkinItemsRoot);
    markSelectedSwatch();

    ChooseCharacter->setActive(true);
    // Until this is set, chooseSkin and confirmSkin return without doing anything.
    skinChoiceOpen_ = true;
    reportDialog(panelName, true);
    // Bound anew at every opening, so one confirmation starts one chapter.
    SelectSkinButton->onClick.removeAllListeners();
    SelectSkinButton->onClick.addListener([self] {
        if (MainManager* m = self.get()) m->confirmSkin();
    });
}

void MainManager::showSkinPreview(int p) {
    GameObject* holder = CharacterSkinChooseItemsRoot.get();
    const CharacterSkinScriptable* skins = SkinScriptable.get();
    if (!holder || !skins) return;
    // The old preview goes before the new one is looked up, so a skin without a preview template
    // leaves the holder empty instead of still showing the previous skin.
    destroyChildren(*holder);
    // The sign is tested first and the size is cast to int; a negative p therefore never turns
    // into a huge index.
    const Template* preview = p >= 0 && p < static_cast<int>(skins->Items.size())
                                  ? skins->Items[static_cast<std::size_t>(p)].CharacterTemplate.get()
                                  : nullptr;
    if (!preview || !preview->root) {
        Log::warning("skin " + std::to_string(p) + " has no preview template: nothing is previewed");
        return;
    }
    engine()->instantiate(*preview->root, *holder);
}

// The previewed skin's swatch stands larger than the others.
void MainManager::markSelectedSwatch() {
    for (const auto& [p, swatch] : skinSwatches_)
        if (GameObject* s = swatch.get()) {
            const float k = p == selectedSkin ? selectedSwatchScale : otherSwatchScale;
            s->transform().setLocalScale({k, k, 1});
        }
}

void MainManager::chooseSkin(int p) {
    const CharacterSkinScriptable* skins = SkinScriptable.get();
    if (!skinChoiceOpen_ || !skins || p < 0 || p >= static_cast<int>(skins->Items.size())) return;
    // Must precede markSelectedSwatch, which compares each swatch with selectedSkin. A skin whose
    // preview is missing is still selected and can be confirmed.
    selectedSkin = p;
    showSkinPreview(p);
    markSelectedSwatch();
    playEffect("look");
}

void MainManager::confirmSkin() {
    if (!skinChoiceOpen_) return;
    // Cleared before anything else, so a second call returns above and cannot start the chapter
    // twice.
    skinChoiceOpen_ = false;
    // Stored before she is dressed: neither getWardrobe nor SetCloth is handed the skin number
    // below, so they can only learn of the new skin from the preferences.
    PrefsManager::setMainCharacterSkin(selectedSkin);
    PrefsManager::setMainCharacterSkinSelected();
    setShown(ChooseCharacter, false);
    reportDialog(panelName, false);
    if (CharControl* main = mainCharacter()) main->SetCloth(PrefsManager::getWardrobe());
    else Log::warning("the chapter scene has no main character to dress in the chosen skin");
    setShown(CharsRoot, true);
    stopClick = false;
    setShown(Chapters, true);
    startChapter();
    playEffect("click");
}

}  // namespace sg
