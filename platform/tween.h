#pragma once
// Tweens: linear in time, played once. A tween starts advancing in the frame after it is
// created; it counts as running from creation until its completion has been handled. Tweens
// go on while their object is inactive; only destroying the object or killing them stops them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace sg {

class GameObject;

enum class TweenKind { MoveX, MoveY, Move, MoveLocalX, MoveLocalY, MoveLocal, Value, Delay };

class Tween final : public Object {
public:
    Tween& setDelay(double seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& setOnComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }
    Tween& setOnUpdate(std::function<void(float)> callback) {
        onUpdate_ = std::move(callback);
        return *this;
    }
    [[nodiscard]] TweenKind kind() const { return kind_; }
    [[nodiscard]] double duration() const { return duration_; }
    [[nodiscard]] double delay() const { return delay_; }

private:
    friend class TweenManager;
    TweenKind kind_ = TweenKind::Delay;
    Ref<GameObject> target_;
    bool hasTarget_ = false;
    Vec3 from_, to_;
    float valueFrom_ = 0, valueTo_ = 0;
    double duration_ = 0, delay_ = 0, elapsed_ = 0;
    std::uint64_t createdFrame_ = 0;
    bool initialised_ = false;
    bool killed_ = false;
    std::function<void()> onComplete_;
    std::function<void(float)> onUpdate_;
};

class TweenManager {
public:
    explicit TweenManager(const std::uint64_t& frame) : frame_(frame) {}

    // World position moves.
    Tween& moveX(GameObject& object, float to, double duration);
    Tween& moveY(GameObject& object, float to, double duration);
    Tween& move(GameObject& object, Vec3 to, double duration);
    // Local position moves (for interface objects: the anchored position follows).
    Tween& moveLocalX(GameObject& object, float to, double duration);
    Tween& moveLocalY(GameObject& object, float to, double duration);
    Tween& moveLocal(GameObject& object, Vec3 to, double duration);
    // A number from `from` to `to`, handed to the update callback every frame.
    Tween& value(GameObject& object, float from, float to, double duration);
    // Nothing but the wait, then the completion callback.
    Tween& delayedCall(GameObject& object, double delay, std::function<void()> callback);

    [[nodiscard]] bool isTweening(const GameObject& object) const;
    void kill(const GameObject& object);  // no completion callbacks
    void kill(const Ref<Tween>& tween);

    // Frame phase: advance every tween created before this frame by dt game seconds.
    void advance(double dt);
    [[nodiscard]] std::size_t count() const { return tweens_.size(); }

private:
    Tween& add(TweenKind kind, GameObject& object, double duration);
    void apply(Tween& tween, float t);

    const std::uint64_t& frame_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace sg
