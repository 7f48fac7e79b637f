#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/text_metrics.h"
#include "platform/utf8.h"

namespace sg {

TextAnchor rightToLeftAnchor(TextAnchor authored) {
    switch (authored) {
        case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
        case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
        case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
        default: return authored;
    }
}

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

Rect RectTransform::worldRect() const { return gameObject().transform().transformRect(rect()); }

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
    field(v, "bestFit", bestFit);
    field(v, "minFontSize", minFontSize);
}

void Text::forceLayout() {
    static const ApproximateTextMetrics fallback;
    const Engine* e = engine();
    layoutWith(e ? e->textMetrics() : fallback);
}

const std::vector<TextRow>& Text::rows() {
    const RectTransform* rect = gameObject().rectTransform();
    const float width = rect ? rect->size().x : -1;
    const float height = rect ? rect->size().y : -1;
    bool stale = laidOutText_ != text || laidOutSize_ != fontSize || laidOutWidth_ != width || laidOutFont_ != font ||
                 laidOutWrap_ != wrap || laidOutDrawingOrder_ != inDrawingOrder() ||
                 std::string_view(laidOutFinal_) != (typing() ? std::string_view(finalText) : std::string_view()) ||
                 laidOutBestFit_ != bestFit || (bestFit && laidOutMinSize_ != minFontSize);
    // A best-fit text laid out at its full size that still fits keeps its rows in a new height.
    if (!stale && bestFit && height != laidOutHeight_) {
        if (shownSize_ == fontSize && fitsHeight(height)) laidOutHeight_ = height;
        else stale = true;
    }
    if (stale) forceLayout();
    return rows_;
}

