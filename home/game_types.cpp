#include "home/game_types.h"

#include "home/global_data.h"
#include "platform/type_registry.h"
#include "story/char_control.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/reaction_state_listener.h"

namespace sg {

void registerGameTypes(TypeRegistry& types) {
    types.registerComponent<NodeManager>();
    types.registerComponent<ChapterManager>();
    types.registerComponent<MainManager>();
    types.registerComponent<GlobalData>();
    types.registerComponent<CharControl>();
    ReactionStateListener::registerIn(types);
}

}  // namespace sg
