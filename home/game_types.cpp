/*
 * Enters the game's component classes, from the home, services and story code, into a type
 * registry that the caller owns. Each class is passed as a template argument, so its header is
 * included above and a new component needs both an include and a line in the function. The entries
 * don't use one another's results.
 */
#include "home/game_types.h"

#include "home/action_button.h"
#include "home/global_controls.h"
#include "home/global_data.h"
#include "home/home_manager.h"
#include "home/scroll_snap_rect.h"
#include "home/shop_manager.h"
#include "home/splash_script.h"
#include "home/value_manager.h"
#include "home/wallet_button.h"
#include "platform/type_registry.h"
#include "services/ads.h"
#include "services/arabic_text.h"
#include "services/notification_manager.h"
#include "services/permissions_for_talking.h"
#include "services/sound_manager.h"
#include "services/text_manager.h"
#include "services/tx_loc.h"
#include "story/char_control.h"
#include "story/chapter_manager.h"
#include "story/dress_room_button.h"
#include "story/fit_to_text.h"
#include "story/head_box.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/reaction_state_listener.h"
#include "story/row_layout.h"

namespace sg {

// The registry is borrowed for the length of the call and no reference to it is kept here.
// Including a header registers nothing by itself; only the calls below do.
void registerGameTypes(TypeRegistry& types) {
    types.registerComponent<NodeManager>();
    types.registerComponent<ChapterManager>();
    types.registerComponent<MainManager>();
    types.registerComponent<GlobalData>();
    types.registerComponent<TextManager>();
    types.registerComponent<TxtUIMng>();
    types.registerComponent<tx_LOC>();
    types.registerComponent<ArabicText>();
    types.registerComponent<SoundManager>();
    types.registerComponent<ValueManager>();
    types.registerComponent<WalletButton>();
    types.registerComponent<CharControl>();
    types.registerComponent<DressRoomButton>();
    types.registerComponent<RowLayout>();
    types.registerComponent<FitToText>();
    types.registerComponent<HeadBox>();
    // This class enters itself through its own static function, so what is registered for it is
    // decided in its own code and not by a template argument here.
    ReactionStateListener::registerIn(types);
    types.registerComponent<Ads>();
    types.registerComponent<PermissionsForTalking>();
    types.registerComponent<NotificationManager>();
    types.registerComponent<GlobalControls>();
    types.registerComponent<SplashScript>();
    types.registerComponent<HomeManager>();
    types.registerComponent<ActionButton>();
    types.registerComponent<ShopManager>();
    types.registerComponent<ScrollSnapRect>();
}

}  // namespace sg
