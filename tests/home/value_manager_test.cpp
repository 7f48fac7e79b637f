// The wallet: balances loaded once, the non-negative (and no-overflow) rule, labels and store
// written on every call, the shop overlay's open guard and shared close, one wallet across
// scene changes.

#include "home/value_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "home/game_types.h"
#include "home/wallet_button.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "services/prefs_manager.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// Checks the wallet on a real engine with small scenes written to a temporary pack, a store that
// counts writes and an event sink that keeps lines. WalletTest builds all of it, gives store and
// sink to the engine and keeps raw pointers for reading them back. A test calls load(), which
// brings up a scene and returns the wallet, then changes balances, opens or closes the shop or
// taps, and steps frames where loading takes time. Balances, tab and wallet instance are static,
// so they are reset around each test and wherever one test loads the wallet afresh.
class Recorded final : public EventSink {
public:
    void emit(std::string_view event, const EventFields& fields) override {
        // Other events are dropped, so the exact line counts in the tests speak of wallet and
        // dialog reports alone.
        if (event == "wallet" || event == "dialog") lines.push_back(std::string(event) + " " + fields.dump());
    }
    std::vector<std::string> lines;
};

// A store that counts writes of each key.
class CountingStore final : public PreferenceStore {
public:
    std::unique_ptr<PreferenceStore> inner = makeMemoryPreferenceStore();
    std::map<std::string, int, std::less<>> writes;
    int getInt(std::string_view key, int d) override { return inner->getInt(key, d); }
    std::string getString(std::string_view key, std::string_view d) override { return inner->getString(key, d); }
    void setInt(std::string_view key, int value) override {
        // Counts each int write, whoever makes it: a test that sets a balance itself has to clear
        // the counts before it measures. String writes pass through uncounted.
        ++writes[std::string(key)];
        inner->setInt(key, value);
    }
    void setString(std::string_view key, std::string_view value) override { inner->setString(key, value); }
    bool flush() override { return true; }
};

// The name goes into the object and into both label paths, which must agree, as in
// Wallet/Keys/Count. The counters sit side by side, Diamonds from x 0 to 150 and Keys from 200 to
// 350, so a tap in the middle of one misses the other. The Count texts take no raycasts, which
// lets a tap on the number reach the button behind it.
std::string walletObject(const std::string& name = "Wallet") {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Canvas" },
        { "type": "ValueManager", "TicketText": ")" + name + R"(/Keys/Count", "DiamondText": ")" + name +
           R"(/Diamonds/Count" } ],
      "children": [
        { "name": "Diamonds", "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [150, 50] },
          "components": [ { "type": "Image" }, { "type": "Button" }, { "type": "WalletButton", "action": "OpenShopOnDiamonds" } ],
          "children": [ { "name": "Count", "rect": { "sizeDelta": [100, 40] },
                          "components": [ { "type": "Text", "raycastTarget": false } ] } ] },
        { "name": "Keys", "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [200, 0], "sizeDelta": [150, 50] },
          "components": [ { "type": "Image" }, { "type": "Button" }, { "type": "WalletButton", "action": "OpenShopOnKeys" } ],
          "children": [ { "name": "Count", "rect": { "sizeDelta": [100, 40] },
                          "components": [ { "type": "Text", "raycastTarget": false } ] } ] } ] })";
}

class WalletTest : public ::testing::Test {
protected:
    TempDir pack;
    std::unique_ptr<Engine> engine;
    // This pointer and the next look into objects the engine owns and are valid until the
    // destructor resets it.
    CountingStore* store = nullptr;
    Recorded* events = nullptr;
    std::vector<std::string> warnings;

