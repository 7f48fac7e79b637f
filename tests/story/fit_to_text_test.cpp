// A box that fits its label's text: the height follows the rows within the authored height and
// a least height, the edge at the pivot stays put, and a new text is fitted in the next frame
// or at once when the box is shown.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "platform/framed_text.h"
#include "story/fit_to_text.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// The headless engine's approximate metrics: a character is half the font size wide and a row
// 1.2 font sizes high. At size 20 the label (360 wide) holds 36 characters a row of 24 units.
class FitToTextTest : public EngineFixture {
protected:
    GameObject& canvas = makeCanvas();

    GameObject& makeCanvas() {
        GameObject& c = makeObject("Canvas");
        c.addComponent<Canvas>();
        return c;
    }
    // A 400 x 300 box with its top (pivot 1) or bottom (pivot 0) edge at y 900, and a label
    // inset 20 at the sides and 30 at the top and bottom.
    FitToText& box(float pivotY, float minHeight = 0) {
        GameObject& o = canvas.createChild("Box");
        o.setActive(false);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0.5f, 0};
        r.pivot = {0.5f, pivotY};
        r.anchoredPosition = {0, 900};
        r.sizeDelta = {400, 300};
        GameObject& l = o.createChild("Label");
        auto& lr = l.addComponent<RectTransform>();
        lr.anchorMin = {0, 0};
        lr.anchorMax = {1, 1};
        lr.sizeDelta = {-40, -60};
        auto& text = l.addComponent<Text>();
        text.fontSize = 20;
        auto& fit = o.addComponent<FitToText>();
        fit.label = text;
        fit.minHeight = minHeight;
        return fit;
    }
    static Text& label(FitToText& f) { return *f.label; }
    static float height(FitToText& f) { return f.gameObject().rectTransform()->size().y; }
    static std::string words(int characters) {
        std::string s;
        while (static_cast<int>(s.size()) < characters) s += s.empty() ? "word" : " word";
        return s.substr(0, static_cast<std::size_t>(characters));
    }
};

TEST_F(FitToTextTest, TheBoxIsAsHighAsTheRowsWithinItsAuthoredHeight) {
    struct Case {
        std::string text;
        float minHeight;
        float expected;
    };
    const Case cases[] = {
        {"Short.", 0, 24 + 60},              // one row and the label's insets
        {words(50), 0, 2 * 24 + 60},         // two rows
        {words(170), 0, 5 * 24 + 60},        // five rows
        {words(400), 0, 300},                // more rows than the authored box holds: the box as authored
        {"Short.", 120, 120},                // never lower than the least height
        {"", 0, 24 + 60},                    // the empty text still has its one row
        {"one\ntwo\nthree", 0, 3 * 24 + 60}, // line feeds make rows
        {"Short.", 500, 300},                // a least height above the authored one gives the authored one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FitToText& fit = box(1, c.minHeight);
        label(fit).text = c.text;
        fit.gameObject().setActive(true);
        EXPECT_FLOAT_EQ(height(fit), c.expected);
        EXPECT_FLOAT_EQ(fit.gameObject().rectTransform()->size().x, 400) << "the width stays";
        fit.gameObject().setActive(false);
    }
}

TEST_F(FitToTextTest, AWidthFittingBoxIsAsWideAsItsWidestRowWithinItsLimits) {
    struct Case {
        std::string text;
        float minWidth;
        float expected;
    };
    // The label is the box less 40 across; a row of n characters is 10 n wide (and a hair).
    const Case cases[] = {
        {"Deal!", 0, 5 * 10 + 1 + 40},          // a short line: a narrow box
        {"Deal!", 200, 200},                     // never narrower than the least width
        {words(20), 0, 20 * 10 + 1 + 40},        // one row of 20 characters
        {words(50), 0, 34 * 10 + 1 + 40},        // wrapped: the widest row (seven words) sets it
        {"Deal!", 600, 400},                     // a least width above the authored one gives the authored one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FitToText& fit = box(1);
        fit.fitWidth = true;
        fit.minWidth = c.minWidth;
        label(fit).text = c.text;
        fit.gameObject().setActive(true);
        EXPECT_NEAR(fit.gameObject().rectTransform()->size().x, c.expected, 0.01);
        EXPECT_EQ(label(fit).rows().size(), c.text.size() > 36 ? 2u : 1u) << "rows break as in the widest box";
        fit.gameObject().setActive(false);
    }
}

