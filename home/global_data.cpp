/*
 * Holds the static state that scenes hand to one another and flies objects to a target.
 * createAndMoveObject instantiates a copy and passes it to moveObject, whose tween destroys the
 * object on arrival, so a caller gives the flown object away.
 */
#include "home/global_data.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace sg {

int GlobalData::_chapterPosition = 0;
AppState GlobalData::_currentAppState = AppState::Home;
bool GlobalData::nextChapterFlag = false;
bool GlobalData::unlockAllChaptersForTest = true;

// The values repeat those of the definitions above; the two must stay equal for a reset to match a
// fresh start.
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

namespace sg {

void GlobalData::moveObject(GameObject& obj, GameObject& destination, float time) {
    Engine* e = obj.engine();
    if (!e) {
        Log::warning("cannot fly " + obj.name() + ": it is not in a scene");
        return;
    }
    Ref<GameObject> flying(obj);
    // The object may be destroyed during the flight, so the completion looks it up again through
    // the Ref.
    e->tweens().move(obj, destination.transform().position(), time).setOnComplete([flying] {
        if (GameObject* o = flying.get()) destroyObject(*o);
    });
}

void GlobalData::createAndMoveObject(GameObject& root, GameObject& destination, const Template& prefab, float time) {
    Engine* e = root.engine();
    if (!e || !prefab.root) {
        Log::warning("cannot fly a copy of " + (prefab.root ? prefab.name() : std::string("an empty template")) +
                     " from " + root.name());
        return;
    }
    moveObject(e->instantiate(*prefab.root, root), destination, time);
}

}  // namespace sg
