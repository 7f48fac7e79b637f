#include "home/global_data.h"

#include "platform/engine.h"

namespace sg {

int GlobalData::_chapterPosition = 0;
AppState GlobalData::_currentAppState = AppState::Home;
bool GlobalData::nextChapterFlag = false;
bool GlobalData::unlockAllChaptersForTest = true;

void GlobalData::resetStatics() {
    _chapterPosition = 0;
    _currentAppState = AppState::Home;
    nextChapterFlag = false;
    unlockAllChaptersForTest = true;
}

void GlobalData::awake() {
    if (Engine* e = engine()) e->app().targetFrameRate = 120;
}

}  // namespace sg
