#pragma once
// The one way the game makes sound: a music player and an effects player, clips looked up by
// name in the sound catalogue, the player's stored sound switch (read anew on every request)
// and the two-state sound button. Callers reach it through `instance`.
//
// Music is not restarted when the clip asked for is the one already playing: the test is on
// the clip's asset name, so catalogue entries that share a clip never interrupt each other.
// Whether the players loop, and their volumes, are authored on the two AudioSources.

#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "services/sound_catalogue.h"

namespace sg {

class SoundManager final : public Component {
    SG_COMPONENT(SoundManager)
public:
    static Ref<SoundManager> instance;
    static void resetStatics();

    Ref<AudioSource> audioSource;            // music
    Ref<AudioSource> audioSourceForEffects;  // effects, one at a time
    Asset<SoundScriptable> soundScriptable;
    // Child 0: the sound-on button (shown while sound is on; a tap switches it off).
    // Child 1: the sound-off button (shown while sound is off; a tap switches it on).
    Ref<GameObject> globalSoundButton;
    // Asset name of the clip last started on the music player; "" while silent.
    std::string lastSound;
    // Authored: the manager's object (its root, with everything below) survives scene loads,
    // so one manager and its music live through every scene change. Either way a second manager created while one is
    // live removes its own object.
    bool keepAcrossScenes = false;

    // Plays the catalogue entry `name` as music, unless its clip is already playing.
    void PlaySound(std::string_view name);
    // Plays the catalogue entry `name` once on the effects player, cutting off the last effect.
    void PlaySoundEffect(std::string_view name);

    void visitFields(FieldVisitor& v) override {
        field(v, "audioSource", audioSource);
        field(v, "audioSourceForEffects", audioSourceForEffects);
        field(v, "soundScriptable", soundScriptable);
        field(v, "globalSoundButton", globalSoundButton);
        field(v, "keepAcrossScenes", keepAcrossScenes);
    }

protected:
    void awake() override;

private:
    void initSound();
    void enableGlobalSound(bool status);
    void switchSoundOff();
    void switchSoundOn();
    // The entry for a request, or null (a missing entry is silent; a broken clip is logged).
    const SoundItem* lookUp(std::string_view name) const;
    void reportStarted(std::string_view player, std::string_view name);
};

}  // namespace sg
