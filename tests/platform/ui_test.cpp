// Rectangles, hit tests, taps, drags and text rows.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/framed_text.h"
#include "platform/headless/headless_driver.h"
#include "platform/ui.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

class UiTest : public EngineFixture {
protected:
    GameObject& canvas = makeCanvas();

    GameObject& makeCanvas() {
        GameObject& c = makeObject("Canvas");
        c.addComponent<Canvas>();
        return c;
    }
    GameObject& box(std::string name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                    Vec2 size) {
        GameObject& o = parent.createChild(std::move(name));
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    Button& button(GameObject& o, int& counter) {
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.onClick.addListener([&counter] { ++counter; });
        return b;
    }
    void tap(Vec2 at) {
        engine->queuePointer({PointerInput::Phase::Down, at});
        engine->queuePointer({PointerInput::Phase::Up, at});
        frames(1);
    }
};

TEST_F(UiTest, AnchorsPivotAndSizeGiveTheRectangleInCanvasUnits) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},  // centred
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},                    // lower left
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {610, 1220, 100, 50}},               // upper right
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},                   // stretched
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-20, 200}, {10, 100, 700, 200}},              // bottom band
    };
    for (const Case& c : cases) {
        GameObject& o = box("b", canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        const Rect r = o.rectTransform()->worldRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
}

TEST_F(UiTest, LocalPositionAndAnchoredPositionStayInStep) {
    GameObject& o = box("b", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {10, 10});
    EXPECT_EQ(o.transform().position(), (Vec3{100, 100, 0}));
    o.transform().setPosition({300, 400, 0});
    EXPECT_EQ(o.rectTransform()->anchoredPosition, (Vec2{300, 400}));
    engine->tweens().moveLocalX(o, -360 + 50, 0.1);  // local space of the canvas: centred origin
    frames(7);
    EXPECT_NEAR(o.rectTransform()->anchoredPosition.x, 50, 1e-3);
}

TEST_F(UiTest, TapReachesTheTopMostTargetAndNeedsPressAndReleaseOnTheSameButton) {
    int under = 0, over = 0, other = 0;
    GameObject& a = box("under", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    button(a, under);
    GameObject& b = box("over", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    button(b, over);
    GameObject& c = box("other", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    button(c, other);

    tap({360, 640});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap({360 + 80, 640});  // outside the upper button, inside the lower one
    EXPECT_EQ(under, 1);

    engine->queuePointer({PointerInput::Phase::Down, {360, 640}});
    engine->queuePointer({PointerInput::Phase::Up, {20, 20}});
    frames(1);
    EXPECT_EQ(over, 1) << "released elsewhere: no tap";
    EXPECT_EQ(other, 0);

    b.setActive(false);
    tap({360, 640});
    EXPECT_EQ(under, 2) << "inactive objects take no hits";
}

TEST_F(UiTest, LabelOnAButtonPassesTheTapToTheButtonAndNonTargetsAreTransparent) {
    int taps = 0;
    GameObject& b = box("button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    button(b, taps);
    GameObject& label = box("label", b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label.addComponent<Text>().text = "Go";
    tap({360, 640});
    EXPECT_EQ(taps, 1);
    GameObject& cover = box("cover", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    cover.addComponent<Image>().raycastTarget = false;
    tap({360, 640});
    EXPECT_EQ(taps, 2);
    cover.getComponent<Image>()->raycastTarget = true;
    tap({360, 640});
    EXPECT_EQ(taps, 2) << "a full-screen target on top takes the tap";
}

TEST_F(UiTest, DragMovesScrollContentAndCancelsTheTap) {
    int taps = 0;
    GameObject& view = box("view", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    view.addComponent<Image>();
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.direction = ScrollDirection::Horizontal;
    scroll.inertia = false;
    GameObject& content = box("content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {2000, 0});
    scroll.content = Ref<RectTransform>(content.rectTransform());
    GameObject& item = box("item", content, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 0}, {300, 300});
    button(item, taps);

    engine->queuePointer({PointerInput::Phase::Down, {200, 640}});
    engine->queuePointer({PointerInput::Phase::Move, {150, 650}});
    engine->queuePointer({PointerInput::Phase::Move, {100, 660}});
    engine->queuePointer({PointerInput::Phase::Up, {100, 660}});
    frames(1);
    EXPECT_EQ(taps, 0);
    EXPECT_FLOAT_EQ(content.rectTransform()->anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(content.rectTransform()->anchoredPosition.y, 0) << "horizontal only";

    engine->queuePointer({PointerInput::Phase::Down, {200, 640}});
    engine->queuePointer({PointerInput::Phase::Move, {204, 640}});  // under the drag threshold
    engine->queuePointer({PointerInput::Phase::Up, {204, 640}});
    frames(1);
    EXPECT_EQ(taps, 1);
}

TEST_F(UiTest, ListenersMayRebindTheButtonWhileItFires) {
    GameObject& b = box("b", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    b.addComponent<Image>();
    auto& button = b.addComponent<Button>();
    int first = 0, second = 0;
    button.onClick.addListener([&] {
        ++first;
        button.onClick.removeAllListeners();
        button.onClick.addListener([&] { ++second; });
    });
    tap({360, 640});
    tap({360, 640});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(UiTest, TextBreaksIntoRowsAtBlanksAndLineFeeds) {
    // Approximate metrics: every character is half the font size wide (10 units at size 20).
    struct Case {
        std::string text;
        float width;
        std::vector<std::pair<int, int>> rows;  // first character, length
    };
    const Case cases[] = {
        {"one two three", 80, {{0, 7}, {8, 5}}},
        {"one two three", 1000, {{0, 13}}},
        {"first\nsecond", 1000, {{0, 5}, {6, 6}}},
        {"ends\n", 1000, {{0, 4}, {5, 0}}},
        {"abcdefghij", 40, {{0, 4}, {4, 4}, {8, 2}}},  // a word wider than the row breaks inside
        {"", 100, {{0, 0}}},
        {"h\xC3\xA9llo w\xC3\xB6rld", 50, {{0, 5}, {6, 5}}},  // characters, not bytes
        {"at 8\xC2\xA0" "a.m.", 80, {{0, 2}, {3, 6}}},  // a no-break space holds its unit together
    };
    for (const Case& c : cases) {
        GameObject& o = box("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {c.width, 100});
        auto& text = o.addComponent<Text>();
        text.fontSize = 20;
        text.text = c.text;
        text.forceLayout();
        std::vector<std::pair<int, int>> got;
        for (const auto& row : text.rows()) got.emplace_back(row.firstCharacter, row.length);
        EXPECT_EQ(got, c.rows) << '"' << c.text << "\" in " << c.width;
    }
}

TEST_F(UiTest, BestFitShrinksTheTextUntilItsRowsFitAndKeepsItsFontSize) {
    // Approximate metrics: a character is half the size wide, a row 1.2 sizes high (see the
    // row test above); the label is 200 wide.
    struct Case {
        std::string text;
        float height;
        int minFontSize;
        int shown;
    };
    const Case cases[] = {
        {"short", 100, 10, 40},                                  // fits at its own size
        {"one two three four five six", 100, 10, 30},            // two rows of 30 fit in 100, three of 31 do not
        {"one two three four five six", 10, 20, 20},             // never below the smallest
        {"wonderfulness", 200, 10, 30},                          // a word is not broken while a size keeps it whole
    };
    for (const Case& c : cases) {
        GameObject& o = box("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, c.height});
        auto& text = o.addComponent<Text>();
        text.fontSize = 40;
        text.bestFit = true;
        text.minFontSize = c.minFontSize;
        text.text = c.text;
        EXPECT_EQ(text.shownFontSize(), c.shown) << c.text << " in " << c.height;
        EXPECT_EQ(text.fontSize, 40) << "the size set stays";
        if (c.shown > c.minFontSize) {
            EXPECT_LE(text.preferredHeight(), c.height + 0.5f) << c.text;
            EXPECT_FALSE(text.breaksInsideWord()) << c.text;
        }
        // The size another text would take, asked for, leaves the label as it was.
        EXPECT_EQ(text.sizeToFit("x", 40), c.height >= 48 ? 40 : c.minFontSize);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.shownFontSize(), c.shown);
        // Without best fit the label shows its own size.
        text.bestFit = false;
        EXPECT_EQ(text.shownFontSize(), 40);
    }
}

TEST_F(UiTest, AFramedLabelFillsItsFrameLessThePaddingAndSaysWhenItsRowsLeaveIt) {
    GameObject& frame = box("frame", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // In its frame (its parent).
    GameObject& inner = box("inner", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& label = inner.addComponent<Text>();
    auto& framed = inner.addComponent<FramedText>();
    framed.left = 30;
    framed.right = 10;
    framed.top = 40;
    framed.bottom = 20;
    framed.place();
    const Rect r = inner.rectTransform()->worldRect();
    const Rect f = frame.rectTransform()->worldRect();
    EXPECT_FLOAT_EQ(r.x, f.x + 30);
    EXPECT_FLOAT_EQ(r.x + r.width, f.x + f.width - 10);
    EXPECT_FLOAT_EQ(r.y, f.y + 20);
    EXPECT_FLOAT_EQ(r.y + r.height, f.y + f.height - 40);
    // Beside its frame (a sibling laid out the same way).
    GameObject& beside = box("beside", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {10, 10});
    beside.addComponent<Text>();
    auto& sibling = beside.addComponent<FramedText>();
    sibling.frame = Ref<RectTransform>(frame.rectTransform());
    sibling.place();
    EXPECT_EQ(beside.rectTransform()->worldRect().x, f.x + sibling.left);
    EXPECT_EQ(beside.rectTransform()->worldRect().y, f.y + sibling.bottom);
    EXPECT_EQ(beside.rectTransform()->worldRect().width, f.width - sibling.left - sibling.right);

    // Rows within the padded area pass; rows running below it are named.
    label.fontSize = 20;
    label.text = "fits";
    EXPECT_EQ(framed.overflow(), "");
    label.text = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
                 "seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four twenty-five";
    EXPECT_NE(framed.overflow().find("outside the padding"), std::string::npos) << framed.overflow();
    label.bestFit = true;
    label.minFontSize = 8;
    EXPECT_EQ(framed.overflow(), "") << "best fit keeps it inside";
}

TEST_F(UiTest, ARoundFrameKeepsItsLabelAndRowsInsideTheEllipseOfItsPadding) {
    // A 400 x 200 frame, padding 20: the outline's ellipse is 360 x 160 (half-axes 180 and 80).
    GameObject& frame = box("cloud", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject& inner = box("thought", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& label = inner.addComponent<Text>();
    label.fontSize = 20;  // headless: 10 units a character, 24 a row
    auto& framed = inner.addComponent<FramedText>();
    framed.left = framed.right = framed.top = framed.bottom = 20;
    framed.oval = 0.8f;
    framed.place();
    // The label is the rectangle inside the ellipse 0.8 of its width: 288 x 96, centred.
    const Rect r = inner.rectTransform()->worldRect();
    const Rect f = frame.rectTransform()->worldRect();
    EXPECT_NEAR(r.width, 288, 0.01);
    EXPECT_NEAR(r.height, 96, 0.01);
    EXPECT_NEAR(r.x + r.width / 2, f.x + f.width / 2, 0.01);
    EXPECT_NEAR(r.y + r.height / 2, f.y + f.height / 2, 0.01);
    const Vec2 back = framed.frameSizeFor(framed.labelSizeIn({400, 200}));
    EXPECT_NEAR(back.x, 400, 0.01);
    EXPECT_NEAR(back.y, 200, 0.01);

    // Five words a row in the label, four rows.
    const std::string fourRows = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp "
                                 "qqqq rrrr ssss tttt";
    label.text = fourRows;
    EXPECT_EQ(framed.overflow(), "") << "rows inside the placed label clear the curve";
    // The same rows in the whole padded rectangle reach its corners, past the curve: the
    // rectangle alone would let them through.
    inner.rectTransform()->sizeDelta = {-40, -40};
    inner.rectTransform()->anchoredPosition = {0, 0};
    const std::string outside = framed.overflow();
    EXPECT_NE(outside.find("outside the round padding"), std::string::npos) << outside;
    framed.oval = 0;
    EXPECT_EQ(framed.overflow(), "");
}

TEST_F(UiTest, APressedButtonDarkensItsGraphicUntilReleased) {
    GameObject& b = box("b", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& picture = b.addComponent<Image>();
    picture.color = {1, 0.5f, 1, 1};
    auto& button = b.addComponent<Button>();
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    engine->queuePointer({PointerInput::Phase::Down, {360, 640}});
    frames(1);
    EXPECT_TRUE(button.pressed());
    EXPECT_FLOAT_EQ(picture.color.r, 0.5f);
    EXPECT_FLOAT_EQ(picture.color.g, 0.25f);
    EXPECT_FLOAT_EQ(picture.color.a, 1);
    engine->queuePointer({PointerInput::Phase::Up, {360, 640}});
    frames(1);
    EXPECT_FALSE(button.pressed());
    EXPECT_FLOAT_EQ(picture.color.g, 0.5f) << "back to its own colour";

    // Released off the button: its colour comes back all the same; a colour set while it was
    // held (a tab chosen) is kept.
    engine->queuePointer({PointerInput::Phase::Down, {360, 640}});
    frames(1);
    picture.color = {0, 1, 0, 1};
    engine->queuePointer({PointerInput::Phase::Up, {10, 10}});
    frames(1);
    EXPECT_FLOAT_EQ(picture.color.g, 1);
    EXPECT_FLOAT_EQ(picture.color.r, 0);

    // A button that takes no taps shows no press; a named graphic is the one that darkens.
    button.interactable = false;
    engine->queuePointer({PointerInput::Phase::Down, {360, 640}});
    frames(1);
    EXPECT_FLOAT_EQ(picture.color.g, 1);
    engine->queuePointer({PointerInput::Phase::Up, {360, 640}});
    frames(1);
    button.interactable = true;
    GameObject& face = box("face", b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& faceImage = face.addComponent<Image>();
    faceImage.raycastTarget = false;
    button.targetGraphic = Ref<Graphic>(faceImage);
    engine->queuePointer({PointerInput::Phase::Down, {360, 640}});
    frames(1);
    EXPECT_FLOAT_EQ(faceImage.color.r, 0.5f);
    EXPECT_FLOAT_EQ(picture.color.g, 1) << "the button's own picture is left alone";
    b.setActive(false);
    EXPECT_FLOAT_EQ(faceImage.color.r, 1) << "deactivated, it lets go";
}

TEST_F(UiTest, AMaskKeepsTapsOffWhatItClipsAway) {
    int taps = 0;
    GameObject& mask = box("mask", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    mask.addComponent<RectMask>();
    GameObject& wide = box("wide", mask, {0, 0}, {0, 0}, {0, 0}, {-100, 0}, {600, 200});
    button(wide, taps);
    tap({150, 200});  // inside the mask
    EXPECT_EQ(taps, 1);
    tap({450, 200});  // on the button, but where the mask clips it
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(mask.getComponent<RectMask>()->clipRect().width, 200);
}

// A vertical list 400 high showing a content 1000 high, pivoted at its top.
class ScrollTest : public UiTest {
protected:
    ScrollTest() : driver(*engine, dynamic_cast<SimulatedClock&>(engine->clock())) {
        view = &box("view", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 400}, {720, 400});
        view->addComponent<Image>();
        scroll = &view->addComponent<ScrollRect>();
        content = &box("content", *view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
        scroll->content = Ref<RectTransform>(content->rectTransform());
    }
    float y() const { return content->rectTransform()->anchoredPosition.y; }

    HeadlessDriver driver;
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
};

TEST_F(ScrollTest, ADragPastAnEdgePullsElasticallyAndSpringsBack) {
    // Down from the top: past the top edge at once. The content follows the finger less and
    // less, and goes back to the edge once let go.
    driver.drag({360, 500}, {360, 350}, 0.3);
    // (the release happens at the end of the drag; the first frames of the spring follow)
    EXPECT_LT(y(), 0);
    EXPECT_GT(y(), -150) << "it does not follow the whole way";
    driver.advance(1);
    EXPECT_NEAR(y(), 0, 0.05) << "back at the top";
    // Within bounds it follows the finger exactly.
    scroll->inertia = false;
    driver.drag({360, 450}, {360, 650}, 0.3);
    EXPECT_NEAR(y(), 200, 0.05);
    // Up past the bottom edge (600 is as far as it goes): pulled, then back to the bottom.
    driver.drag({360, 450}, {360, 1000}, 0.3);
    EXPECT_GT(y(), 600);
    EXPECT_LT(y(), 750);
    driver.advance(1);
    EXPECT_NEAR(y(), 600, 0.05);
}

TEST_F(ScrollTest, AFlingCoastsAndStopsAtTheEdge) {
    driver.drag({360, 450}, {360, 700}, 0.1);  // fast, upwards
    const float afterDrag = y();
    driver.advance(0.1);
    EXPECT_GT(y(), afterDrag) << "it coasts on";
    float highest = y();
    for (int i = 0; i < 120; ++i) {
        driver.frame();
        highest = std::max(highest, y());
    }
    EXPECT_LE(highest, 600.01f) << "never past the bottom edge";
    EXPECT_NEAR(y(), 600, 0.01) << "it comes to rest at the edge";
    EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollTest, MovementTypesAndAShortContent) {
    struct Case {
        MovementType type;
        float contentHeight;
        float pull;  // a drag this far down from the top
        float duringMin, duringMax, after;
    };
    const Case cases[] = {
        {MovementType::Clamped, 1000, 200, 0, 0, 0},          // never past the edge
        {MovementType::Unrestricted, 1000, 200, -200, -200, -200},  // anywhere, and it stays
        {MovementType::Elastic, 300, -150, 1, 149, 0},        // shorter than the view: stays at the top
    };
    for (const Case& c : cases) {
        scroll->movementType = c.type;
        scroll->inertia = false;
        content->rectTransform()->sizeDelta.y = c.contentHeight;
        content->rectTransform()->anchoredPosition = {0, 0};
        driver.drag({360, 600}, {360, 600 - c.pull}, 0.3);
        EXPECT_GE(y(), c.duringMin) << static_cast<int>(c.type);
        EXPECT_LE(y(), c.duringMax) << static_cast<int>(c.type);
        driver.advance(1);
        EXPECT_NEAR(y(), c.after, 0.05) << static_cast<int>(c.type);
    }
}

TEST_F(UiTest, ALabelBeingTypedIsLaidOutAsItsWholeText) {
    // Approximate metrics: 10 units a character at size 20; "one two three" breaks into
    // "one two" and "three" in 80 units.
    GameObject& o = box("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 100});
    auto& text = o.addComponent<Text>();
    text.fontSize = 20;
    text.finalText = "one two three";
    using Rows = std::vector<std::tuple<int, int, float>>;  // first character, shown, width
    struct Case {
        const char* typed;
        Rows rows;
    };
    const Case cases[] = {
        {"", {{0, 0, 70}, {8, 0, 50}}},
        // Alone "one two t" would fit "one two" and break before "t"; "one tw" would be one row.
        {"one tw", {{0, 6, 70}, {8, 0, 50}}},
        {"one two th", {{0, 7, 70}, {8, 2, 50}}},
        {"one two three", {{0, 7, 70}, {8, 5, 50}}},
    };
    for (const Case& c : cases) {
        text.text = c.typed;
        Rows got;
        for (const TextRow& row : text.rows()) got.emplace_back(row.firstCharacter, row.length, row.width);
        EXPECT_EQ(got, c.rows) << '"' << c.typed << '"';
        EXPECT_FLOAT_EQ(text.preferredHeight(), 2 * text.lineHeight()) << "the box keeps the whole text's height";
    }
    // A text that is not a beginning of the whole one is laid out as it stands.
    text.text = "two";
    ASSERT_EQ(text.rows().size(), 1u);
    EXPECT_EQ(text.rows()[0].length, 3);
    EXPECT_FALSE(text.typing());
    // Once the label is no longer being typed into, the whole text's rows go.
    text.text = "one tw";
    EXPECT_TRUE(text.typing());
    text.finalText.clear();
    EXPECT_EQ(text.rows().size(), 1u);
}

TEST_F(UiTest, EachParagraphIsLaidOutInItsOwnDirectionUnlessTheTextIsInDrawingOrder) {
    GameObject& o = box("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 100});
    auto& text = o.addComponent<Text>();
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";  // "مرحبا"
    text.text = "Hello\n" + arabic + " 2026\n2026";
    auto directions = [&] {
        std::vector<TextDirection> out;
        for (const TextRow& row : text.rows()) out.push_back(row.direction);
        return out;
    };
    using D = TextDirection;
    EXPECT_EQ(directions(), (std::vector<D>{D::LeftToRight, D::RightToLeft, D::LeftToRight}));
    text.markDrawingOrder();
    EXPECT_TRUE(text.inDrawingOrder());
    EXPECT_EQ(directions(), (std::vector<D>{D::AsWritten, D::AsWritten, D::AsWritten}));
    text.text = arabic;
    EXPECT_FALSE(text.inDrawingOrder()) << "a new text is in reading order again";
    EXPECT_EQ(directions(), (std::vector<D>{D::RightToLeft}));
}

TEST_F(UiTest, ARowIsPlacedByTheAlignmentInTheLabelsRectangle) {
    // A 200 x 100 label centred on the canvas: its own rectangle runs from (-100, -50).
    GameObject& o = box("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& text = o.addComponent<Text>();
    text.fontSize = 20;
    text.text = "ab\ncd";
    text.forceLayout();
    const float step = text.lineHeight();
    struct Case {
        TextAnchor alignment;
        float left, top;  // of row 1, 60 units wide
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -100, 50 - step},
        {TextAnchor::MiddleCenter, -30, step - step},
        {TextAnchor::LowerRight, 40, -50 + step},
    };
    for (const Case& c : cases) {
        text.alignment = c.alignment;
        const Rect r = text.rowRect(1, 60);
        EXPECT_FLOAT_EQ(r.x, c.left) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(r.y + r.height, c.top) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(r.width, 60);
        EXPECT_FLOAT_EQ(r.height, step);
    }
}

TEST_F(UiTest, TheShownRowsAreTheRowsWithCharactersWhereTheCanvasDrawsThem) {
    // The label's centre 100 units right of the canvas's, drawn at half size.
    GameObject& o = box("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100});
    o.transform().setLocalScale({0.5f, 0.5f, 1});
    auto& text = o.addComponent<Text>();
    text.fontSize = 20;
    text.alignment = TextAnchor::UpperLeft;
    text.text = "ab\n\ncd";
    text.forceLayout();
    ASSERT_EQ(text.rows().size(), 3u);
    const auto shown = text.shownRows();
    ASSERT_EQ(shown.size(), 2u) << "the empty row between shows nothing";
    const Vec2 centre = o.rectTransform()->worldRect().center();
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const std::size_t i = k == 0 ? 0 : 2;
        EXPECT_EQ(shown[k].index, i);
        const Rect own = text.rowRect(i, text.rows()[i].width);
        EXPECT_FLOAT_EQ(shown[k].rect.x, centre.x + own.x * 0.5f) << i;
        EXPECT_FLOAT_EQ(shown[k].rect.y, centre.y + own.y * 0.5f) << i;
        EXPECT_FLOAT_EQ(shown[k].rect.width, own.width * 0.5f) << i;
        EXPECT_FLOAT_EQ(shown[k].rect.height, own.height * 0.5f) << i;
    }
}

}  // namespace
}  // namespace sg::test
