// Objects whose hooks move or destroy themselves while their scene or parent comes to life:
// the objects after them must come to life all the same.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/probe.h"

namespace sg::test {
namespace {

class SelfMovingObjects : public EngineFixture {
protected:
    // Each probe shares ownership of the journal, so entries logged by a probe that is then
    // destroyed can still be read.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Returns the probe so the caller can set atAwake after the component is added; this works
    // only while the object has not woken yet.
    Probe& probe(GameObject& object, std::string tag) {
        auto& p = object.addComponent<Probe>();
        p.journal = journal;
        p.tag = std::move(tag);
        return p;
    }
};

TEST_F(SelfMovingObjects, RootsAfterOneThatLeavesTheSceneStillWake) {
    engine->scenes().registerScene("S", [this](Scene& s, std::string&) {
        // If Survivor leaves the roots during the walk, Second moves from index 1 to 0, and a walk
        // stepping on to index 1 would miss it.
        probe(s.createRoot("Survivor"), "survivor").atAwake = [this](Probe& p) {
            engine->scenes().dontDestroyOnLoad(p.gameObject());
        };
        probe(s.createRoot("Second"), "second").atAwake = [this](Probe& p) { engine->destroy(p.gameObject()); };
        probe(s.createRoot("Third"), "third");
        return true;
    });
    engine->scenes().loadScene("S");
    frames(1);
    const std::string log = journal->joined();
    EXPECT_NE(log.find("survivor.awake"), std::string::npos) << log;
    EXPECT_NE(log.find("second.awake"), std::string::npos) << log;
    EXPECT_NE(log.find("third.awake"), std::string::npos) << log;
    EXPECT_TRUE(engine->scenes().activeScene()->findRoot("Third")->activeInHierarchy());
}

TEST_F(SelfMovingObjects, ChildrenAfterOneThatDestroysItselfStillWake) {
    GameObject& parent = makeObject("Parent");
    // Inactive while the children are built, so no hook runs before its tag and callback are set.
    parent.setActive(false);
    probe(parent.createChild("A"), "a").atAwake = [this](Probe& p) { engine->destroy(p.gameObject()); };
    probe(parent.createChild("B"), "b");
    probe(parent.createChild("C"), "c").atAwake = [](Probe& p) { p.gameObject().setParent(nullptr); };
    probe(parent.createChild("D"), "d");
    parent.setActive(true);
    // A gets no enable because it is destroyed inside its awake; C, moved to the root, is still
    // enabled.
    EXPECT_EQ(journal->joined(), "a.awake a.destroy b.awake b.enable c.awake c.enable d.awake d.enable");
    // Of four children A is destroyed and C moved out, leaving B and D.
    EXPECT_EQ(parent.childCount(), 2u);
}

}  // namespace
}  // namespace sg::test
