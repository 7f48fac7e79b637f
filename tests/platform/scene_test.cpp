// Scene loads: at once, in the background with held activation, additive, unload, survivors;
// and scene and template files with their references and error reports.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/object_loader.h"
#include "platform/ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/probe.h"

namespace sg::test {
namespace {

// Drives scene loading through an engine with a temporary content pack and checks which scenes and
// objects are alive afterwards. SetUp registers three small scene builders and this sink, which
// turns an event into one line of its name and JSON fields. The load tests ask for a scene and
// then step frames, because the swap happens in a frame and not in the call. The file tests skip
// that path: they write JSON into the pack, build it straight into an empty scene and read the
// LoadReport. The last ones look at path checks and pack order alone.
class RecordingEvents final : public EventSink {
public:
    void emit(std::string_view event, const EventFields& fields) override {
        lines.push_back(std::string(event) + " " + fields.dump());
    }
    std::vector<std::string> lines;
};

class SceneTest : public EngineFixture {
protected:
    TempDir pack;
    // Borrowed: the engine owns the sink, so this stays valid as long as the engine keeps it.
    RecordingEvents* events = nullptr;

    void SetUp() override {
        auto sink = std::make_unique<RecordingEvents>();
        events = sink.get();
        engine->setEventSink(std::move(sink));
        engine->resources().addPack(pack.path());
        engine->types().registerComponent<Probe>();
        for (const char* name : {"Home", "Chapter", "Overlay"}) {
            // The builder runs later, when the scene is loaded. It copies the pointer, not the
            // text, which holds because the names are string literals. "Home" gets the root
            // "HomeRoot".
            engine->scenes().registerScene(name, [name](Scene& scene, std::string&) {
                scene.createRoot(std::string(name) + "Root");
                return true;
            });
        }
    }
    std::vector<std::string> loadedScenes() {
        std::vector<std::string> names;
        engine->scenes().forEachScene([&](Scene& s) { names.push_back(s.name()); });
        return names;
    }
    LoadReport loadScene(const std::string& json, Scene& into) {
        LoadReport report;
        pack.write("scenes/x.json", json);
        loadSceneRoots(into, parsePackJson(engine->assets(), "scenes/x.json", report), engine->assets(), report,
                       "scenes/x.json");
        return report;
    }
};

TEST_F(SceneTest, LoadAtOnceReplacesScenesInTheNextFrameAndKeepsSurvivors) {
    GameObject& keeper = scene().createRoot("Keeper");
    engine->scenes().dontDestroyOnLoad(keeper);
    GameObject& doomed = scene().createRoot("Doomed");
    // A Ref reads empty once its object is destroyed, where the plain reference would dangle, so
    // both fates can be tested after the frame.
    Ref<GameObject> doomedRef(doomed), keeperRef(keeper);

    engine->scenes().loadScene("Home");
    EXPECT_TRUE(doomedRef) << "nothing changes until the next frame";
    frames(1);
    EXPECT_FALSE(doomedRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(keeper.activeInHierarchy());
    EXPECT_EQ(loadedScenes(), (std::vector<std::string>{"DontDestroyOnLoad", "Home"}));
    EXPECT_EQ(engine->scenes().activeScene()->name(), "Home");
    EXPECT_EQ(events->lines.back(), R"(scene {"name":"Home"})");
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationUntilReleased) {
    auto operation = engine->scenes().loadSceneAsync("Chapter");
    // Set before any frame runs; from then on the load stops at 0.9 with the old scene still in
    // place, until the flag is set again and one more frame does the swap.
    operation->allowSceneActivation = false;
    frames(10);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(engine->scenes().sceneNamed("Chapter"), nullptr);
    EXPECT_NE(engine->scenes().sceneNamed("Test"), nullptr);
    operation->allowSceneActivation = true;
    frames(1);
    ASSERT_TRUE(operation);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(loadedScenes(), (std::vector<std::string>{"DontDestroyOnLoad", "Chapter"}));
}

TEST_F(SceneTest, AdditiveLoadJoinsAndUnloadRemovesOnlyThatScene) {
    engine->scenes().loadScene("Overlay", LoadMode::Additive);
    frames(1);
    EXPECT_EQ(loadedScenes(), (std::vector<std::string>{"DontDestroyOnLoad", "Test", "Overlay"}));
    // Taken before the unload and checked right after it with no frame between: unloading destroys
    // the scene's objects within the call.
    Ref<GameObject> overlayRoot(engine->scenes().sceneNamed("Overlay")->root(0));
    engine->scenes().unloadScene("Overlay");
    EXPECT_FALSE(overlayRoot);
    EXPECT_EQ(loadedScenes(), (std::vector<std::string>{"DontDestroyOnLoad", "Test"}));
    frames(1);
}

// Scene singletons move their object to the survivors, or remove it, from awake: the roots
// after them must still come to life.
TEST_F(SceneTest, RootsLeavingTheSceneDuringItsLoadDoNotHideTheRootsAfterThem) {
    auto journal = std::make_shared<Journal>();
    // The engine keeps the builder beyond this call, so the builder shares ownership of the
    // journal.
    engine->scenes().registerScene("Singletons", [journal](Scene& scene, std::string&) {
        for (const char* name : {"Keeper", "Quitter", "Plain", "Last"}) {
            auto& probe = scene.createRoot(name).addComponent<Probe>();
            probe.journal = journal;
            probe.tag = name;
        }
        // Awake must not run before the builder returns, since hook, journal and tag are set after
        // addComponent. When Keeper leaves from slot 0, Quitter slides into it; a plain index walk
        // would go on at slot 1, now Plain, and miss Quitter.
        scene.findRoot("Keeper")->getComponent<Probe>()->atAwake = [](Probe& p) {
            p.engine()->scenes().dontDestroyOnLoad(p.gameObject());
        };
        scene.findRoot("Quitter")->getComponent<Probe>()->atAwake = [](Probe& p) { p.engine()->destroy(p.gameObject()); };
        return true;
    });
    engine->scenes().loadScene("Singletons");
    frames(1);
    Scene* loaded = engine->scenes().sceneNamed("Singletons");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->findRoot("Plain"), nullptr);
    ASSERT_NE(loaded->findRoot("Last"), nullptr);
    EXPECT_TRUE(loaded->findRoot("Plain")->activeInHierarchy());
    EXPECT_TRUE(loaded->findRoot("Last")->activeInHierarchy());
    EXPECT_EQ(loaded->findRoot("Quitter"), nullptr);
    EXPECT_TRUE(engine->scenes().persistentScene().findRoot("Keeper")->activeInHierarchy());
    const std::string lines = journal->joined();
    // Order is not checked, just presence. The two roots that leave are asked for awake alone; the
    // two that stay must be enabled as well.
    for (const char* hook : {"Keeper.awake", "Quitter.awake", "Plain.awake", "Last.awake", "Plain.enable", "Last.enable"})
        EXPECT_NE(lines.find(hook), std::string::npos) << hook << " missing from: " << lines;
}

TEST_F(SceneTest, SceneFileBuildsObjectsComponentsAndReferencesByPath) {
    // The target "Label" is looked up from the tile itself, so in a copy the reference must lead
    // to the copy's own child.
    pack.write("templates/tile.json", R"({"name": "Tile", "components": [{"type": "Probe", "tag": "tile", "target": "Label"}],
        "children": [{"name": "Label", "rect": {"sizeDelta": [10, 10]}, "components": [{"type": "Text", "text": "hi"}]}]})");
    auto& loaded = engine->scenes().createScene("Loaded");
    // The name "B" replaces the template's "Tile". In the director's path "#1" picks a child by
    // position: A is 0 and B is 1, so it ends at the label inside B, even though Panel is
    // inactive.
    auto report = loadScene(R"({"roots": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "children": [{"name": "A"}, {"name": "B", "template": "templates/tile.json"}]}]},
        {"name": "Director", "transform": {"position": [1, 2, 3], "scale": [-1, 1, 1]},
         "components": [{"type": "Probe", "tag": "director", "target": "Canvas/Panel/#1/Label"}]}]})",
                            loaded);
    EXPECT_TRUE(report.ok()) << report.describe();
    GameObject* panel = loaded.find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    GameObject* tile = loaded.find("Canvas/Panel/B");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getComponent<Probe>()->target.get(), tile->child(0)) << "template references follow the copy";
    auto* director = loaded.findRoot("Director")->getComponent<Probe>();
    EXPECT_EQ(director->tag, "director");
    EXPECT_EQ(director->target.get(), tile->child(0));
    EXPECT_EQ(loaded.findRoot("Director")->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(tile->child(0)->getComponent<Text>()->text, "hi");
}