    // The order matters: statics are cleared before the engine exists, raw pointers are taken
    // before their owners are moved into the setup, and scenes are registered once the engine is
    // there. With withShop false the name Shop stays unregistered.
    explicit WalletTest(bool withShop = true) {
        ValueManager::resetStatics();
        auto counting = std::make_unique<CountingStore>();
        store = counting.get();
        EngineSetup setup;
        setup.packs = {pack.path()};
        setup.prefs = std::move(counting);
        setup.clock = std::make_unique<SimulatedClock>(fixedStart());
        auto sink = std::make_unique<Recorded>();
        events = sink.get();
        setup.events = std::move(sink);
        engine = std::make_unique<Engine>(std::move(setup));
        registerGameTypes(engine->types());
        PrefsManager::use(engine->prefs(), engine->clock());
        Log::setSink([this](LogLevel level, std::string_view message) {
            if (level >= LogLevel::Warning) warnings.emplace_back(message);
        });
        writeScene("Home", walletObject());
        writeScene("Chapter", walletObject() + R"(, { "name": "Stage" })");
        if (withShop) writeScene("Shop", R"({ "name": "ShopCanvas", "components": [ { "type": "Canvas", "sortingOrder": 20 } ],
            "children": [ { "name": "Close", "rect": { "sizeDelta": [200, 80] },
                            "components": [ { "type": "Image" }, { "type": "Button" }, { "type": "WalletButton", "action": "CloseShop" } ] } ] })");
    }
    ~WalletTest() override {
        // Takes the scene objects down before the statics they use are reset. The log sink is
        // removed because it captures this fixture, and the prefs because they were pointed at
        // this engine's store and clock.
        engine.reset();
        Log::setSink(nullptr);
        PrefsManager::resetStatics();
        ValueManager::resetStatics();
    }

    void writeScene(const std::string& name, const std::string& roots) {
        const std::string file = "scenes/" + name + ".json";
        pack.write(file, R"({ "roots": [ )" + roots + " ] }");
        Engine* e = engine.get();
        // Runs when the scene is loaded, after writeScene has returned, hence the captures by
        // value. A broken scene file shows up as a test failure with the loader's report, since
        // the function itself returns true either way.
        engine->scenes().registerScene(name, [e, file](Scene& scene, std::string&) {
            LoadReport report;
            loadSceneRoots(scene, parsePackJson(e->assets(), file, report), e->assets(), report, file);
            EXPECT_TRUE(report.ok()) << report.describe();
            return true;
        });
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step(frameTime);
    }
    // One frame is enough for the scene's wallet to come up. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    ValueManager& load(const std::string& scene = "Home") {
        engine->scenes().loadScene(scene);
        frames(1);
        EXPECT_TRUE(ValueManager::instance);
        return *ValueManager::instance;
    }
    // A missing label gives a text that equals no number, so the comparison fails with a readable
    // message.
    static std::string label(const Ref<Text>& text) { return text ? text->text : "(no label)"; }
    int shopScenes() {
        int n = 0;
        engine->scenes().forEachScene([&](Scene& s) { n += s.name() == "Shop"; });
        return n;
    }
    // Press and release are queued at the same point and handled in the one frame that follows; a
    // shop opened this way still needs further frames to load.
    void tap(GameObject& object) {
        const Vec2 at = object.rectTransform()->worldRect().center();
        engine->queuePointer({PointerInput::Phase::Down, at, 0});
        engine->queuePointer({PointerInput::Phase::Up, at, 0});
        frames(1);
    }
};

TEST_F(WalletTest, AFreshInstallShowsTwentyFiveDiamondsAndTwoKeys) {
    ValueManager& w = load();
    EXPECT_EQ(ValueManager::Diamonds, 25);
    EXPECT_EQ(ValueManager::Keys, 2);
    EXPECT_EQ(label(w.DiamondText), "25");
    EXPECT_EQ(label(w.TicketText), "2");
    EXPECT_TRUE(store->writes.empty()) << "loading writes nothing";
}

struct ChangeCase {
    int balance;
    int change;
    int expected;
};

constexpr int maxInt = std::numeric_limits<int>::max();
constexpr int minInt = std::numeric_limits<int>::min();

// Used twice, for the bare rule and for whole calls on a wallet. Every starting balance is zero or
// more, because a negative one would be replaced while loading and the row would test something
// else.
const std::vector<ChangeCase> changeCases = {
    {25, -30, 25},                // would go negative: refused
    {25, -25, 0},                 // exactly zero is allowed
    {0, -1, 0},                   //
    {0, 0, 0},                    //
    {5, 3, 8},                    //
    {3, minInt, 3},               // the most negative change
    {0, maxInt, maxInt},          // the largest balance
    {maxInt - 1, 1, maxInt},      //
    {maxInt, 1, maxInt},          // would overflow: refused instead of wrapping
    {maxInt, maxInt, maxInt},     //
    {maxInt, minInt, maxInt},     // the sum is -1: refused
    {maxInt, -maxInt, 0},         //
};

TEST_F(WalletTest, ChangesFollowTheNonNegativeRuleAndNeverWrap) {
    for (const auto& c : changeCases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.change));
        EXPECT_EQ(ValueManager::applyChange(c.balance, c.change), c.expected);
    }
}

