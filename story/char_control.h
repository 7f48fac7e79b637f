#pragma once
// A character on stage: the component on each cast member's stage object. It walks the
// character on and off (the move model of SetPref), faces it, sets its depth, plays its
// animations and dresses it in outfit templates. It also raises the stage's tap blocks while
// the character walks, waits to start an animation, or plays a reaction.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animator.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "story/model/catalogues.h"

namespace sg {

class CharControl final : public Component {
    SG_COMPONENT(CharControl)
public:
    // ---- authored ----
    Asset<ClothScriptable> Cloth;        // outfits, by outfit number
    Asset<ClothScriptable> ClothCustom;  // outfits for custom dressing
    Asset<ClothScriptable> Backend;      // outfits worn during the kiss animation
    std::vector<Asset<ClothScriptable>> ClothsForSkin;  // main character: one catalogue per skin

    // ---- run-time ----
    float PositionStart = 0;
    float PositionEnd = 0;
    int Layer = 0;  // the local depth is -Layer: a higher layer stands nearer
    bool Flip = false;
    bool Enabled = false;
    Ref<Animator> AnimCurrect;      // controller of the worn outfit's body
    Ref<Animator> AnimDressCurent;  // second controller of a two-part outfit, or none
    std::string NextAnim;
    bool startAnimation = true;  // an arrival without a walk plays the idle state
    bool backClothEnabled = false;
    Ref<GameObject> item;  // the current outfit instance
    bool CustomCloth = false;
    int WhatOutfitCustom = 0;

    // The main character's stage object is named this; her story name is "Destiny".
    static constexpr std::string_view mainCharacterObject = "Char1";
    // Deactivated characters are parked at this world x, off stage.
    static constexpr float offStageX = -50;
    // Walking speed in world units a second.
    static constexpr float walkSpeed = 2;

    void SetPref(float PosS, float PosE, int Layerr, bool Flipp, bool Enabledd);
    void SetOnComplete();
    void SetOnCompleteAfterCharacterMove();
    void PlayAnim(const std::string& what, float Crossfade, float WaitToStart);
    // Plays a state after WaitToStart seconds ("*" marks a reaction that blocks taps until the
    // controller enters a state carrying the reaction listener).
    Routine WaitAnim(std::string what, float Delay, float WaitToStart);
    void setStartAnimationFlag(bool flag) { startAnimation = flag; }
    void SetCloth(int i);
    void SetClothCustom(int i);
    void SetBackend(int i);

    [[nodiscard]] bool isMainCharacter() const { return gameObject().name() == mainCharacterObject; }
    // The catalogue SetCloth dresses from: for the main character the one of her stored skin
    // (also before she was first dressed), for everyone else Cloth. Null when there is none.
    [[nodiscard]] const ClothScriptable* wardrobeCatalogue() const;
    [[nodiscard]] bool isWalking() const;
    // Told by the reaction listener that a reaction of this character reached its state.
    void reactionReached() { awaitingReaction_ = false; }
    // A reaction of this character holds the story's taps until it reaches its state.
    [[nodiscard]] bool awaitingReaction() const { return awaitingReaction_; }

    void visitFields(FieldVisitor& v) override {
        field(v, "Cloth", Cloth);
        field(v, "ClothCustom", ClothCustom);
        field(v, "Backend", Backend);
        field(v, "ClothsForSkin", ClothsForSkin);
    }

protected:
    void awake() override;
    void onDisable() override;

private:
    enum class Worn { None, Cloth, Custom };
    // Puts on outfit i of a catalogue; false (with a warning) when there is no such outfit.
    bool dress(const ClothScriptable* catalogue, int i, std::string_view which);
    void putBackAfterKiss();
    // Faces left (side 1) or right (side -1) at the figure's size.
    void face(float side);
    // Main character: her three catalogues become the one of her stored skin.
    bool useSkinCatalogue();
    void stopTweens();
    // The pending reaction was cut off (another state, another outfit, off stage): it can no
    // longer reach its state, so its hold on the taps goes, unless another character's holds.
    void releaseReaction();
    // The delay block is shared by the cast: the first animation to start lifts it, also
    // while another one still waits.
    void releaseDelay();
    void hideWardButton();
    void reportOutfit(int outfit) const;
    [[nodiscard]] std::string storyName() const;

    Worn worn_ = Worn::None;  // what SetCloth / SetClothCustom last put on (a kiss puts it back)
    int wornIndex_ = 0;
    int pendingDelays_ = 0;          // animations of this character waiting for their start (they
                                     // end unstarted when it leaves the stage)
    bool awaitingReaction_ = false;  // a reaction of this character has not reached its state
};

// One entry of the stage's cast list.
struct Characters {
    Asset<Sprite> ImgToSet;  // the character's sender picture in the chat
    // Main character only, optional: her sender picture per skin, by skin number, so that the
    // chat shows the look she was given. A skin without one shows ImgToSet.
    std::vector<Asset<Sprite>> ImgForSkin;
    std::string NameOfChar;  // story name, also the text key of the name shown
    Ref<CharControl> Character;

    void visitFields(FieldVisitor& v) {
        field(v, "ImgToSet", ImgToSet);
        field(v, "ImgForSkin", ImgForSkin);
        field(v, "NameOfChar", NameOfChar);
        field(v, "Character", Character);
    }
};

}  // namespace sg
