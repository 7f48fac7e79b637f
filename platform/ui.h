#pragma once
// Interface widgets on a canvas of 720 x 1280 units (portrait), scaled to the window.
// Canvas units: x to the right from the left edge, y up from the bottom edge.

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/text_direction.h"

namespace sg {

class TextMetrics;

class Canvas final : public Component {
    SG_COMPONENT(Canvas)
public:
    static constexpr float referenceWidth = 720;
    static constexpr float referenceHeight = 1280;
    int sortingOrder = 0;  // canvases with a higher order are drawn above and hit first

    void visitFields(FieldVisitor& v) override { field(v, "sortingOrder", sortingOrder); }

protected:
    void awake() override;
};

// Anchors and pivot as fractions of the parent's rectangle; the anchored position is the
// pivot's offset from the anchor reference point; size = sizeDelta + parent size x anchor span.
class RectTransform final : public Component {
    SG_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    [[nodiscard]] Vec2 size() const;
    void setSize(Vec2 size);  // keeps the anchors
    [[nodiscard]] Rect rect() const;  // in its own local space (pivot at the origin)
    // Bounding rectangle of its four corners in canvas units.
    [[nodiscard]] Rect worldRect() const;
    [[nodiscard]] bool containsWorldPoint(Vec2 point) const;
    // Where the anchored position is measured from, in the parent's local space.
    [[nodiscard]] Vec2 anchorReference() const;

    void visitFields(FieldVisitor& v) override {
        field(v, "anchorMin", anchorMin);
        field(v, "anchorMax", anchorMax);
        field(v, "pivot", pivot);
        field(v, "anchoredPosition", anchoredPosition);
        field(v, "sizeDelta", sizeDelta);
    }

protected:
    void awake() override {}

private:
    friend class GameObject;
};

// Something drawn on a canvas that can also take pointer hits.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    void visitFields(FieldVisitor& v) override {
        field(v, "color", color);
        field(v, "raycastTarget", raycastTarget);
    }
};

enum class FillMethod { Horizontal, Vertical, Radial };
enum class ImageType { Simple, Filled };

class Image final : public Graphic {
    SG_COMPONENT(Image)
public:
    Asset<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    void visitFields(FieldVisitor& v) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// The alignment a label authored for left-to-right text takes when it shows right-to-left text:
// rows that start at the left edge start at the right one; centred and right alignments stay.
TextAnchor rightToLeftAnchor(TextAnchor authored);

struct TextRow {
    int firstCharacter = 0;  // index (in characters, not bytes) of the row's first character
    int length = 0;          // characters in the row, the breaking blank or line feed not counted
    float width = 0;         // measured width in canvas units
    // The direction of the row's paragraph: a right-to-left row is drawn from its right end,
    // its runs in the order of the bidirectional algorithm, right-to-left runs shaped.
    TextDirection direction = TextDirection::LeftToRight;
};

class Text final : public Graphic {
    SG_COMPONENT(Text)
public:
    std::string text;
    std::string font;  // a font family tried first; empty: only the pack's families (game.json)
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    // Best fit: the text is shown at the largest size from fontSize down to minFontSize whose
    // rows fit the rectangle's height without breaking a word inside; at minFontSize when none
    // does. fontSize stays what it was set to.
    bool bestFit = false;
    int minFontSize = 16;

    // The whole text this label is being typed into (empty: none). While `text` is a beginning
    // of it, the label is laid out as the whole text: its rows break where the whole text's
    // rows break and keep their places and widths, each showing (`length`) only what has been
    // typed of it, so that nothing moves as the letters arrive.
    std::string finalText;

    void visitFields(FieldVisitor& v) override;

    // The rows of the last layout. forceLayout() lays the text out now with the engine's font
    // metrics; a changed text, font, size, wrap or width (and, with best fit, height) is laid
    // out again when rows are next asked for (the renderer asks every frame).
    void forceLayout();
    [[nodiscard]] const std::vector<TextRow>& rows();
    // The size the rows were laid out at: fontSize, or what best fit chose.
    [[nodiscard]] int shownFontSize();
    [[nodiscard]] float lineHeight() const { return lineHeight_; }
    // How far the glyphs of the last layout rise above a row's baseline.
    [[nodiscard]] float ascent() const { return ascent_; }
    [[nodiscard]] float preferredHeight();
    // Where row i of the last layout is drawn, in the label's own rectangle space (as
    // RectTransform::rect()): the place its alignment gives a row of `width`, one line high.
    [[nodiscard]] Rect rowRect(std::size_t i, float width);
    // The rows of the layout that show characters (index i of rows()), each where it is drawn
    // in canvas units: the layout checks look at these.
    struct ShownRow {
        std::size_t index;
        Rect rect;
    };
    [[nodiscard]] std::vector<ShownRow> shownRows();
    // Some row ends inside a word (a word wider than the rectangle).
    [[nodiscard]] bool breaksInsideWord();
    // The size best fit would show `sample` at in this label, from `largest` down to
    // minFontSize; the label itself is left as it was. A label that types a line character
    // by character takes this size first, so that it does not shrink as the line grows.
    [[nodiscard]] int sizeToFit(const std::string& sample, int largest);