TEST_F(WalletTest, EveryCallRefreshesTheLabelsStoresTheBalanceAndReportsIt) {
    for (const bool diamonds : {true, false}) {
        for (const auto& c : changeCases) {
            SCOPED_TRACE(std::string(diamonds ? "Diamonds " : "Keys ") + std::to_string(c.balance) + " + " +
                         std::to_string(c.change));
            const char* key = diamonds ? "DiamondsCount" : "TicketsCount";
            // Each of the 24 rounds starts a new wallet on the row's balance. The counts are
            // cleared because this setInt is counted too, and without the reset of the statics the
            // former round's wallet would remain and the new balance go unread.
            store->setInt(key, c.balance);
            store->writes.clear();
            events->lines.clear();
            ValueManager::resetStatics();
            ValueManager& w = load();
            if (diamonds) w.AdDiamonds(c.change);
            else w.AdKeys(c.change);
            const int balance = diamonds ? ValueManager::Diamonds : ValueManager::Keys;
            EXPECT_EQ(balance, c.expected);
            EXPECT_EQ(label(diamonds ? w.DiamondText : w.TicketText), std::to_string(c.expected));
            EXPECT_EQ(store->getInt(key, -1), c.expected);
            EXPECT_EQ(store->writes[key], 1) << "refused or not, one store write";
            // A single line also shows that loading reports nothing, as the lines were cleared
            // before load().
            ASSERT_EQ(events->lines.size(), 1u);
            const EventFields reported{{"diamonds", ValueManager::Diamonds}, {"keys", ValueManager::Keys}};
            EXPECT_EQ(events->lines[0], "wallet " + reported.dump());
        }
    }
}

TEST_F(WalletTest, AKeyChangeRewritesBothLabelsADiamondChangeOnlyItsOwn) {
    ValueManager& w = load();
    // Writing stale by hand shows which labels a call rewrites: -5 turns 25 into 20 and leaves the
    // Keys label alone.
    w.DiamondText->text = "stale";
    w.TicketText->text = "stale";
    w.AdDiamonds(-5);
    EXPECT_EQ(label(w.DiamondText), "20");
    EXPECT_EQ(label(w.TicketText), "stale");
    w.AdKeys(-1);
    w.AdKeys(-1);
    w.AdKeys(-1);  // at 0 Keys: refused, both labels refreshed, 0 stored again
    EXPECT_EQ(label(w.TicketText), "0");
    EXPECT_EQ(label(w.DiamondText), "20");
    EXPECT_EQ(store->writes["TicketsCount"], 3);
    EXPECT_EQ(store->getInt("TicketsCount", -1), 0);
}

TEST_F(WalletTest, ATamperedNegativeStoredBalanceStartsFromZeroWithAMessage) {
    store->setInt("DiamondsCount", -40);
    ValueManager& w = load();
    EXPECT_EQ(ValueManager::Diamonds, 0);
    EXPECT_EQ(label(w.DiamondText), "0");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("-40"), std::string::npos) << warnings.front();
    // From 0 the grant gives 3; had -40 been kept, the sum would be -37 and the rule would refuse
    // it.
    w.AdDiamonds(3);
    EXPECT_EQ(ValueManager::Diamonds, 3) << "a grant is not refused because of the tampered value";
}

TEST_F(WalletTest, TwoOpeningsLoadTheShopOnceAndAnyCloseClosesIt) {
    ValueManager& w = load();
    // No frame runs between the three calls, so the guard has to hold from the first call on,
    // before the scene is loaded. The last one would otherwise turn IsDiamond false.
    w.ShopEdDiamond(true);
    w.ShopEdDiamond(true);
    w.ShopEdKey(true);
    EXPECT_TRUE(ValueManager::IsDiamond) << "the ignored openings do not change the tab";
    frames(5);
    EXPECT_EQ(shopScenes(), 1);
    EXPECT_TRUE(w.IsClicked);

    w.ShopEdKey(false);  // the close path is shared, whichever opened it
    EXPECT_FALSE(w.IsClicked);
    // Checked without a frame in between: closing takes effect within the call, while opening
    // needs frames.
    EXPECT_EQ(shopScenes(), 0);
    EXPECT_NE(engine->scenes().sceneNamed("Home"), nullptr) << "the scene underneath stays";

    w.ShopEdKey(true);
    frames(5);
    EXPECT_EQ(shopScenes(), 1);
    EXPECT_FALSE(ValueManager::IsDiamond);
    w.ShopEdDiamond(false);
    EXPECT_EQ(shopScenes(), 0);
    EXPECT_EQ(events->lines, (std::vector<std::string>{R"(dialog {"name":"Shop","open":true})",
                                                       R"(dialog {"name":"Shop","open":false})",
                                                       R"(dialog {"name":"Shop","open":true})",
                                                       R"(dialog {"name":"Shop","open":false})"}));
}