TEST_F(SceneTest, EveryProblemIsReportedWithItsJsonPath) {
    auto& loaded = engine->scenes().createScene("Broken");
    auto report = loadScene(R"({"roots": [
        {"name": "A", "colour": 1, "components": [
            {"type": "Probe", "tga": "typo"},
            {"type": "Text", "fontSize": "big", "alignment": "Centre"},
            {"type": "NoSuchThing"},
            {"type": "Image", "sprite": "images/missing.png"},
            {"type": "Probe", "target": "Nowhere/Else"}]}]})",
                            loaded);
    std::vector<std::string> got;
    for (auto& issue : report.issues) got.push_back(issue.where + " " + issue.message);
    // Compared as a whole list, so wording, order and count are all fixed. The paths are made of
    // keys and zero-based positions: the typo in the first component of the first root is
    // /roots/0/components/0/tga.
    const std::vector<std::string> expected = {
        "/roots/0/colour unknown field \"colour\"",
        "/roots/0/components/0/tga unknown field \"tga\"",
        "/roots/0/components/1/fontSize expected a whole number, found a text",
        "/roots/0/components/1/alignment expected one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
        "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight, found a text",
        "/roots/0/components/2/type unknown component type \"NoSuchThing\"",
        "/roots/0/components/3/sprite picture 'images/missing.png' not found in the content packs",
        "/roots/0/components/4/target no object at \"Nowhere/Else\"",
    };
    EXPECT_EQ(got, expected);
    EXPECT_NE(loaded.findRoot("A"), nullptr) << "what could be built is built";
}

