// Self-localising labels: the text on activation, the refresh after a load, and the Arabic
// variant with its right-to-left layout two frame ends later, a caption that reads from the right.

#include <gtest/gtest.h>

#include "services/arabic_shaping.h"
#include "services/ads.h"
#include "services/arabic_text.h"
#include "services/tx_loc.h"
#include "tests/services/text_fixture.h"

namespace sg::test {
namespace {

class EnableCounter final : public Component {
    SG_COMPONENT(EnableCounter)
public:
    int* count = nullptr;

protected:
    void onEnable() override {
        if (count) ++*count;
    }
};

// A label with its key, on an object that is inactive until the test activates it.
class SelfLocalisingLabel : public TextFixture {
protected:
    tx_LOC& makeLocalised(GameObject& parent, const std::string& key, float width = 600) {
        Text& label = makeLabel(parent, width, "authored");
        label.gameObject().setActive(false);
        auto& loc = label.gameObject().addComponent<tx_LOC>();
        loc.STRING = key;
        label.gameObject().setActive(true);
        return loc;
    }
    static Text& textOf(tx_LOC& loc) { return *loc.gameObject().getComponent<Text>(); }
    // A device in Arabic, with the key "k" in the English and Arabic interface catalogues.
    GameObject& startInArabic() {
        pack.write("Languages/Other/local_en.txt", catalogue({{"k", "English"}}));
        pack.write("Languages/Other/local_ar.txt", catalogue({{"k", "\u0639\u0631\u0628\u064a"}}));
        prefs().setString("Language", "ar");
        startEngine();
        TxtUIMng::Instance();
        return makeCanvas();
    }
};

TEST_F(SelfLocalisingLabel, ShowsTheInterfaceTextEachTimeItBecomesActive) {
    pack.write("Languages/Other/local_en.txt", catalogue({{"shop_title", "Shop"}}));
    startEngine();
    GameObject& canvas = makeCanvas();
    tx_LOC& known = makeLocalised(canvas, "shop_title");
    tx_LOC& unknown = makeLocalised(canvas, "no_such_key");
    tx_LOC& noKey = makeLocalised(canvas, "");
    // Before any catalogue is loaded, labels show their keys.
    EXPECT_EQ(textOf(known).text, "shop_title");
    TxtUIMng::SetLanguage("local_en");
    EXPECT_EQ(textOf(known).text, "Shop");  // refreshed by the load
    EXPECT_EQ(textOf(unknown).text, "no_such_key");
    EXPECT_EQ(textOf(noKey).text, "");

    textOf(known).text = "changed by hand";
    known.gameObject().setActive(false);
    known.gameObject().setActive(true);
    EXPECT_EQ(textOf(known).text, "Shop");
}

// The device reports a language outside the ten: it is stored, and the labels follow it from
// Arabic into English, left to right.
TEST_F(SelfLocalisingLabel, ADeviceLanguageOutsideTheTenGivesEnglishLabels) {
    GameObject& canvas = startInArabic();
    tx_LOC& label = makeLocalised(canvas, "k");
    frames(2);
    ASSERT_EQ(textOf(label).text, "\u0639\u0631\u0628\u064a");
    Ads::SetLanguage("ja");
    frames(2);
    EXPECT_EQ(engine->prefs().getString("Language", ""), "ja");
    EXPECT_EQ(TxtUIMng::CurrectLanguage, "en");
    EXPECT_EQ(textOf(label).text, "English");
}

TEST_F(SelfLocalisingLabel, ALoadRefreshesLabelsByTogglingTheirParents) {
    pack.write("Languages/Other/local_en.txt", catalogue({{"k", "English"}}));
    pack.write("Languages/Other/local_de.txt", catalogue({{"k", "Deutsch"}}));
    startEngine();
    GameObject& canvas = makeCanvas();
    GameObject& dialog = canvas.createChild("Dialog");
    tx_LOC& inDialog = makeLocalised(dialog, "k");
    tx_LOC& sibling = makeLocalised(dialog, "k");
    GameObject& hidden = canvas.createChild("Hidden");
    tx_LOC& inHidden = makeLocalised(hidden, "k");
    hidden.setActive(false);
    GameObject& root = scene->createRoot("RootLabel");
    root.addComponent<Text>();
    auto& atRoot = root.addComponent<tx_LOC>();
    atRoot.STRING = "k";

    // Counts the parent's activations: the two labels under it toggle it once.
    int dialogEnables = 0;
    dialog.addComponent<EnableCounter>().count = &dialogEnables;
    TxtUIMng::Instance();  // the first one loads the device language's catalogue when made
    dialogEnables = 0;

    TxtUIMng::SetLanguage("local_de");
    EXPECT_EQ(textOf(inDialog).text, "Deutsch");
    EXPECT_EQ(textOf(sibling).text, "Deutsch");
    EXPECT_EQ(textOf(atRoot).text, "Deutsch");
    EXPECT_EQ(textOf(inHidden).text, "k");  // inactive: not touched, and stays hidden
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(dialogEnables, 1);
    EXPECT_TRUE(dialog.activeInHierarchy());

    // Chapter catalogue loads refresh the interface labels too.
    pack.write("Languages/chapter1/local_en.txt", catalogue({{"c", "story"}}));
    textOf(inDialog).text = "stale";
    TextManager::LoadLanguage("local_en");
    EXPECT_EQ(textOf(inDialog).text, "Deutsch");
}

class ArabicLabel : public SelfLocalisingLabel {
protected:
    void SetUp() override {
        // Two words that fit one row: "مرحبا بكم".
        pack.write("Languages/Other/local_ar.txt", catalogue({{"welcome", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645"}}));
        pack.write("Languages/Other/local_en.txt", catalogue({{"welcome", "Welcome"}}));
    }
    static std::string shaped(std::string_view word) { return shapeArabicForDisplay(word, {}); }
    const std::string expectedRtl = shaped("\u0628\u0643\u0645") + " " + shaped("\u0645\u0631\u062d\u0628\u0627");
};

TEST_F(ArabicLabel, ShowsTheTextAtOnceAndRightToLeftAfterTwoFrameEnds) {
    prefs().setString("Language", "ar");
    startEngine();
    GameObject& canvas = makeCanvas();
    scene->createRoot("RTL").addComponent<ArabicText>();
    TxtUIMng::SetLanguage("local_ar");
    tx_LOC& loc = makeLocalised(canvas, "welcome");
    EXPECT_EQ(textOf(loc).text, "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645");
    frames(1);  // the first frame end
    EXPECT_EQ(textOf(loc).text, "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645");
    frames(1);  // the second
    EXPECT_EQ(textOf(loc).text, expectedRtl);
    EXPECT_EQ(ArabicText::instance->savetxt.get(), &textOf(loc));
}

TEST_F(ArabicLabel, TheDeviceLanguageDecidesNotTheSelectedOne) {
    prefs().setString("SelectedLanguage", "ar");
    prefs().setString("Language", "en");
    startEngine();
    GameObject& canvas = makeCanvas();
    scene->createRoot("RTL").addComponent<ArabicText>();
    TxtUIMng::SetLanguage("local_ar");
    tx_LOC& loc = makeLocalised(canvas, "welcome");
    frames(3);
    EXPECT_EQ(textOf(loc).text, "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645");
}

TEST_F(ArabicLabel, WithoutAnArabicTextInstanceTheLabelKeepsItsText) {
    prefs().setString("Language", "ar");
    startEngine();
    GameObject& canvas = makeCanvas();
    TxtUIMng::SetLanguage("local_ar");
    tx_LOC& loc = makeLocalised(canvas, "welcome");
    frames(3);
    EXPECT_EQ(textOf(loc).text, "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645");
}

TEST_F(ArabicLabel, DeactivatedBeforeTheFrameEndsItIsNotLaidOut) {
    prefs().setString("Language", "ar");
    startEngine();
    GameObject& canvas = makeCanvas();
    scene->createRoot("RTL").addComponent<ArabicText>();
    TxtUIMng::SetLanguage("local_ar");
    tx_LOC& loc = makeLocalised(canvas, "welcome");
    frames(1);
    loc.gameObject().setActive(false);
    frames(2);
    EXPECT_EQ(textOf(loc).text, "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645");
    // Activated again, it starts over and is laid out once.
    loc.gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(textOf(loc).text, expectedRtl);
    frames(2);
    EXPECT_EQ(textOf(loc).text, expectedRtl);
}


TEST_F(SelfLocalisingLabel, AMirroredCaptionReadsFromTheRightInArabicAndTheOthersKeepTheirAlignment) {
    GameObject& canvas = startInArabic();
    struct Case {
        TextAnchor authored;
        bool mirrored;
        TextAnchor inArabic;
    };
    const Case cases[] = {
        {TextAnchor::MiddleLeft, true, TextAnchor::MiddleRight},
        {TextAnchor::UpperLeft, true, TextAnchor::UpperRight},
        {TextAnchor::MiddleCenter, true, TextAnchor::MiddleCenter},
        {TextAnchor::MiddleLeft, false, TextAnchor::MiddleLeft},
    };
    std::vector<tx_LOC*> labels;
    for (const Case& c : cases) {
        Text& label = makeLabel(canvas, 600, "authored");
        label.alignment = c.authored;
        label.gameObject().setActive(false);
        auto& loc = label.gameObject().addComponent<tx_LOC>();
        loc.STRING = "k";
        loc.mirrorInRightToLeft = c.mirrored;
        label.gameObject().setActive(true);
        labels.push_back(&loc);
    }
    frames(2);
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(textOf(*labels[i]).alignment, cases[i].inArabic) << i;
    // Back in English, the authored alignment returns.
    Ads::SetLanguage("en");
    frames(2);
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(textOf(*labels[i]).alignment, cases[i].authored) << i;
}

}  // namespace
}  // namespace sg::test
