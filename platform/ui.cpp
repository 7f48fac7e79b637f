#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/text_metrics.h"
#include "platform/utf8.h"

namespace sg {

// ---- Canvas -------------------------------------------------------------------------------

void Canvas::awake() {
    RectTransform* rect = gameObject().rectTransform();
    if (!rect) rect = &gameObject().addComponent<RectTransform>();
    if (gameObject().parent() && gameObject().parent()->rectTransform()) return;  // a nested canvas keeps its layout
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {referenceWidth, referenceHeight};
    rect->anchoredPosition = {referenceWidth / 2, referenceHeight / 2};
}

// ---- RectTransform ------------------------------------------------------------------------

namespace {
const RectTransform* parentRect(const GameObject& object) {
    const GameObject* parent = object.parent();
    return parent ? parent->rectTransform() : nullptr;
}
}  // namespace

Vec2 RectTransform::size() const {
    Vec2 result = sizeDelta;
    if (const RectTransform* parent = parentRect(gameObject())) {
        const Vec2 parentSize = parent->size();
        result.x += parentSize.x * (anchorMax.x - anchorMin.x);
        result.y += parentSize.y * (anchorMax.y - anchorMin.y);
    }
    return result;
}

void RectTransform::setSize(Vec2 wanted) {
    const Vec2 current = size();
    sizeDelta = sizeDelta + (wanted - current);
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
    const RectTransform* parent = parentRect(gameObject());
    if (!parent) return {};
    const Rect p = parent->rect();
    const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {p.x + p.width * ax, p.y + p.height * ay};
}

Rect RectTransform::worldRect() const {
    const Rect r = rect();
    const Transform& t = gameObject().transform();
    const Vec3 corners[4] = {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x + r.width, r.y, 0}),
                             t.transformPoint({r.x, r.y + r.height, 0}),
                             t.transformPoint({r.x + r.width, r.y + r.height, 0})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::containsWorldPoint(Vec2 point) const {
    const Vec3 local = gameObject().transform().inverseTransformPoint({point.x, point.y, 0});
    return rect().contains({local.x, local.y});
}

// ---- Image --------------------------------------------------------------------------------

namespace {
const std::vector<std::string_view> imageTypeNames{"Simple", "Filled"};
const std::vector<std::string_view> fillMethodNames{"Horizontal", "Vertical", "Radial"};
const std::vector<std::string_view> textAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
const std::vector<std::string_view> scrollDirectionNames{"Horizontal", "Vertical", "Both"};
}  // namespace

void Image::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "sprite", sprite);
    enumField(v, "imageType", type, imageTypeNames);
    enumField(v, "fillMethod", fillMethod, fillMethodNames);
    field(v, "fillAmount", fillAmount);
    field(v, "preserveAspect", preserveAspect);
}

// ---- Text ---------------------------------------------------------------------------------

void Text::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "text", text);
    field(v, "font", font);
    field(v, "fontSize", fontSize);
    enumField(v, "alignment", alignment, textAnchorNames);
    field(v, "wrap", wrap);
    field(v, "lineSpacing", lineSpacing);
}

void Text::forceLayout() {
    static const ApproximateTextMetrics fallback;
    const Engine* e = engine();
    layoutWith(e ? e->textMetrics() : fallback);
}

const std::vector<TextRow>& Text::rows() {
    const float width = gameObject().rectTransform() ? gameObject().rectTransform()->size().x : -1;
    if (laidOutText_ != text || laidOutSize_ != fontSize || laidOutWidth_ != width || laidOutFont_ != font ||
        laidOutWrap_ != wrap || laidOutDrawingOrder_ != inDrawingOrder() ||
        std::string_view(laidOutFinal_) != (typing() ? std::string_view(finalText) : std::string_view()))
        forceLayout();
    return rows_;
}

float Text::preferredHeight() {
    return static_cast<float>(rows().size()) * lineHeight_ * lineSpacing;
}

Rect Text::rowRect(std::size_t i, float width) {
    const RectTransform* rect = gameObject().rectTransform();
    const Rect r = rect ? rect->rect() : Rect{};
    const float block = preferredHeight();
    const float step = lineHeight_ * lineSpacing;
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int line = static_cast<int>(alignment) / 3;    // upper, middle, lower
    float top = r.y + r.height;
    if (line == 1) top = r.y + r.height / 2 + block / 2;
    if (line == 2) top = r.y + block;
    float left = r.x;
    if (column == 1) left = r.x + (r.width - width) / 2;
    if (column == 2) left = r.x + r.width - width;
    const float rowTop = top - static_cast<float>(i) * step;
    return {left, rowTop - step, width, step};
}

void Text::markDrawingOrder() {
    drawingOrderText_ = text;
    drawingOrderMarked_ = true;
}

bool Text::typing() const {
    return !finalText.empty() && finalText.size() > text.size() && std::string_view(finalText).starts_with(text);
}