TEST_F(SceneTest, BrokenJsonAndUnsafePathsAreReportedNotLoaded) {
    pack.write("scenes/bad.json", "{ \"roots\": [ ");
    LoadReport report;
    auto json = parsePackJson(engine->assets(), "scenes/bad.json", report);
    EXPECT_TRUE(json.is_null());
    ASSERT_EQ(report.issues.size(), 1u);
    EXPECT_NE(report.issues[0].message.find("not valid JSON"), std::string::npos);

    // Each would leave the pack: through its parent, from the file system root, by climbing two
    // levels after going down one, or by a drive letter. Both the path check and the read must
    // refuse them.
    for (const char* path : {"../secret.json", "/etc/passwd", "a/../../b", "C:/x"}) {
        EXPECT_FALSE(Resources::normalise(path)) << path;
        EXPECT_FALSE(engine->resources().readFile(path)) << path;
    }
    EXPECT_EQ(Resources::normalise("./images//a.svg"), "images/a.svg");
}

TEST_F(SceneTest, LaterPacksReplaceFilesOfEarlierOnes) {
    TempDir overlay;
    // The pack was added in SetUp before these files existed, so lookups must find files written
    // later.
    pack.write("Languages/Other/local_en.txt", "base");
    pack.write("only-base.txt", "base");
    overlay.write("Languages/Other/local_en.txt", "overlay");
    engine->resources().addPack(overlay.path());
    // loadText is given no extension and finds the .txt file; the pack added last wins, and a file
    // it lacks still comes from the earlier one.
    EXPECT_EQ(engine->resources().loadText("Languages/Other/local_en"), "overlay");
    EXPECT_EQ(engine->resources().readFile("only-base.txt"), "base");
}

}  // namespace
}  // namespace sg::test
