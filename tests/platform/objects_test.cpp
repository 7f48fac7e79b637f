// Scene objects, weak handles, destruction, copies and the life-cycle hooks.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/probe.h"

namespace sg::test {
namespace {

// The journal collects the hooks of all probes in a test, each marked with its probe's tag, so one
// text shows their order.
class ObjectsTest : public EngineFixture {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Journal and tag are filled in before attach, since on an active object attach already runs
    // awake and enable. The object owns the probe, and the returned reference is good until the
    // probe is freed.
    Probe& probe(GameObject& o, std::string tag) {
        auto p = std::make_unique<Probe>();
        p->journal = journal;
        p->tag = std::move(tag);
        return static_cast<Probe&>(o.attach(std::move(p)));
    }
};

TEST_F(ObjectsTest, ActiveInHierarchyIsOwnFlagAndEveryAncestors) {
    GameObject& a = makeObject("a");
    GameObject& b = makeObject("b", &a);
    GameObject& c = makeObject("c", &b);
    EXPECT_TRUE(c.activeInHierarchy());
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // Switching an ancestor off leaves the child's own flag as it was.
    EXPECT_TRUE(c.activeSelf());
    c.setActive(false);
    // b shows again because its own flag was never cleared, while c stays hidden by its own.
    a.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    // Objects outside any scene (templates) are never active in the hierarchy.
    GameObject detached("loose");
    EXPECT_FALSE(detached.activeInHierarchy());
}

TEST_F(ObjectsTest, DestroyEmptiesHandlesAndDetachesAtOnceButFreesAtEndOfFrame) {
    GameObject& parent = makeObject("parent");
    makeObject("first", &parent);
    GameObject& doomed = makeObject("doomed", &parent);
    GameObject& last = makeObject("last", &parent);
    GameObject& grandchild = makeObject("grandchild", &doomed);
    auto freed = std::make_shared<bool>(false);
    // The probe sits two levels down, so the test also shows that destruction reaches the whole
    // subtree.
    Probe& p = probe(grandchild, "g");
    p.freed = freed;
    Ref<GameObject> handle(doomed);
    Ref<GameObject> childHandle(grandchild);
    Ref<Probe> componentHandle(p);
    // Drops awake and enable, so that only the hooks of the destruction remain.
    journal->clear();

    engine->destroy(doomed);

    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(parent.child(1), &last);
    // last moves up from index 2 to 1, since doomed leaves its parent at once.
    EXPECT_EQ(last.siblingIndex(), 1);
    EXPECT_FALSE(*freed) << "memory lives until the end of the frame";
    // Both hooks have run before destroy returns, disable first. Only the freeing waits.
    EXPECT_EQ(journal->joined(), "g.disable g.destroy");
    frames(1);
    EXPECT_TRUE(*freed);
}

TEST_F(ObjectsTest, HooksRunInOrderAndStartIsDeferredPastTheActivatingCall) {
    GameObject& o = makeObject("o");
    // Switched off before the probe is attached, so that activation can be watched on its own.
    o.setActive(false);
    probe(o, "a");
    EXPECT_EQ(journal->joined(), "") << "no hooks while inactive";
    o.setActive(true);
    EXPECT_EQ(journal->joined(), "a.awake a.enable") << "start never runs inside the call that activated it";
    frames(1);
    EXPECT_EQ(journal->joined(), "a.awake a.enable a.start a.update");
    journal->clear();
    // Off and on within one frame still runs disable and enable.
    o.setActive(false);
    o.setActive(true);
    frames(1);
    EXPECT_EQ(journal->joined(), "a.disable a.enable a.update") << "awake and start happen once";
}

TEST_F(ObjectsTest, ComponentActivatedDuringUpdateStartsInTheNextFrame) {
    GameObject& late = makeObject("late");
    late.setActive(false);
    probe(late, "late");
    GameObject& trigger = makeObject("trigger");
    Probe& t = probe(trigger, "t");
    // late stands before trigger in the hierarchy, so its turn has passed when it is switched on.
    // It wakes at once but gets start and update in the next frame, ahead of trigger.
    t.atUpdate = [&](Probe&) { late.setActive(true); };
    frames(1);
    EXPECT_EQ(journal->joined(), "t.awake t.enable t.start t.update late.awake late.enable");
    journal->clear();
    frames(1);
    EXPECT_EQ(journal->joined(), "late.start late.update t.update") << "updates run in hierarchy order";
}

TEST_F(ObjectsTest, DeactivatedBeforeItsFirstFrameStartsOnlyWhenActiveAgain) {
    GameObject& o = makeObject("o");
    probe(o, "a");
    o.setActive(false);
    // The pending start must not run in these frames, although awake and enable already have.
    frames(2);
    EXPECT_EQ(journal->joined(), "a.awake a.enable a.disable");
    o.setActive(true);
    frames(1);
    EXPECT_EQ(journal->joined(), "a.awake a.enable a.disable a.enable a.start a.update");
}

TEST_F(ObjectsTest, HookThatDeactivatesItsOwnObjectStopsTheActivation) {
    GameObject& o = makeObject("o");
    o.setActive(false);
    Probe& first = probe(o, "first");
    probe(o, "second");
    GameObject& child = makeObject("child", &o);
    probe(child, "child");
    // The hook is set while the object is off, so it is in place for the first enable. It switches
    // the object off in the middle of the activation: second and child then get no hooks at all,
    // and first alone gets a disable to match its enable.
    first.atEnable = [&](Probe&) { o.setActive(false); };
    o.setActive(true);
    EXPECT_EQ(journal->joined(), "first.awake first.enable first.disable");
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(ObjectsTest, DestroyingSelfInsideUpdateIsSafe) {
    GameObject& o = makeObject("o");
    Probe& p = probe(o, "a");
    // Disable and destroy are logged with the old tag, which shows that they ran inside the
    // destroy call, before the tag is changed.
    p.atUpdate = [&](Probe& self) {
        engine->destroy(self.gameObject());
        self.tag = "still-readable";  // memory is kept until the end of the frame
    };
    // The second frame would show a further update if the destroyed probe were still called.
    frames(2);
    EXPECT_EQ(journal->joined(), "a.awake a.enable a.start a.update a.disable a.destroy");
    EXPECT_EQ(scene().rootCount(), 0u);
}

TEST_F(ObjectsTest, InstantiateCopiesTreeKeepsLocalValuesAndRepointsInnerReferences) {
    // The template belongs to no scene, so it is never active and its probes run no hooks while it
    // is built.
    GameObject templateRoot("card");
    templateRoot.transform().setLocalPosition({1, 2, 3});
    GameObject& label = templateRoot.createChild("label");
    label.setActive(false);
    label.transform().setLocalScale({-1, 1, 1});
    auto inner = std::make_unique<Probe>();
    inner->tag = "copied";
    // Points inside the tree being copied, so the copy must refer to its own label. The probe on
    // label points outside and must keep its target.
    inner->target = Ref<GameObject>(label);
    templateRoot.attach(std::move(inner));
    GameObject& outside = makeObject("outside");
    auto outer = std::make_unique<Probe>();
    outer->target = Ref<GameObject>(outside);
    label.attach(std::move(outer));

    GameObject& holder = makeObject("holder");
    holder.transform().setLocalPosition({100, 0, 0});
    GameObject& copy = engine->instantiate(templateRoot, holder);

    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 3}));
    // The local position is kept and not the world position, so the holder's 100 is added to x:
    // 100 + 1 = 101.
    EXPECT_EQ(copy.transform().position(), (Vec3{101, 2, 3}));
    ASSERT_EQ(copy.childCount(), 1u);
    // The inactive flag and the mirrored scale must come along for children as well.
    GameObject& labelCopy = *copy.child(0);
    EXPECT_FALSE(labelCopy.activeSelf());
    EXPECT_EQ(labelCopy.transform().localScale().x, -1);
    auto* copiedProbe = copy.getComponent<Probe>();
    ASSERT_NE(copiedProbe, nullptr);
    EXPECT_EQ(copiedProbe->tag, "copied");
    EXPECT_EQ(copiedProbe->target.get(), &labelCopy) << "references into the copied tree follow the copy";
    EXPECT_EQ(labelCopy.getComponent<Probe>()->target.get(), &outside) << "references outside stay";
    EXPECT_EQ(templateRoot.getComponent<Probe>()->target.get(), &label) << "the template is untouched";
}