namespace {

// Rows break at line feeds, and where a row would be too wide, at its last blank; a word
// wider than the row breaks inside it. Each paragraph is measured in its own direction.
std::vector<TextRow> breakIntoRows(const std::string& text, const TextMetrics& metrics, int fontSize,
                                   const std::string& font, float maxWidth, bool drawingOrder) {
    std::vector<TextRow> rows;
    const std::vector<std::size_t> offsets = utf8Offsets(text);  // byte offset of each character, plus the end
    const int count = static_cast<int>(offsets.size()) - 1;
    auto slice = [&](int from, int to) { return std::string_view(text).substr(offsets[from], offsets[to] - offsets[from]); };
    TextDirection direction = TextDirection::LeftToRight;
    auto measure = [&](int from, int to) { return metrics.width(slice(from, to), fontSize, font, direction); };
    auto charAt = [&](int i) { return text[offsets[i]]; };
    const bool limited = maxWidth > 0;

    int start = 0;
    int hardEnd = -1;  // the end of the paragraph `start` is in, found once per paragraph
    while (true) {
        if (hardEnd < start) {
            hardEnd = start;
            while (hardEnd < count && charAt(hardEnd) != '\n') ++hardEnd;
            direction = drawingOrder ? TextDirection::AsWritten : paragraphDirection(slice(start, hardEnd));
        }
        int end = hardEnd;
        int next = hardEnd < count ? hardEnd + 1 : -1;
        // The longest run from `start` that fits the width (widths grow with the run): steps that
        // double until one is too wide, then halving between the last two. A row costs a few
        // measurements of about its own length, however long the rest of the text is.
        int fit = hardEnd;
        int over = -1;
        if (limited) {
            fit = start;
            for (int step = 1; fit < hardEnd; step *= 2) {
                const int probe = std::min(fit + step, hardEnd);
                if (measure(start, probe) > maxWidth) {
                    over = probe;
                    break;
                }
                fit = probe;
            }
            while (over >= 0 && over - fit > 1) {
                const int mid = fit + (over - fit) / 2;
                if (measure(start, mid) <= maxWidth) fit = mid;
                else over = mid;
            }
        }
        if (over >= 0) {
            int blank = -1;
            for (int i = std::min(fit, hardEnd - 1); i > start; --i) {
                if (charAt(i) == ' ') {
                    blank = i;
                    break;
                }
            }
            if (blank > start) {
                end = blank;
                next = blank + 1;
            } else {
                end = std::max(fit, start + 1);
                next = end;
            }
        }
        rows.push_back(TextRow{start, end - start, measure(start, end), direction});
        if (next < 0) break;
        start = next;
    }
    return rows;
}

}  // namespace

void Text::layoutWith(const TextMetrics& metrics) {
    const RectTransform* rect = gameObject().rectTransform();
    const float maxWidth = rect ? rect->size().x : -1;
    const bool typed = typing();
    const bool drawingOrder = inDrawingOrder();
    laidOutText_ = text;
    laidOutFont_ = font;
    laidOutWrap_ = wrap;
    laidOutSize_ = fontSize;
    laidOutWidth_ = maxWidth;
    laidOutDrawingOrder_ = drawingOrder;
    lineHeight_ = metrics.lineHeight(fontSize, font);
    const float limit = wrap ? maxWidth : -1;
    if (!typed) {
        laidOutFinal_.clear();
        rows_ = breakIntoRows(text, metrics, fontSize, font, limit, drawingOrder);
        return;
    }
    // The whole text's rows, each cut to what has been typed of it (rows not reached yet show
    // nothing but keep their place). The whole text is laid out again only when it changes.
    if (laidOutFinal_ != finalText || finalRows_.empty() || finalRowsKey_ != std::tuple(fontSize, font, limit)) {
        laidOutFinal_ = finalText;
        finalRowsKey_ = std::tuple(fontSize, font, limit);
        finalRows_ = breakIntoRows(finalText, metrics, fontSize, font, limit, false);
    }
    const int typedCharacters = static_cast<int>(utf8Length(text));
    rows_ = finalRows_;
    for (TextRow& row : rows_) row.length = std::clamp(typedCharacters - row.firstCharacter, 0, row.length);
}

// ---- Button -------------------------------------------------------------------------------

void Button::ClickEvent::invoke() {
    // A listener may change the listener list (rebinding a dialog button): call a copy.
    auto listeners = listeners_;
    for (auto& listener : listeners) listener();
}

void Button::onPointerClick(const PointerEventData&) {
    if (!interactable || !activeAndEnabled()) return;
    onClick.invoke();
}

// ---- ScrollRect ---------------------------------------------------------------------------

void ScrollRect::visitFields(FieldVisitor& v) {
    field(v, "content", content);
    field(v, "viewport", viewport);
    enumField(v, "direction", direction, scrollDirectionNames);
    field(v, "inertia", inertia);
    field(v, "decelerationRate", decelerationRate);
}

void ScrollRect::onBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity = {};
    if (Engine* e = engine()) lastDragTime_ = e->realTime();
}

void ScrollRect::onDrag(const PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 delta = data.delta;
    if (direction == ScrollDirection::Horizontal) delta.y = 0;
    if (direction == ScrollDirection::Vertical) delta.x = 0;
    c->anchoredPosition = c->anchoredPosition + delta;
    if (Engine* e = engine()) {
        const double dt = e->realTime() - lastDragTime_;
        lastDragTime_ = e->realTime();
        if (dt > 0) velocity = delta * static_cast<float>(1.0 / dt);
    }
}

void ScrollRect::onEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::update() {
    RectTransform* c = content.get();
    Engine* e = engine();
    if (!c || !e || dragging_ || !inertia) return;
    if (std::abs(velocity.x) < 1 && std::abs(velocity.y) < 1) {
        velocity = {};
        return;
    }
    const float dt = static_cast<float>(e->deltaTime());
    c->anchoredPosition = c->anchoredPosition + velocity * dt;
    velocity = velocity * std::pow(decelerationRate, dt);
}

}  // namespace sg
