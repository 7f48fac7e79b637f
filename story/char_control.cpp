#include "story/char_control.h"

#include <cmath>
#include <set>

#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"

namespace sg {

namespace {

constexpr std::string_view reactionListener = "ReactionStateListener";

// Whether playing `state` leads, through end-of-state transitions, to a state that carries
// the reaction listener (the state itself included).
bool reachesReactionListener(const AnimatorController& controller, const std::string& state) {
    std::set<std::string> seen;
    std::vector<std::string> open{state};
    while (!open.empty()) {
        const std::string name = open.back();
        open.pop_back();
        if (!seen.insert(name).second) continue;
        const AnimatorState* s = controller.state(name);
        if (!s) continue;
        for (const auto& l : s->listeners)
            if (l == reactionListener) return true;
        for (const auto& t : s->next) open.push_back(t.state);
    }
    return false;
}

}  // namespace

void CharControl::awake() {
    if (isMainCharacter()) SetCloth(PrefsManager::getWardrobe());
}

bool CharControl::isWalking() const {
    Engine* e = engine();
    return e && e->tweens().isTweening(gameObject());
}

void CharControl::stopTweens() {
    if (Engine* e = engine()) e->tweens().kill(gameObject());
}

void CharControl::hideWardButton() {
    if (!isMainCharacter()) return;
    if (MainManager* stage = MainManager::instance.get())
        if (GameObject* button = stage->WardButton.get()) button->setActive(false);
}

std::string CharControl::storyName() const {
    if (MainManager* stage = MainManager::instance.get())
        for (const auto& entry : stage->Chars)
            if (entry.Character.get() == this) return entry.NameOfChar;
    return gameObject().name();
}

void CharControl::reportOutfit(int outfit) const {
    if (Engine* e = engine()) e->events().emit("outfit", EventFields{{"who", storyName()}, {"outfit", outfit}});
}

// ---- moves ----------------------------------------------------------------------------------

void CharControl::SetPref(float PosS, float PosE, int Layerr, bool Flipp, bool Enabledd) {
    if (isWalking()) return;  // still on the way: the new move is dropped
    MainManager* stage = MainManager::instance.get();
    NextAnim.clear();
    ChapterManager::CanClick = false;
    PositionStart = PosS;
    PositionEnd = PosE;
    Layer = Layerr;
    Flip = Flipp;
    Enabled = Enabledd;
    Transform& t = transform();
    const Vec3 here = t.localPosition();

    if (!Enabled && here.x == PositionEnd) {
        SetOnComplete();
        gameObject().setActive(false);
        hideWardButton();
        return;
    }
    if (PositionStart == PositionEnd) {
        startAnimation = false;
        // Placed before the arrival: one who leaves is parked off stage as she is hidden.
        t.setLocalPosition({PositionEnd, t.localPosition().y, static_cast<float>(-Layer)});
        SetOnComplete();
        if (!Enabled) {
            stopTweens();
            gameObject().setActive(false);
            hideWardButton();
        }
        return;
    }
    if (here.x != PositionEnd) {
        if (stage) stage->stopClickForMove = true;
        t.setLocalPosition({PositionStart, here.y, static_cast<float>(-Layer)});
        PlayAnim("WALK", 0, 0);
        face(PositionStart > PositionEnd ? 1.0f : -1.0f);
        const double duration = 0.5 * std::abs(t.position().x - PositionEnd);
        Ref<CharControl> self(*this);
        engine()->tweens().moveLocalX(gameObject(), PositionEnd, duration).setOnComplete([self] {
            if (self) self->SetOnCompleteAfterCharacterMove();
        });
        return;
    }
    if (Enabled) {
        t.setLocalPosition({here.x, here.y, static_cast<float>(-Layer)});
    } else {
        stopTweens();
        gameObject().setActive(false);
        hideWardButton();
    }
    SetOnComplete();
    ChapterManager::CanClick = true;
}

void CharControl::face(float side) {
    // Turning keeps the figure's size: the chapter scene may show its cast larger than drawn.
    Transform& t = transform();
    const Vec3 s = t.localScale();
    const float size = s.y != 0 ? std::abs(s.y) : 1.0f;
    t.setLocalScale({side * size, size, s.z});
}

void CharControl::SetOnComplete() {
    stopTweens();
    if (Enabled) {
        face(Flip ? -1.0f : 1.0f);
        if (startAnimation) PlayAnim("IDDLENORMAL", 0.1f, 0);
        startAnimation = true;
    } else {
        hideWardButton();
        gameObject().setActive(false);
    }
    if (MainManager* stage = MainManager::instance.get()) stage->CheckContinueChar();
}

void CharControl::SetOnCompleteAfterCharacterMove() {
    stopTweens();
    if (Enabled) {
        face(Flip ? -1.0f : 1.0f);
        PlayAnim("IDDLENORMAL", 0.1f, 0);
        startAnimation = true;
    } else {
        hideWardButton();
        gameObject().setActive(false);
    }
    if (MainManager* stage = MainManager::instance.get()) {
        // The flag is shared: the first of several walkers to arrive must not free the taps
        // while the others are still on their way.
        stage->stopClickForMove = stage->castWalking();
        stage->CheckContinueChar();
    }
}

void CharControl::onDisable() {
    hideWardButton();
    // A character taken off stage half-way cannot finish what blocks the story's taps: its walk
    // (tweens go on while inactive and would carry it back on stage), its delayed animations
    // (their routines end with the object) and a reaction it can no longer reach.
    MainManager* stage = MainManager::instance.get();
    if (isWalking()) {
        stopTweens();
        if (stage) {
            if (!stage->castWalking()) stage->stopClickForMove = false;
            stage->CheckContinueChar();
        }
    }
    if (pendingDelays_ > 0) {
        pendingDelays_ = 0;
        releaseDelay();
    }
    releaseReaction();
    const Vec3 world = transform().position();
    transform().setPosition({offStageX, world.y, 0});
}

// ---- animations -----------------------------------------------------------------------------

void CharControl::releaseDelay() {
    if (MainManager* stage = MainManager::instance.get()) stage->stopClickForDelay = false;
}

void CharControl::releaseReaction() {
    if (!awaitingReaction_) return;
    awaitingReaction_ = false;
    MainManager* stage = MainManager::instance.get();
    if (!stage) return;
    for (const auto& entry : stage->Chars)
        if (entry.Character && entry.Character->awaitingReaction()) return;
    stage->stopClickForAnimation = false;
}

void CharControl::PlayAnim(const std::string& what, float Crossfade, float WaitToStart) {
    startRoutine(WaitAnim(what, Crossfade, WaitToStart), "WaitAnim");
}

Routine CharControl::WaitAnim(std::string what, float Delay, float WaitToStart) {
    std::string name;
    for (char c : what)
        if (c != '*') name += c;
    MainManager* stage = MainManager::instance.get();
    const bool delayed = WaitToStart > 0;
    if (delayed) {
        if (stage) stage->stopClickForDelay = true;
        ++pendingDelays_;
    }
    co_await seconds(WaitToStart);
    if (delayed && pendingDelays_ > 0) --pendingDelays_;
    stage = MainManager::instance.get();

    if (name == "KISS1") {
        if (!backClothEnabled) {
            SetBackend(0);
            backClothEnabled = true;
        }
    } else if (backClothEnabled) {
        putBackAfterKiss();
        backClothEnabled = false;
    }
    releaseReaction();
    Animator* body = AnimCurrect.get();
    if (body) body->crossFade(name, Delay);
    if (Animator* dress = AnimDressCurent.get()) dress->crossFade(name, Delay);

    if (what.find('*') != std::string::npos && stage) {
        // A reaction holds taps until its listener state; one that can never get there
        // (no outfit, or a controller without that state) would hold them for good.
        if (!body || !body->controller) {
            Log::warning("reaction '" + what + "' of " + storyName() + ": no animated outfit, taps are not held");
        } else if (!reachesReactionListener(*body->controller, name)) {
            Log::warning("reaction '" + what + "' of " + storyName() + " never reaches a state with the " +
                         std::string(reactionListener) + ": taps are not held");
        } else {
            stage->stopClickForAnimation = true;
            ++stage->stopClickForAnimationCount;
            awaitingReaction_ = true;
        }
    }
    releaseDelay();
}

// ---- outfits --------------------------------------------------------------------------------

bool CharControl::dress(const ClothScriptable* catalogue, int i, std::string_view which) {
    const std::string who = storyName();
    if (!catalogue) {
        Log::warning(who + " has no " + std::string(which) + " outfit catalogue: outfit " + std::to_string(i) +
                     " is not put on");
        return false;
    }
    if (i < 0 || i >= static_cast<int>(catalogue->Cloths.size()) || !catalogue->Cloths[static_cast<std::size_t>(i)].PrefabCloth) {
        Log::warning(who + "'s " + std::string(which) + " outfit catalogue has no outfit " + std::to_string(i));
        return false;
    }
    const Template& outfit = *catalogue->Cloths[static_cast<std::size_t>(i)].PrefabCloth;
    Engine* e = engine();
    if (!e) return false;
    releaseReaction();
    while (GameObject* child = gameObject().child(0)) e->destroy(*child);
    GameObject& instance = e->instantiate(*outfit.root, gameObject());
    item = Ref<GameObject>(instance);
    AnimCurrect = Ref<Animator>(instance.getComponent<Animator>());
    AnimDressCurent.reset();
    if (!AnimCurrect) {
        // A two-part outfit: the body's controller on child 0, the dress's on child 0 of child 1.
        GameObject* bodyPart = instance.child(0);
        GameObject* dressPart = instance.child(1) ? instance.child(1)->child(0) : nullptr;
        AnimCurrect = Ref<Animator>(bodyPart ? bodyPart->getComponent<Animator>() : nullptr);
        AnimDressCurent = Ref<Animator>(dressPart ? dressPart->getComponent<Animator>() : nullptr);
    }
    return true;
}

const ClothScriptable* CharControl::wardrobeCatalogue() const {
    if (!isMainCharacter()) return Cloth.get();
    const int skin = PrefsManager::getMainCharacterSkin();
    if (skin < 0 || skin >= static_cast<int>(ClothsForSkin.size())) return nullptr;
    return ClothsForSkin[static_cast<std::size_t>(skin)].get();
}

bool CharControl::useSkinCatalogue() {
    const int skin = PrefsManager::getMainCharacterSkin();
    if (skin < 0 || skin >= static_cast<int>(ClothsForSkin.size()) || !ClothsForSkin[static_cast<std::size_t>(skin)]) {
        Log::warning("the main character has no outfit catalogue for skin " + std::to_string(skin));
        return false;
    }
    Cloth = ClothsForSkin[static_cast<std::size_t>(skin)];
    ClothCustom = Cloth;
    Backend = Cloth;
    return true;
}

void CharControl::SetCloth(int i) {
    if (isMainCharacter() && !useSkinCatalogue()) return;
    if (!dress(Cloth.get(), i, "")) return;
    worn_ = Worn::Cloth;
    wornIndex_ = i;
    reportOutfit(i);
}

void CharControl::SetClothCustom(int i) {
    // The main character's catalogues follow her skin, also before she was first dressed.
    if (isMainCharacter() && i != 0) useSkinCatalogue();
    if (i == 0 && isMainCharacter()) {
        // Her custom outfit 0 is her own outfit 0, which is what SetCustomCloth stores for her.
        // (The dress room's browsing index is no outfit number when a visit offered a
        // restricted selection, and it outlives the visit.)
        CustomCloth = false;
        SetCloth(0);
        WhatOutfitCustom = 0;
    } else if (ClothCustom) {
        if (dress(ClothCustom.get(), i, "custom")) {
            CustomCloth = true;
            WhatOutfitCustom = i;
            worn_ = Worn::Custom;
            wornIndex_ = i;
            reportOutfit(i);
        }
    } else {
        Log::warning(storyName() + " has no custom outfit catalogue: outfit " + std::to_string(i) + " is not put on");
    }
    if (isWalking()) PlayAnim("WALK", 0, 0);
}

void CharControl::SetBackend(int i) {
    if (isMainCharacter()) useSkinCatalogue();
    dress(Backend.get(), i, "kiss");
}

void CharControl::putBackAfterKiss() {
    // Back into what the character wore before the kiss (the main character keeps her outfit).
    switch (worn_) {
        case Worn::Custom:
            if (dress(ClothCustom.get(), wornIndex_, "custom")) reportOutfit(wornIndex_);
            break;
        case Worn::Cloth:
            SetCloth(wornIndex_);
            break;
        case Worn::None:
            SetCloth(0);
            break;
    }
}

}  // namespace sg
