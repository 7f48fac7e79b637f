// The order of one frame, and the tweens' timing rules.

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/type_registry.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/probe.h"

namespace sg::test {
namespace {

// One journal is shared by probes, renderer, listener and callbacks, so a single line of text
// shows the order across all phases.
class FrameTest : public EngineFixture {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// Stands in for drawing and only notes when the render phase comes.
class RecordingRenderer final : public Renderer {
public:
    explicit RecordingRenderer(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    void render(Engine&) override { journal->add("render"); }
    bool screenshot(Engine&, const std::filesystem::path&, std::string&) override { return false; }
    std::shared_ptr<Journal> journal;
};

// Notes the moment a state is entered, which marks the animator phase in the journal.
class RecordingListener final : public StateListener {
public:
    explicit RecordingListener(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    void onStateEnter(Animator&, std::string_view state) override { journal->add("enter:" + std::string(state)); }
    std::shared_ptr<Journal> journal;
};

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
    TempDir pack;
    pack.write("animators/a.json", R"({"defaultState": "idle", "states": [
        {"name": "idle", "length": 1, "loop": true},
        {"name": "wave", "length": 1, "listeners": ["Recording"]}]})");
    engine->resources().addPack(pack.path());
    engine->types().registerStateListener("Recording", [this] { return std::make_unique<RecordingListener>(journal); });
    RecordingRenderer renderer(journal);
    engine->setRenderer(&renderer);

    GameObject& o = makeObject("o");
    auto& animator = o.addComponent<Animator>();
    animator.controller = engine->assets().load<AnimatorController>("animators/a.json");
    // The journal is set before attach, because attaching to an active object runs awake and
    // enable at once.
    auto probe = std::make_unique<Probe>();
    probe->journal = journal;
    Probe& p = static_cast<Probe&>(o.attach(std::move(probe)));
    GameObject& doomed = makeObject("doomed");
    // The flag is shared so that it can still be read after the probe that sets it is gone.
    auto freed = std::make_shared<bool>(false);
    auto& doomedProbe = doomed.addComponent<Probe>();
    doomedProbe.freed = freed;