int Text::shownFontSize() {
    (void)rows();
    return shownSize_;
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

std::vector<Text::ShownRow> Text::shownRows() {
    std::vector<ShownRow> shown;
    const auto& laidOut = rows();
    for (std::size_t i = 0; i < laidOut.size(); ++i)
        if (laidOut[i].length > 0) shown.push_back({i, transform().transformRect(rowRect(i, laidOut[i].width))});
    return shown;
}

void Text::markDrawingOrder() {
    drawingOrderText_ = text;
    drawingOrderMarked_ = true;
}

bool Text::typing() const {
    return !finalText.empty() && finalText.size() > text.size() && std::string_view(finalText).starts_with(text);
}

bool Text::breaksInsideWord() {
    (void)rows();
    return breaksWord();
}

int Text::sizeToFit(const std::string& sample, int largest) {
    const std::string kept = text;
    const int keptSize = fontSize;
    const bool keptFit = bestFit;
    text = sample;
    fontSize = largest;
    bestFit = true;
    const int size = shownFontSize();
    text = kept;
    fontSize = keptSize;
    bestFit = keptFit;
    return size;
}

bool Text::fitsHeight(float height) const {
    return static_cast<float>(rows_.size()) * lineHeight_ * lineSpacing <= height + 0.5f;
}

bool Text::breaksWord() const {
    const std::string& laid = laidOutFinal_.empty() ? laidOutText_ : laidOutFinal_;
    const std::vector<std::size_t> offsets = utf8Offsets(laid);
    for (std::size_t r = 0; r + 1 < rows_.size(); ++r) {
        const int end = rows_[r].firstCharacter + rows_[r].length;
        if (rows_[r + 1].firstCharacter != end || end <= 0 || end >= static_cast<int>(offsets.size()) - 1) continue;
        const char at = laid[offsets[static_cast<std::size_t>(end)]];
        if (at != ' ' && at != '\n') return true;
    }
    return false;
}

namespace {

// Rows break at line feeds, and where a row would be too wide, at its last blank; a word
// wider than the row breaks inside it. Each paragraph is measured in its own direction. A
// paragraph of a few rows whose last row would be a single word is broken as evenly as its
// row count allows (the narrowest width that needs no more rows), so that a short label does
// not leave one word alone under the others when a better break exists.
std::vector<TextRow> breakIntoRows(const std::string& text, const TextMetrics& metrics, int fontSize,
                                   const std::string& font, float maxWidth, bool drawingOrder) {
    std::vector<TextRow> rows;
    const std::vector<std::size_t> offsets = utf8Offsets(text);  // byte offset of each character, plus the end
    const int count = static_cast<int>(offsets.size()) - 1;
    auto slice = [&](int from, int to) { return std::string_view(text).substr(offsets[from], offsets[to] - offsets[from]); };
    TextDirection direction = TextDirection::LeftToRight;
    auto measure = [&](int from, int to) { return metrics.width(slice(from, to), fontSize, font, direction); };
    auto charAt = [&](int i) { return text[offsets[i]]; };

    // The rows of the paragraph [first, hardEnd) at a width (none when not above 0), appended
    // to `out`; whether every row ends at a blank or the paragraph's end.
    auto breakParagraph = [&](int first, int hardEnd, float width, std::vector<TextRow>& out) {
        bool atBlanks = true;
        int start = first;
        while (true) {
            int end = hardEnd;
            int next = -1;
            // The longest run from `start` that fits the width (widths grow with the run): steps
            // that double until one is too wide, then halving between the last two. A row costs
            // a few measurements of about its own length, however long the rest of the text is.
            int fit = hardEnd;
            int over = -1;
            if (width > 0) {
                fit = start;
                for (int step = 1; fit < hardEnd; step *= 2) {
                    const int probe = std::min(fit + step, hardEnd);
                    if (measure(start, probe) > width) {
                        over = probe;
                        break;
                    }
                    fit = probe;
                }
                while (over >= 0 && over - fit > 1) {
                    const int mid = fit + (over - fit) / 2;
                    if (measure(start, mid) <= width) fit = mid;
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
                    atBlanks = false;
                }
            }
            out.push_back(TextRow{start, end - start, measure(start, end), direction});
            if (next < 0) break;
            start = next;
        }
        return atBlanks;
    };

    constexpr std::size_t balancedRows = 4;  // paragraphs of more rows keep the greedy breaks
    for (int start = 0;;) {
        int hardEnd = start;
        while (hardEnd < count && charAt(hardEnd) != '\n') ++hardEnd;
        direction = drawingOrder ? TextDirection::AsWritten : paragraphDirection(slice(start, hardEnd));
        std::vector<TextRow> paragraph;
        const bool atBlanks = breakParagraph(start, hardEnd, maxWidth, paragraph);
        const TextRow& last = paragraph.back();
        const auto lastText = slice(last.firstCharacter, last.firstCharacter + last.length);
        if (atBlanks && paragraph.size() >= 2 && paragraph.size() <= balancedRows &&
            lastText.find(' ') == std::string_view::npos) {
            // The narrowest width that breaks into as many rows, found by halving.
            float low = 0, high = maxWidth;
            std::vector<TextRow> trial;
            for (int i = 0; i < 12 && high - low > 1; ++i) {
                const float mid = (low + high) / 2;
                trial.clear();
                if (breakParagraph(start, hardEnd, mid, trial) && trial.size() == paragraph.size()) high = mid;
                else low = mid;
            }
            if (high < maxWidth) {
                trial.clear();
                breakParagraph(start, hardEnd, high, trial);
                paragraph = std::move(trial);
            }
        }
        rows.insert(rows.end(), paragraph.begin(), paragraph.end());
        if (hardEnd >= count) break;
        start = hardEnd + 1;
    }
    return rows;
}

}  // namespace

void Text::layoutWith(const TextMetrics& metrics) {
    const RectTransform* rect = gameObject().rectTransform();
    const float maxWidth = rect ? rect->size().x : -1;
    const float height = rect ? rect->size().y : -1;
    laidOutText_ = text;
    laidOutFont_ = font;
    laidOutWrap_ = wrap;
    laidOutBestFit_ = bestFit;
    laidOutSize_ = fontSize;
    laidOutMinSize_ = minFontSize;
    laidOutWidth_ = maxWidth;
    laidOutHeight_ = height;
    laidOutDrawingOrder_ = inDrawingOrder();
    layoutAt(metrics, fontSize, maxWidth);
    if (!bestFit || height <= 0 || (fitsHeight(height) && !breaksWord())) return;
    // The largest size that fits, between the smallest allowed and the one that did not: a
    // smaller size never needs more rows, so halving finds it.
    int low = std::min(minFontSize, fontSize), high = fontSize - 1;
    int best = low;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        layoutAt(metrics, mid, maxWidth);
        if (fitsHeight(height) && !breaksWord()) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (shownSize_ != best) layoutAt(metrics, best, maxWidth);
}

void Text::layoutAt(const TextMetrics& metrics, int size, float maxWidth) {
    const bool typed = typing();
    shownSize_ = size;
    const LineMetrics line = metrics.lineMetrics(typed ? finalText : text, size, font);
    lineHeight_ = line.height;
    ascent_ = line.ascent;
    const float limit = wrap ? maxWidth : -1;
    if (!typed) {
        laidOutFinal_.clear();
        rows_ = breakIntoRows(text, metrics, size, font, limit, laidOutDrawingOrder_);
        return;
    }
    // The whole text's rows, each cut to what has been typed of it (rows not reached yet show
    // nothing but keep their place). The whole text is laid out again only when it changes.
    if (laidOutFinal_ != finalText || finalRows_.empty() || finalRowsKey_ != std::tuple(size, font, limit)) {
        laidOutFinal_ = finalText;
        finalRowsKey_ = std::tuple(size, font, limit);
        finalRows_ = breakIntoRows(finalText, metrics, size, font, limit, false);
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

Graphic* Button::target() const {
    if (Graphic* named = targetGraphic.get()) return named;
    return gameObject().getComponent<Graphic>();
}

void Button::onPointerDown(const PointerEventData&) {
    release();
    Graphic* graphic = target();
    if (!graphic || !interactable || !activeAndEnabled()) return;
    pressed_ = Ref<Graphic>(*graphic);
    normal_ = graphic->color;
    shown_ = {normal_.r * pressedColor.r, normal_.g * pressedColor.g, normal_.b * pressedColor.b, normal_.a * pressedColor.a};
    graphic->color = shown_;
}

void Button::onPointerUp(const PointerEventData&) { release(); }

void Button::release() {
    Graphic* graphic = pressed_.get();
    pressed_.reset();
    if (graphic && graphic->color.r == shown_.r && graphic->color.g == shown_.g && graphic->color.b == shown_.b &&
        graphic->color.a == shown_.a)
        graphic->color = normal_;
}

// ---- ScrollRect ---------------------------------------------------------------------------

namespace {

const std::vector<std::string_view> movementTypeNames{"Unrestricted", "Elastic", "Clamped"};

// How far an elastic pull moves the content when the finger is `over` units past the edge of a
// view of `viewSize`: less and less the farther it goes, never more than the view's size.
float rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` towards `target` (the velocity is carried between
// frames), as game engines ease a value back into place.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never past the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

}  // namespace

void ScrollRect::visitFields(FieldVisitor& v) {
    field(v, "content", content);
    field(v, "viewport", viewport);
    enumField(v, "direction", direction, scrollDirectionNames);
    enumField(v, "movementType", movementType, movementTypeNames);
    field(v, "elasticity", elasticity);
    field(v, "inertia", inertia);
    field(v, "decelerationRate", decelerationRate);
}

const RectTransform* ScrollRect::view() const {
    if (const RectTransform* named = viewport.get()) return named;
    return gameObject().rectTransform();
}

Vec2 ScrollRect::masked(Vec2 v) const {
    if (direction == ScrollDirection::Horizontal) v.y = 0;
    if (direction == ScrollDirection::Vertical) v.x = 0;
    return v;
}

Vec2 ScrollRect::boundsOffset(Vec2 delta) const {
    const RectTransform* c = content.get();
    const RectTransform* v = view();
    if (!c || !v || movementType == MovementType::Unrestricted) return {};
    const Rect viewRect = v->worldRect();
    Rect bounds = c->worldRect();
    // A content smaller than the view is seen as the view's size, grown away from its pivot:
    // a list shorter than its view stays at its top when pivoted there.
    if (bounds.width < viewRect.width) {
        bounds.x -= (viewRect.width - bounds.width) * c->pivot.x;
        bounds.width = viewRect.width;
    }
    if (bounds.height < viewRect.height) {
        bounds.y -= (viewRect.height - bounds.height) * c->pivot.y;
        bounds.height = viewRect.height;
    }
    bounds.x += delta.x;
    bounds.y += delta.y;
    Vec2 offset;
    auto axis = [](float viewMin, float viewMax, float min, float max) {
        if (min > viewMin + 0.001f) return viewMin - min;  // a gap at the low side: move back
        if (max < viewMax - 0.001f) return viewMax - max;  // a gap at the high side
        return 0.0f;
    };
    if (direction != ScrollDirection::Vertical)
        offset.x = axis(viewRect.x, viewRect.x + viewRect.width, bounds.x, bounds.x + bounds.width);
    if (direction != ScrollDirection::Horizontal)
        offset.y = axis(viewRect.y, viewRect.y + viewRect.height, bounds.y, bounds.y + bounds.height);
    return offset;
}

void ScrollRect::onBeginDrag(const PointerEventData& data) {
    dragging_ = true;
    velocity = {};
    // The content follows the finger from where it was pressed, the drag threshold included.
    pointerStart_ = data.pressPosition;
    if (const RectTransform* c = content.get()) contentStart_ = c->anchoredPosition;
    if (Engine* e = engine()) lastDragTime_ = e->realTime();
}

void ScrollRect::onDrag(const PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !dragging_) return;
    const Vec2 before = c->anchoredPosition;
    Vec2 position = contentStart_ + masked(data.position - pointerStart_);
    // Past an edge the content follows the finger less and less (elastic), or not at all.
    const Vec2 offset = boundsOffset(position - before);
    if (movementType == MovementType::Clamped) {
        position = position + offset;
    } else if (movementType == MovementType::Elastic) {
        const RectTransform* v = view();
        const Vec2 viewSize = v ? v->size() : Vec2{};
        if (offset.x != 0) position.x = position.x + offset.x - rubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y = position.y + offset.y - rubberDelta(offset.y, viewSize.y);
    }
    c->anchoredPosition = position;
    if (Engine* e = engine()) {
        const double dt = e->realTime() - lastDragTime_;
        lastDragTime_ = e->realTime();
        if (dt > 0) velocity = (position - before) * static_cast<float>(1.0 / dt);
    }
}

void ScrollRect::onEndDrag(const PointerEventData&) {
    dragging_ = false;
    // Let go past an edge, it springs back rather than coasting on.
    const Vec2 offset = boundsOffset();
    if (offset.x != 0) velocity.x = 0;
    if (offset.y != 0) velocity.y = 0;
}

void ScrollRect::update() {
    RectTransform* c = content.get();
    Engine* e = engine();
    if (!c || !e || dragging_) return;
    const float dt = static_cast<float>(e->deltaTime());
    if (dt <= 0) return;
    const Vec2 offset = boundsOffset();
    Vec2 position = c->anchoredPosition;
    float v[2] = {velocity.x, velocity.y};
    float* p[2] = {&position.x, &position.y};
    const float o[2] = {offset.x, offset.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (o[axis] != 0 && movementType == MovementType::Elastic) {
            // Out of bounds: back to the edge with a spring.
            float speed = v[axis];
            const float start = *p[axis];
            *p[axis] = smoothDamp(start, start + o[axis], speed, elasticity, dt);
            if (std::abs(*p[axis] - (start + o[axis])) < 0.01f) *p[axis] = start + o[axis];
            v[axis] = std::abs(speed) < 1 ? 0 : speed;
        } else if (o[axis] != 0) {
            *p[axis] += o[axis];
            v[axis] = 0;
        } else if (inertia && std::abs(v[axis]) >= 1) {
            *p[axis] += v[axis] * dt;
            v[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(v[axis]) < 1) v[axis] = 0;
        } else {
            v[axis] = 0;
        }
    }
    velocity = {v[0], v[1]};
    // Coasting stops at an edge.
    const Vec2 past = boundsOffset(position - c->anchoredPosition);
    if (offset.x == 0 && past.x != 0) {
        position.x += past.x;
        velocity.x = 0;
    }
    if (offset.y == 0 && past.y != 0) {
        position.y += past.y;
        velocity.y = 0;
    }
    c->anchoredPosition = position;
}

// ---- RectMask -------------------------------------------------------------------------------

Rect RectMask::clipRect() const {
    const RectTransform* rect = gameObject().rectTransform();
    return rect ? rect->worldRect() : Rect{};
}

}  // namespace sg
