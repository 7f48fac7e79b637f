/*
 * Gathers the static resets of the logging, services, story and home classes in one function, so
 * that the app and the tests need not know which classes keep static state.
 */
#include "home/process_state.h"

#include "home/global_controls.h"
#include "home/global_data.h"
#include "home/home_manager.h"
#include "home/scroll_snap_rect.h"
#include "home/value_manager.h"
#include "platform/log.h"
#include "services/ads.h"
#include "services/arabic_text.h"
#include "services/notification_manager.h"
#include "services/permissions_for_talking.h"
#include "services/game_settings.h"
#include "services/prefs_manager.h"
#include "services/sound_manager.h"
#include "services/text_manager.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"

namespace sg {

// A class that gains static state needs a line here besides its own resetStatics; without it, a
// value left by one test fixture is still there when the next one begins.
void resetProcessState() {
    Log::resetStatics();
    PrefsManager::resetStatics();
    GameSettings::resetStatics();
    NodeManager::resetStatics();
    ChapterManager::resetStatics();
    MainManager::resetStatics();
    GlobalData::resetStatics();
    TextManager::resetStatics();
    TxtUIMng::resetStatics();
    ArabicText::resetStatics();
    SoundManager::resetStatics();
    ValueManager::resetStatics();
    Ads::resetStatics();
    PermissionsForTalking::resetStatics();
    NotificationManager::resetStatics();
    GlobalControls::resetStatics();
    HomeManager::resetStatics();
    ScrollSnapRect::resetStatics();
}

}  // namespace sg