    // Marks the current text as already in drawing order (shaped and reordered by hand, rows
    // split by line feeds): it is drawn left to right as it stands. Any other text set later
    // is laid out in reading order again.
    void markDrawingOrder();
    [[nodiscard]] bool inDrawingOrder() const { return drawingOrderMarked_ && text == drawingOrderText_; }

    // Whether the label shows a beginning of its finalText, laid out as the whole.
    [[nodiscard]] bool typing() const;

private:
    void layoutWith(const TextMetrics& metrics);
    void layoutAt(const TextMetrics& metrics, int size, float maxWidth);
    [[nodiscard]] bool fitsHeight(float height) const;
    [[nodiscard]] bool breaksWord() const;
    std::vector<TextRow> rows_;
    std::string laidOutText_;
    std::string laidOutFont_;
    std::string laidOutFinal_;
    bool laidOutWrap_ = true;
    bool laidOutBestFit_ = false;
    bool laidOutDrawingOrder_ = false;
    int laidOutSize_ = -1;
    int laidOutMinSize_ = -1;
    int shownSize_ = -1;
    float laidOutWidth_ = -1;
    float laidOutHeight_ = -1;
    float lineHeight_ = 0;
    float ascent_ = 0;
    std::string drawingOrderText_;
    bool drawingOrderMarked_ = false;
    std::vector<TextRow> finalRows_;  // the rows of finalText while typing
    std::tuple<int, std::string, float> finalRowsKey_;
};

// ---- pointer events -------------------------------------------------------------------------

struct PointerEventData {
    Vec2 position;       // canvas units
    Vec2 delta;          // since the previous event of this press
    Vec2 pressPosition;
    double pressTime = 0;  // real time of the press
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& data) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& data) = 0;
    virtual void onPointerUp(const PointerEventData&) {}
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& data) = 0;
    virtual void onDrag(const PointerEventData& data) = 0;
    virtual void onEndDrag(const PointerEventData& data) = 0;
};

// Taps: fires when pressed and released on it (a drag in between cancels the tap). While it
// is held down, its target graphic (the Graphic on its object unless another is named) shows
// its colour multiplied by pressedColor, so the player sees the press.
class Button final : public Component, public PointerClickHandler, public PointerDownHandler {
    SG_COMPONENT(Button)
public:
    class ClickEvent {
    public:
        void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
        void removeAllListeners() { listeners_.clear(); }
        [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }
        void invoke();

    private:
        std::vector<std::function<void()>> listeners_;
    };

    ClickEvent onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};

    void onPointerClick(const PointerEventData& data) override;
    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;
    [[nodiscard]] bool pressed() const { return pressed_.get() != nullptr; }
    void visitFields(FieldVisitor& v) override {
        field(v, "interactable", interactable);
        field(v, "targetGraphic", targetGraphic);
        field(v, "pressedColor", pressedColor);
    }

protected:
    void onDisable() override { release(); }

private:
    [[nodiscard]] Graphic* target() const;
    // Gives the pressed graphic its colour back, unless something else has set one meanwhile.
    void release();
    Ref<Graphic> pressed_;
    Color normal_;
    Color shown_;
};

enum class ScrollDirection { Horizontal, Vertical, Both };
// How far the content may be moved: anywhere; beyond its edges only with a pull that grows
// harder the farther it goes, springing back when let go; or never beyond them.
enum class MovementType { Unrestricted, Elastic, Clamped };

// A content rectangle dragged inside a viewport (its own rectangle unless one is named), with
// inertia after the drag. The content is kept within bounds: its edges never come inside the
// viewport's (a content smaller than the viewport stays at the side of its pivot). Coasting
// stops at an edge; a drag past one pulls elastically and springs back when released. Put a
// RectMask on the viewport so that it clips what it shows.
class ScrollRect final : public Component, public DragHandler {
    SG_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    ScrollDirection direction = ScrollDirection::Vertical;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after one second
    Vec2 velocity;

    void onBeginDrag(const PointerEventData& data) override;
    void onDrag(const PointerEventData& data) override;
    void onEndDrag(const PointerEventData& data) override;
    [[nodiscard]] bool dragging() const { return dragging_; }
    void stopMovement() { velocity = {}; }
    // How far the content would have to move to lie within bounds if it were moved by `delta`
    // first: zero when it does.
    [[nodiscard]] Vec2 boundsOffset(Vec2 delta = {}) const;

    void visitFields(FieldVisitor& v) override;

protected:
    void update() override;

private:
    [[nodiscard]] const RectTransform* view() const;
    [[nodiscard]] Vec2 masked(Vec2 v) const;
    bool dragging_ = false;
    double lastDragTime_ = 0;
    Vec2 pointerStart_;
    Vec2 contentStart_;
};

// Clips what its object's children draw to its own rectangle (within any mask around it), and
// lets no tap reach them outside it.
class RectMask final : public Component {
    SG_COMPONENT(RectMask)
public:
    // Its rectangle in canvas units.
    [[nodiscard]] Rect clipRect() const;
};

}  // namespace sg