TEST_F(WalletTest, TheCountersOpenTheShopAndItsCloseButtonClosesIt) {
    ValueManager& w = load();
    tap(w.DiamondText->gameObject());  // the label lies on the Diamonds counter
    frames(5);
    ASSERT_EQ(shopScenes(), 1);
    EXPECT_TRUE(ValueManager::IsDiamond);
    tap(w.TicketText->gameObject());  // the other counter while the shop is open: ignored
    frames(5);
    EXPECT_EQ(shopScenes(), 1);
    EXPECT_TRUE(ValueManager::IsDiamond);
    tap(*engine->scenes().sceneNamed("Shop")->find("ShopCanvas/Close"));
    EXPECT_EQ(shopScenes(), 0);
    EXPECT_FALSE(w.IsClicked);
    tap(w.TicketText->gameObject());
    frames(5);
    EXPECT_EQ(shopScenes(), 1);
    EXPECT_FALSE(ValueManager::IsDiamond);
}

TEST_F(WalletTest, AShopClosedWhileStillLoadingNeverStaysOpen) {
    ValueManager& w = load();
    w.ShopEdDiamond(true);
    w.ShopEdDiamond(false);
    // More frames than the five an ordinary opening gets here, so a load still under way would
    // have finished and shown its scene.
    frames(8);
    EXPECT_EQ(shopScenes(), 0);
    EXPECT_FALSE(w.IsClicked);

    // Closed and opened again before the load is done: one shop, open.
    w.ShopEdDiamond(true);
    frames(1);
    w.ShopEdDiamond(false);
    // The dropped load and the new one must not both end in a scene, and the tab comes from this
    // later call.
    w.ShopEdKey(true);
    frames(8);
    EXPECT_EQ(shopScenes(), 1);
    EXPECT_TRUE(w.IsClicked);
    EXPECT_FALSE(ValueManager::IsDiamond);
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

class WalletWithoutShopTest : public WalletTest {
protected:
    WalletWithoutShopTest() : WalletTest(false) {}
};

TEST_F(WalletWithoutShopTest, APackWithoutAShopSceneKeepsTheShopClosedAndSaysSo) {
    ValueManager& w = load();
    w.ShopEdDiamond(true);
    frames(5);
    EXPECT_EQ(shopScenes(), 0);
    // The guard is not left set by an opening that failed.
    EXPECT_FALSE(w.IsClicked);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no shop scene"), std::string::npos) << warnings[0];
    EXPECT_TRUE(events->lines.empty());
}

TEST_F(WalletTest, OneWalletSurvivesSceneChangesAndTheNextScenesOwnRemovesItself) {
    ValueManager& first = load("Home");
    // The Ref turns empty if the wallet is destroyed, which the plain reference could not show.
    Ref<ValueManager> kept(first);
    first.AdDiamonds(5);
    first.ShopEdDiamond(true);
    frames(5);
    ASSERT_EQ(shopScenes(), 1);
    // The wallet holds 25 + 5 = 30, so 99 appearing below would mean that the chapter's own wallet
    // had loaded the store.
    store->setInt("DiamondsCount", 99);  // a second wallet would load this
    engine->scenes().loadScene("Chapter");
    frames(5);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ValueManager::instance.get(), kept.get());
    Scene* chapter = engine->scenes().sceneNamed("Chapter");
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->findRoot("Wallet"), nullptr) << "the chapter's wallet removed its object";
    EXPECT_NE(chapter->findRoot("Stage"), nullptr);
    int wallets = 0;
    engine->forEachObject([&](GameObject& o) { wallets += o.getComponent<ValueManager>() != nullptr; });
    EXPECT_EQ(wallets, 1);
    EXPECT_EQ(ValueManager::Diamonds, 30);
    EXPECT_EQ(label(kept->DiamondText), "30");
    EXPECT_TRUE(kept->IsClicked) << "the open guard lives with the wallet object";
    kept->AdKeys(1);
    EXPECT_EQ(label(kept->TicketText), "3");

    // The scene change took the shop away with the home scene: it can be opened again.
    EXPECT_EQ(shopScenes(), 0);
    // IsClicked is still set from the opening in the home scene, yet no shop exists. The flag
    // alone must not refuse this opening, while the next one, with a shop loaded, is ignored.
    kept->ShopEdKey(true);
    frames(5);
    EXPECT_EQ(shopScenes(), 1);
    kept->ShopEdKey(true);
    frames(5);
    EXPECT_EQ(shopScenes(), 1);
}

}  // namespace
}  // namespace sg::test
