// Timed routines: when they run, how long waits last, and how they end.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/probe.h"

namespace sg::test {
namespace {

// Steps the engine frame by frame and checks in which frame a coroutine routine starts, resumes or
// ends. The tests write routines as lambdas, start them on a Probe and compare the lines left in
// the shared journal, where note() adds the frame number to show timing as well as order. Expected
// frames follow from a step of 1/60 s. The lambdas are named locals because a coroutine reaches
// its captures through the lambda object, which must outlive the last resume.
class RoutineTest : public EngineFixture {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    GameObject& object = makeObject("runner");
    // Must stay below object: members are initialised in declaration order, and makeOwner()
    // attaches the probe to it.
    Probe& owner = makeOwner();

    // The object takes ownership of the probe and the test keeps a reference; the cast back relies
    // on attach returning the very component it was given.
    Probe& makeOwner() {
        auto p = std::make_unique<Probe>();
        return static_cast<Probe&>(object.attach(std::move(p)));
    }
    void note(const std::string& line) { journal->add(line + "@" + std::to_string(engine->frame())); }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    auto body = [this]() -> Routine {
        note("first");
        co_await nextFrame();
        note("second");
    };
    owner.startRoutine(body());
    EXPECT_EQ(journal->joined(), "first@0");
    frames(1);
    EXPECT_EQ(journal->joined(), "first@0 second@1");
}

TEST_F(RoutineTest, WaitOfZeroSecondsLastsUntilTheNextFrame) {
    auto body = [this]() -> Routine {
        co_await seconds(0);
        note("after");
    };
    frames(1);
    owner.startRoutine(body());
    EXPECT_TRUE(journal->lines.empty());
    frames(1);
    EXPECT_EQ(journal->joined(), "after@2");
}

TEST_F(RoutineTest, SecondsWaitEndsInTheFrameWhereThatMuchGameTimeHasPassed) {
    struct Case {
        double wait;
        std::uint64_t frame;
    };
    // Waits round up to whole frames: 0.7 * 60 = 42, while 0.01 s is 0.6 of a frame and ends after
    // 1. Sums of 1/60 can land just short of the wait, yet 0.7 must not slip to frame 43.
    for (const Case c : {Case{0.5, 30}, Case{0.7, 42}, Case{1.0 / 60, 1}, Case{0.01, 1}}) {
        journal->clear();
        const std::uint64_t base = engine->frame();
        auto body = [&, base](double wait) -> Routine {
            co_await seconds(wait);
            journal->add(std::to_string(engine->frame() - base));
        };
        owner.startRoutine(body(c.wait));
        frames(static_cast<int>(c.frame) + 2);
        ASSERT_EQ(journal->lines.size(), 1u) << c.wait;
        EXPECT_EQ(journal->lines[0], std::to_string(c.frame)) << "wait " << c.wait;
    }
}

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScale) {
    auto body = [this]() -> Routine {
        co_await realSeconds(0.5);
        note("real");
    };
    auto scaled = [this]() -> Routine {
        co_await seconds(0.5);
        note("scaled");
    };
    // At scale 0 game time stands still, so the 0.5 s game wait cannot end in these 31 frames,
    // while the real one ends after 30.
    engine->timeScale = 0;
    owner.startRoutine(body());
    owner.startRoutine(scaled());
    frames(31);
    EXPECT_EQ(journal->joined(), "real@30");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingAndNextWaitIsTheFollowingFrame) {
    class RecordingRenderer final : public Renderer {
    public:
        explicit RecordingRenderer(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
        void render(Engine&) override { journal->add("render"); }
        bool screenshot(Engine&, const std::filesystem::path&, std::string&) override { return false; }
        std::shared_ptr<Journal> journal;
    } renderer(journal);
    engine->setRenderer(&renderer);
    auto body = [this]() -> Routine {
        co_await endOfFrame();
        journal->add("end1");
        co_await endOfFrame();
        journal->add("end2");
    };
    owner.startRoutine(body());
    frames(1);
    EXPECT_EQ(journal->joined(), "render end1");
    frames(1);
    EXPECT_EQ(journal->joined(), "render end1 render end2");
    // The renderer is a local of this test and the engine belongs to the fixture, which lives
    // longer, so the pointer is taken back before it dangles.
    engine->setRenderer(nullptr);
}

TEST_F(RoutineTest, DeactivationEndsTheObjectsRoutines) {
    GameObject& child = makeObject("child", &object);
    auto& childOwner = static_cast<Probe&>(child.attach(std::make_unique<Probe>()));
    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // temporary built from the literal would dangle after the first wait.
    auto body = [this](std::string name) -> Routine {
        while (true) {
            co_await nextFrame();
            note(name);
        }
    };
    auto handle = owner.startRoutine(body("parent"));
    childOwner.startRoutine(body("child"));
    frames(1);
    object.setActive(false);
    EXPECT_FALSE(handle) << "the handle reads empty once the routine has ended";
    object.setActive(true);
    frames(2);
    EXPECT_EQ(journal->joined(), "parent@1 child@1") << "routines are not resumed after reactivation";
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectFinishesItsStepAndNeverResumes) {
    auto body = [this]() -> Routine {
        co_await nextFrame();
        // Called from inside the running coroutine, whose frame therefore cannot be freed on the
        // spot: the note after it still has to run.
        object.setActive(false);
        note("rest of the step");
        co_await nextFrame();
        note("never");
    };
    owner.startRoutine(body());
    frames(1);
    // Active again, so a routine that had merely been paused would now write "never".
    object.setActive(true);
    frames(3);
    EXPECT_EQ(journal->joined(), "rest of the step@1");
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndStartingOnAnInactiveObjectDoesNothing) {
    auto body = [this]() -> Routine {
        note("ran");
        co_await nextFrame();
        note("resumed");
    };
    object.setActive(false);
    auto none = owner.startRoutine(body());
    EXPECT_FALSE(none);
    EXPECT_TRUE(journal->lines.empty());
    object.setActive(true);
    owner.startRoutine(body());
    engine->destroy(object);
    frames(2);
    EXPECT_EQ(journal->joined(), "ran@0");
}

TEST_F(RoutineTest, NamedRoutinesStopByNameOnly) {
    auto body = [this](std::string name) -> Routine {
        co_await seconds(0.1);
        note(name);
    };
    owner.startRoutine(body("keep"), "keep");
    owner.startRoutine(body("drop"), "drop");
    owner.stopRoutine("drop");
    frames(10);
    EXPECT_EQ(journal->joined(), "keep@6");
}

TEST_F(RoutineTest, AwaitedRoutineRunsInlineAndExceptionsEndTheRoutineWithoutCrashing) {
    auto inner = [this]() -> Routine {
        note("inner-start");
        co_await nextFrame();
        note("inner-end");
    };
    auto outer = [this, inner]() -> Routine {
        note("outer-start");
        co_await inner();
        note("outer-end");
    };
    owner.startRoutine(outer());
    frames(1);
    EXPECT_EQ(journal->joined(), "outer-start@0 inner-start@0 inner-end@1 outer-end@1");

    journal->clear();
    auto failing = [this]() -> Routine {
        co_await nextFrame();
        note("before-throw");
        // Must be caught by whatever resumes the routine; if it escaped through frames(), the test
        // would fail. The count goes on from frame 1, hence the stamp 2.
        throw std::runtime_error("content problem");
    };
    owner.startRoutine(failing());
    frames(2);
    EXPECT_EQ(journal->joined(), "before-throw@2");
}

// Nested routines hand over through the scheduler: a long loop of awaited routines that end at
// once does not deepen the stack, and after a nested wait the routines around it go on in the
// same frame, innermost first.
TEST_F(RoutineTest, AwaitedRoutinesThatEndAtOnceNeverDeepenTheStack) {
    int ran = 0;
    auto quick = [&ran]() -> Routine {
        ++ran;
        co_return;
    };
    auto waiting = [this]() -> Routine {
        co_await nextFrame();
        note("innermost");
    };
    auto middle = [this, waiting]() -> Routine {
        co_await waiting();
        note("middle");
    };
    auto loop = [this, quick, middle]() -> Routine {
        // If each finished routine resumed its caller by a nested call, 200,000 rounds would pile
        // up on the stack. None of them waits, so the whole loop runs inside startRoutine, before
        // any frame.
        for (int i = 0; i < 200000; ++i) co_await quick();
        note("looped");
        co_await middle();
        note("outer");
    };
    owner.startRoutine(loop());
    EXPECT_EQ(ran, 200000);
    frames(1);
    EXPECT_EQ(journal->joined(), "looped@0 innermost@1 middle@1 outer@1");
}

TEST_F(RoutineTest, RoutinesStartedInsideTheRoutinePhaseWaitForTheNextFrame) {
    auto child = [this]() -> Routine {
        co_await nextFrame();
        note("child");
    };
    auto parent = [this, child]() -> Routine {
        co_await nextFrame();
        // The parent resumes in frame 1's routine phase, so the child's wait begins there; picking
        // it up in the same pass would stamp it child@1.
        owner.startRoutine(child());
        note("parent");
    };
    owner.startRoutine(parent());
    frames(2);
    EXPECT_EQ(journal->joined(), "parent@1 child@2");
}

}  // namespace
}  // namespace sg::test