TEST_F(ObjectsTest, WorldPositionFollowsParentScaleAndRotation) {
    GameObject& parent = makeObject("parent");
    parent.transform().setLocalPosition({10, 0, 1});
    parent.transform().setLocalScale({2, 2, 1});
    parent.transform().setLocalRotation(90);
    GameObject& child = makeObject("child", &parent);
    child.transform().setLocalPosition({1, 0, -2});
    // The order is scale, rotate, move: (1, 0) becomes (2, 0), then (0, 2), then (10, 2). For z
    // the result is 1 - 2 = -1.
    const Vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    EXPECT_NEAR(world.z, -1, 1e-4);
    // The same steps backwards: less the parent's position this is (0, 4), turned back (4, 0), and
    // halved (2, 0).
    child.transform().setPosition({10, 4, 0});
    EXPECT_NEAR(child.transform().localPosition().x, 2, 1e-4);
    EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-4);
}

TEST_F(ObjectsTest, SetParentKeepsWorldPositionAndMovesOwnership) {
    GameObject& a = makeObject("a");
    a.transform().setLocalPosition({5, 5, 0});
    GameObject& b = makeObject("b");
    GameObject& c = makeObject("c", &a);
    c.transform().setLocalPosition({1, 1, 0});
    // c stands at (5, 5) + (1, 1) = (6, 6) in the world. As b lies at the origin, the local
    // position has to change to keep it there.
    c.setParent(&b);
    EXPECT_EQ(a.childCount(), 0u);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(c.transform().position(), (Vec3{6, 6, 0}));
    // An object as its own parent would make a loop in the tree, so the call leaves everything as
    // it was.
    c.setParent(&c);  // refused
    EXPECT_EQ(c.parent(), &b);
}

TEST_F(ObjectsTest, PathsFindChildrenByNameAndPosition) {
    GameObject& canvas = makeObject("Canvas");
    GameObject& dialogs = makeObject("Dialogs", &canvas);
    makeObject("zero", &dialogs);
    GameObject& one = makeObject("one", &dialogs);
    GameObject& deep = makeObject("deep", &one);
    // #1 picks a child by its position counted from zero, which here is one. It can stand between
    // ordinary names.
    EXPECT_EQ(scene().find("Canvas/Dialogs/#1/deep"), &deep);
    EXPECT_EQ(scene().find("Canvas/Dialogs/one"), &one);
    // Dialogs has only two children. A position past the end gives null, as does one that is no
    // number.
    EXPECT_EQ(scene().find("Canvas/Dialogs/#7"), nullptr);
    EXPECT_EQ(scene().find("Canvas/#x"), nullptr);
    EXPECT_EQ(scene().find("Nope"), nullptr);
}

}  // namespace
}  // namespace sg::test