    // The coroutine reaches its captures through this lambda object, so routine must stay alive
    // until the last step has run. It starts in frame 1, waits at once, and does its work in frame
    // 2.
    auto routine = [&]() -> Routine {
        co_await nextFrame();
        journal->add("routine");
        // Asked for in the routine phase, the change is carried out by the animator phase of the
        // same frame, hence enter:wave after tween.
        animator.crossFade("wave", 0.1f);
        engine->destroy(doomed);
        co_await endOfFrame();
        journal->add("endOfFrame");
        // The object was destroyed earlier in this frame, yet its memory must still be there when
        // end-of-frame routines run.
        journal->add(*freed ? "freed-too-early" : "not-yet-freed");
    };
    p.atStart = [&](Probe& self) {
        self.startRoutine(routine());
        // Even with no delay, a call made in frame 1 fires in the tween phase of frame 2.
        engine->tweens().delayedCall(o, 0, [&] { journal->add("tween"); });
    };
    engine->queueCallback([&] { journal->add("callback"); });
    // Removes the awake and enable entries left by attaching the probe.
    journal->clear();
    frames(1);
    EXPECT_EQ(journal->joined(), "callback p.start p.update render") << "frame 1";
    journal->clear();
    frames(1);
    EXPECT_EQ(journal->joined(), "p.update routine tween enter:wave render endOfFrame not-yet-freed");
    EXPECT_TRUE(*freed);
    // The renderer is a local variable, so the engine must let go of it before the test returns.
    engine->setRenderer(nullptr);
}

TEST_F(FrameTest, TweenStartsTheFrameAfterCreationAndRunsLinearly) {
    GameObject& o = makeObject("o");
    engine->tweens().moveLocalX(o, 10, 1.0);
    EXPECT_TRUE(engine->tweens().isTweening(o)) << "running from creation";
    EXPECT_EQ(o.transform().localPosition().x, 0);
    frames(1);
    // A frame lasts 1/60 s, so one frame of a one-second move over 10 units covers 10/60. After 30
    // frames x is 5, and after 60 it is 10.
    EXPECT_NEAR(o.transform().localPosition().x, 10.0 / 60, 1e-4);
    frames(29);
    EXPECT_NEAR(o.transform().localPosition().x, 5, 1e-3);
    frames(30);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 10);
    EXPECT_FALSE(engine->tweens().isTweening(o));
}

TEST_F(FrameTest, TweenCountsAsRunningUntilItsCompletionHasBeenHandled) {
    GameObject& o = makeObject("o");
    bool runningInCallback = false;
    int completions = 0;
    engine->tweens().moveX(o, 2, 0.1).setOnComplete([&] {
        runningInCallback = engine->tweens().isTweening(o);
        ++completions;
    });
    // The tween needs 6 frames. The other 4 would reveal a completion that is reported twice.
    frames(10);
    EXPECT_TRUE(runningInCallback);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(engine->tweens().isTweening(o));
}

TEST_F(FrameTest, KillingInsideItsOwnCompletionIsSafeAndOthersFollow) {
    GameObject& a = makeObject("a");
    GameObject& b = makeObject("b");
    engine->tweens().moveX(a, 1, 0.05).setOnComplete([&] {
        // Kills the tweens of the very object whose completion is being handled, so the tween list
        // changes while it is being worked on.
        engine->tweens().kill(a);
        engine->tweens().moveX(b, 3, 0.05);  // created in the tween phase: starts next frame
    });
    // 0.05 s is 3 frames, so a finishes in the third. The tween on b exists by then but has not
    // moved it, and needs 3 more frames.
    frames(3);
    EXPECT_TRUE(engine->tweens().isTweening(b));
    EXPECT_EQ(b.transform().position().x, 0);
    frames(3);
    EXPECT_FLOAT_EQ(b.transform().position().x, 3);
}

TEST_F(FrameTest, TweensGoOnWhileInactiveAndStopOnKillOrDestroy) {
    GameObject& inactive = makeObject("inactive");
    inactive.setActive(false);
    GameObject& killed = makeObject("killed");
    GameObject& destroyed = makeObject("destroyed");
    // Each callback adds a different amount, so the sum tells which one ran.
    int completions = 0;
    engine->tweens().moveLocalY(inactive, 4, 0.5).setOnComplete([&] { ++completions; });
    engine->tweens().moveLocalY(killed, 4, 0.5).setOnComplete([&] { completions += 10; });
    engine->tweens().value(destroyed, 0, 1, 0.5).setOnUpdate([&](float) { completions += 100; });
    frames(1);
    engine->tweens().kill(killed);
    engine->destroy(destroyed);
    // The value tween may already have reported a step in the first frame. From here on only the
    // completion of the inactive object's tween may add to the sum.
    const int afterFirstFrame = completions;
    runFor(1);
    EXPECT_FLOAT_EQ(inactive.transform().localPosition().y, 4);
    // The killed object stays where the first frame left it, at about 0.13.
    EXPECT_LT(killed.transform().localPosition().y, 4);
    EXPECT_EQ(completions, afterFirstFrame + 1);
}

TEST_F(FrameTest, DelayedTweenStartsFromWhereTheObjectIsWhenItBegins) {
    GameObject& o = makeObject("o");
    engine->tweens().moveX(o, 10, 0.5).setDelay(0.5);
    // Moved during the delay: the tween must read its start now and not at creation. Halfway from
    // 4 to 10 is 7, whereas a start from 0 would give 5.
    o.transform().setPosition({4, 0, 0});
    runFor(0.5);
    EXPECT_FLOAT_EQ(o.transform().position().x, 4);
    runFor(0.25);
    EXPECT_NEAR(o.transform().position().x, 7, 0.15);
    // Only 0.25 s of the tween is left, so this passes its end.
    runFor(0.3);
    EXPECT_FLOAT_EQ(o.transform().position().x, 10);
}

TEST_F(FrameTest, ValueTweenHandsEveryStepToItsCallback) {
    GameObject& o = makeObject("o");
    std::vector<float> seen;
    engine->tweens().value(o, 5, 2.53f, 0.05).setOnUpdate([&](float v) { seen.push_back(v); });
    frames(4);
    // 0.05 s makes 3 steps, and the fourth frame adds none. The first value is already below 5, as
    // the start itself is not reported, and the last is the exact end value.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_LT(seen[0], 5);
    EXPECT_FLOAT_EQ(seen.back(), 2.53f);
}

}  // namespace
}  // namespace sg::test
