#include "home/game_types.h"

#include "home/global_data.h"
#include "home/value_manager.h"
#include "home/wallet_button.h"
#include "platform/type_registry.h"
#include "services/sound_manager.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"

namespace sg {

void registerGameTypes(TypeRegistry& types) {
    types.registerComponent<NodeManager>();
    types.registerComponent<ChapterManager>();
    types.registerComponent<MainManager>();
    types.registerComponent<GlobalData>();
    types.registerComponent<SoundManager>();
    types.registerComponent<ValueManager>();
    types.registerComponent<WalletButton>();
}

}  // namespace sg
