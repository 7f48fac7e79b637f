/*
 * Opens a chapter in two steps: the chapter's last outfit goes into the wardrobe preference, then
 * the global chapter position is set before its texts are opened.
 */
#include "home/chapter_opening.h"

#include "home/global_data.h"
#include "platform/game_object.h"
#include "services/prefs_manager.h"
#include "services/text_manager.h"

namespace sg {

void wearChapterOutfit(int chapter) { PrefsManager::setWardrobe(PrefsManager::getLastClothForChapter(chapter)); }

void openChapterTexts(int chapter) {
    GlobalData::_chapterPosition = chapter;
    TextManager::openChapter(chapter);
}

void prepareChapter(int chapter) {
    wearChapterOutfit(chapter);
    openChapterTexts(chapter);
}

}  // namespace sg