TEST_F(FitToTextTest, ARoundFramesBoxLeavesTheRoomItsEllipseNeeds) {
    // A round label takes 0.6 of the ellipse's height (0.8 of its width): a row of 24 needs a
    // box of 24 / 0.6 + the padding.
    FitToText& fit = box(1);
    auto& framed = label(fit).gameObject().addComponent<FramedText>();
    framed.left = framed.right = 20;
    framed.top = framed.bottom = 30;
    framed.oval = 0.8f;
    label(fit).text = "Short.";
    fit.gameObject().setActive(true);
    EXPECT_NEAR(height(fit), 24 / 0.6 + 60, 0.01);
    EXPECT_NEAR(label(fit).gameObject().rectTransform()->size().y, 24, 0.01) << "the label placed again in the fitted box";
    EXPECT_EQ(framed.overflow(), "");
    label(fit).text = words(400);
    frames(1);
    EXPECT_FLOAT_EQ(height(fit), 300) << "the authored height at most";
}

TEST_F(FitToTextTest, TheEdgeAtThePivotStaysWhereItIsAuthored) {
    for (float pivot : {0.0f, 1.0f}) {
        SCOPED_TRACE(pivot);
        FitToText& fit = box(pivot);
        label(fit).text = words(50);
        fit.gameObject().setActive(true);
        const Rect r = fit.gameObject().rectTransform()->worldRect();
        ASSERT_FLOAT_EQ(r.height, 2 * 24 + 60);
        if (pivot == 0) EXPECT_FLOAT_EQ(r.y, 900) << "the bottom edge stays, the box grows upwards";
        else EXPECT_FLOAT_EQ(r.y + r.height, 900) << "the top edge stays, the box grows downwards";
        fit.gameObject().setActive(false);
    }
}

TEST_F(FitToTextTest, ANewTextIsFittedInTheNextFrameAndAShownBoxAtOnce) {
    FitToText& fit = box(1);
    label(fit).text = "Short.";
    fit.gameObject().setActive(true);
    ASSERT_FLOAT_EQ(height(fit), 84);

    label(fit).text = words(170);
    frames(1);
    EXPECT_FLOAT_EQ(height(fit), 180) << "fitted in the frame after the change";

    // A box hidden with a long line and shown again with a short one has the short one's size
    // in the frame it is shown.
    fit.gameObject().setActive(false);
    label(fit).text = "Short.";
    fit.gameObject().setActive(true);
    EXPECT_FLOAT_EQ(height(fit), 84);

    // Going back to a long text gives the authored height back as the limit, not the last one.
    label(fit).text = words(400);
    frames(1);
    EXPECT_FLOAT_EQ(height(fit), 300);
}

TEST_F(FitToTextTest, ABoxWithoutALabelKeepsItsSize) {
    GameObject& o = canvas.createChild("Box");
    o.setActive(false);
    auto& r = o.addComponent<RectTransform>();
    r.sizeDelta = {400, 300};
    o.addComponent<FitToText>();
    o.setActive(true);
    frames(2);
    EXPECT_FLOAT_EQ(r.size().y, 300);
    // A box whose label goes away keeps the size it had.
    FitToText& fitted = box(1);
    label(fitted).text = words(50);
    fitted.gameObject().setActive(true);
    ASSERT_FLOAT_EQ(height(fitted), 108);
    engine->destroy(label(fitted).gameObject());
    frames(2);
    EXPECT_FALSE(fitted.label);
    EXPECT_FLOAT_EQ(height(fitted), 108);
}

}  // namespace
}  // namespace sg::test
