/*
 * Creates tweens and plays them on game objects frame by frame. Each factory method goes through
 * add(), which stores a tween stamped with the current frame, and then fills in its goal.
 * advance() waits out the delay, records where a move starts, passes the linear progress to
 * apply() and runs the completion callback. Killing only sets a flag, and flagged tweens are
 * erased at the end of advance(), so indexes stay valid while callbacks run. The frame counter is
 * held by reference and has to move on after a tween is created before advance() will play it.
 */
#include "platform/tween.h"

#include <algorithm>

#include "platform/game_object.h"

namespace sg {

Tween& TweenManager::add(TweenKind kind, GameObject& object, double duration) {
    auto tween = std::make_unique<Tween>();
    tween->kind_ = kind;
    tween->target_ = Ref<GameObject>(object);
    tween->hasTarget_ = true;
    tween->duration_ = duration < 0 ? 0 : duration;
    tween->createdFrame_ = frame_;
    // The tween itself is on the heap, so this reference survives growth of the vector; it dangles
    // once advance() erases the tween.
    Tween& ref = *tween;
    tweens_.push_back(std::move(tween));
    return ref;
}

Tween& TweenManager::moveX(GameObject& object, float to, double duration) {
    Tween& t = add(TweenKind::MoveX, object, duration);
    t.to_.x = to;
    return t;
}
Tween& TweenManager::moveY(GameObject& object, float to, double duration) {
    Tween& t = add(TweenKind::MoveY, object, duration);
    t.to_.y = to;
    return t;
}
Tween& TweenManager::move(GameObject& object, Vec3 to, double duration) {
    Tween& t = add(TweenKind::Move, object, duration);
    t.to_ = to;
    return t;
}
Tween& TweenManager::moveLocalX(GameObject& object, float to, double duration) {
    Tween& t = add(TweenKind::MoveLocalX, object, duration);
    t.to_.x = to;
    return t;
}
Tween& TweenManager::moveLocalY(GameObject& object, float to, double duration) {
    Tween& t = add(TweenKind::MoveLocalY, object, duration);
    t.to_.y = to;
    return t;
}
Tween& TweenManager::moveLocal(GameObject& object, Vec3 to, double duration) {
    Tween& t = add(TweenKind::MoveLocal, object, duration);
    t.to_ = to;
    return t;
}
Tween& TweenManager::value(GameObject& object, float from, float to, double duration) {
    Tween& t = add(TweenKind::Value, object, duration);
    t.valueFrom_ = from;
    t.valueTo_ = to;
    return t;
}
Tween& TweenManager::delayedCall(GameObject& object, double delay, std::function<void()> callback) {
    // With a duration of 0 the tween is done in the first advance() that gets past the delay,
    // which runs the callback.
    Tween& t = add(TweenKind::Delay, object, 0);
    t.delay_ = delay;
    t.onComplete_ = std::move(callback);
    return t;
}

bool TweenManager::isTweening(const GameObject& object) const {
    // A killed tween stays in the list until the next clean-up, so the flag has to be checked here
    // as well.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->killed_ && t->target_.get() == &object; });
}

void TweenManager::kill(const GameObject& object) {
    for (auto& t : tweens_)
        if (t->target_.get() == &object) t->killed_ = true;
}

void TweenManager::kill(const Ref<Tween>& tween) {
    if (auto* t = tween.get()) t->killed_ = true;
}

void TweenManager::apply(Tween& tween, float t) {
    GameObject* object = tween.target_.get();
    if (!object) return;
    Transform& transform = object->transform();
    auto mix = [t](Vec3 a, Vec3 b) { return Vec3{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; };
    switch (tween.kind_) {
        case TweenKind::MoveX: {
            // The position is read afresh each frame and only x replaced, so a moveX and a moveY
            // can run on one object together.
            Vec3 p = transform.position();
            p.x = lerp(tween.from_.x, tween.to_.x, t);
            transform.setPosition(p);
            break;
        }
        case TweenKind::MoveY: {
            Vec3 p = transform.position();
            p.y = lerp(tween.from_.y, tween.to_.y, t);
            transform.setPosition(p);
            break;
        }
        case TweenKind::Move:
            transform.setPosition(mix(tween.from_, tween.to_));
            break;
        case TweenKind::MoveLocalX: {
            Vec3 p = transform.localPosition();
            p.x = lerp(tween.from_.x, tween.to_.x, t);
            transform.setLocalPosition(p);
            break;
        }
        case TweenKind::MoveLocalY: {
            Vec3 p = transform.localPosition();
            p.y = lerp(tween.from_.y, tween.to_.y, t);
            transform.setLocalPosition(p);
            break;
        }
        case TweenKind::MoveLocal:
            transform.setLocalPosition(mix(tween.from_, tween.to_));
            break;
        case TweenKind::Value:
            // This callback may kill its own tween; advance() checks the flag again before the
            // completion callback.
            if (tween.onUpdate_) tween.onUpdate_(lerp(tween.valueFrom_, tween.valueTo_, t));
            break;
        case TweenKind::Delay:
            break;
    }
}

void TweenManager::advance(double dt) {
    // The count is taken once, so tweens added by callbacks wait for a later pass.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        if (tween.killed_ || tween.createdFrame_ >= frame_) continue;
        GameObject* object = tween.target_.get();
        // A destroyed target ends the tween without its completion callback.
        if (tween.hasTarget_ && !object) {
            tween.killed_ = true;
            continue;
        }
        tween.elapsed_ += dt;
        if (tween.elapsed_ < tween.delay_) continue;
        if (!tween.initialised_) {
            // Moves start from wherever the object is when the tween begins to play.
            tween.initialised_ = true;
            switch (tween.kind_) {
                case TweenKind::MoveX:
                case TweenKind::MoveY:
                case TweenKind::Move:
                    tween.from_ = object->transform().position();
                    // The axes that do not move take their goal from the start position, known
                    // only now that the delay is over.
                    if (tween.kind_ == TweenKind::MoveX) tween.to_ = {tween.to_.x, tween.from_.y, tween.from_.z};
                    if (tween.kind_ == TweenKind::MoveY) tween.to_ = {tween.from_.x, tween.to_.y, tween.from_.z};
                    break;
                case TweenKind::MoveLocalX:
                case TweenKind::MoveLocalY:
                case TweenKind::MoveLocal:
                    tween.from_ = object->transform().localPosition();
                    break;
                default:
                    break;
            }
        }
        // Time beyond the delay is kept: with a delay of 0.5 and steps of 0.3, the second step has
        // already played 0.1.
        const double played = tween.elapsed_ - tween.delay_;
        // The margin absorbs rounding: ten steps of 0.1 add up to just under 1 and would otherwise
        // cost an extra frame. Testing for a zero duration first also avoids the division below.
        const bool done = tween.duration_ <= 0 || played >= tween.duration_ - 1e-9;
        const float t = done ? 1.0f : static_cast<float>(played / tween.duration_);
        apply(tween, t);
        if (done) {
            if (tween.onComplete_ && !tween.killed_) {
                auto callback = tween.onComplete_;  // the callback may kill or add tweens
                callback();
            }
            // Set after the callback, so isTweening() still reports this tween while the callback
            // runs, unless something killed it earlier.
            tween.killed_ = true;
        }
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->killed_; });
}

}  // namespace sg
