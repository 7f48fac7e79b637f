// Animation controllers: cross-fades, automatic transitions, listeners, keyframes.

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/stage.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// Each test drives one animator on Char1, whose child body carries the sprite that the frames
// change. State entries are gathered in entered from two sources, the Note listener and the
// onStateEntered callback, so their relative order can be checked.
class AnimatorTest : public EngineFixture {
protected:
    TempDir pack;
    std::vector<std::string> entered;
    Animator* animator = nullptr;
    GameObject* object = nullptr;

    void SetUp() override {
        // Image a states its size outright as 10 by 20, which the width check relies on, while b
        // gives only a viewBox.
        pack.write("images/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20"></svg>)");
        pack.write("images/b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 40"></svg>)");
        pack.write("animators/c.json", R"({
          "parameters": [{"name": "isTalking", "value": false}],
          "defaultState": "IDDLENORMAL",
          "states": [
            {"name": "IDDLENORMAL", "length": 1, "loop": true,
             "frames": [{"time": 0, "target": "body", "sprite": "images/a.svg"},
                        {"time": 0.5, "target": "body", "offset": [0, 0.25]}]},
            {"name": "SMILE", "length": 0.5, "frames": [{"time": 0, "target": "body", "sprite": "images/b.svg"}],
             "next": [{"state": "SMILESTATE"}]},
            {"name": "SMILESTATE", "length": 1, "listeners": ["Note"]},
            {"name": "NORMALP1", "length": 0.5, "next": [{"state": "NORMALP1", "when": "isTalking", "is": true},
                                                         {"state": "IDDLENORMAL"}]}
          ]})");
        engine->resources().addPack(pack.path());
        // The listener holds a reference to entered, so it may be used only while the fixture is
        // alive.
        engine->types().registerStateListener("Note", [this] {
            struct Note final : StateListener {
                explicit Note(std::vector<std::string>& e) : out(e) {}
                void onStateEnter(Animator&, std::string_view s) override { out.push_back("listener:" + std::string(s)); }
                std::vector<std::string>& out;
            };
            return std::make_unique<Note>(entered);
        });
        object = &makeObject("Char1");
        GameObject& body = object->createChild("body");
        body.addComponent<SpriteRenderer>();
        // The object is switched off while it is set up, so the animator has its controller and
        // callback before it enters the default state.
        object->setActive(false);
        animator = &object->addComponent<Animator>();
        animator->controller = engine->assets().load<AnimatorController>("animators/c.json");
        ASSERT_TRUE(animator->controller);
        animator->onStateEntered.push_back([this](std::string_view s) { entered.push_back(std::string(s)); });
        object->setActive(true);
    }
    // Needs the body child and its renderer to exist. The result is null while no sprite is set.
    const Sprite* bodySprite() { return object->find("body")->getComponent<SpriteRenderer>()->sprite.get(); }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateShowingItsFirstFrame) {
    EXPECT_TRUE(animator->isInState("IDDLENORMAL"));
    ASSERT_NE(bodySprite(), nullptr);
    EXPECT_EQ(bodySprite()->path, "images/a.svg");
    EXPECT_EQ(bodySprite()->width, 10);
    // 0.55 s passes the key at 0.5 s but not the end of the one-second loop, so the offset has
    // raised y to 0.25.
    runFor(0.55);
    EXPECT_FLOAT_EQ(object->find("body")->transform().localPosition().y, 0.25f);
}

TEST_F(AnimatorTest, CrossFadeTakesEffectInTheAnimatorPhaseAndFollowsTransitions) {
    // Drops the entry into the default state, recorded when SetUp switched the object on.
    entered.clear();
    animator->crossFade("SMILE", 0.1f);
    EXPECT_TRUE(animator->isInState("IDDLENORMAL")) << "the current state changes in the animator phase";
    frames(1);
    EXPECT_TRUE(animator->isInState("SMILE"));
    EXPECT_EQ(bodySprite()->path, "images/b.svg");
    runFor(0.5);
    EXPECT_TRUE(animator->isInState("SMILESTATE"));
    // SMILE names no listener and so leaves one entry. For SMILESTATE the listener runs before the
    // callback.
    EXPECT_EQ(entered, (std::vector<std::string>{"SMILE", "listener:SMILESTATE", "SMILESTATE"}));
    runFor(2);
    EXPECT_TRUE(animator->isInState("SMILESTATE")) << "a state with no way on and no loop holds";
}

TEST_F(AnimatorTest, BoolParameterGatesTheWayOn) {
    animator->setBool("isTalking", true);
    animator->play("NORMALP1");
    frames(1);
    // 1.1 s covers two full lengths of 0.5 s. At each end the first transition matches and leads
    // back into NORMALP1.
    runFor(1.1);
    EXPECT_TRUE(animator->isInState("NORMALP1"));
    animator->setBool("isTalking", false);
    // 0.6 s is longer than the state, so its end is reached. The first transition now fails and
    // the unconditional second one is taken.
    runFor(0.6);
    EXPECT_TRUE(animator->isInState("IDDLENORMAL"));
}

TEST_F(AnimatorTest, UnknownStateIsIgnoredAndReenablingRestartsFromTheDefault) {
    animator->crossFade("NOPE", 0.1f);
    frames(1);
    EXPECT_TRUE(animator->isInState("IDDLENORMAL"));
    animator->play("SMILE");
    frames(1);
    animator->setBool("isTalking", true);
    object->setActive(false);
    object->setActive(true);
    // No frame runs in between: switching the object on again is enough to return to the default
    // state, and it also puts the parameter back to the controller's false.
    EXPECT_TRUE(animator->isInState("IDDLENORMAL"));
    EXPECT_FALSE(animator->getBool("isTalking"));
}

}  // namespace
}  // namespace sg::test
