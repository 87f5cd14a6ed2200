#pragma once
#include "Server/model/base/Vertex.h"

#include <string>
#include <string_view>

namespace DmData {

class Camera;
class Scene;
class XmlDocument;
class XmlElement;

// The spin kinds of an animation, as stored.
enum AnimationEffectType {
    SpinUp = 0,
    SpinDown = 1,
    SpinLeft = 2,
    SpinRight = 3,
    SpinClockwise = 4,
    SpinCounterClockwise = 5,
};

// The name written for a spin kind; empty outside 0..5.
std::string AnimationEffectTypeName(int type);
// The kind of a name or of its older "rotate..." spelling, compared
// exactly; any other text gives 0.
int AnimationEffectTypeFromName(std::string_view name);

// How an animated picture turns the whole scene: a spin about one axis of
// the user frame by an amount in degrees over a duration, with optional
// easing and return. The renderer draws ten frames per second and lets the
// effect turn its working camera before each one.
class AnimationEffect {
public:
    static constexpr std::string_view ElementName = "AnimationEffect";
    static constexpr int FramesPerSecond = 10;

    // The scene, when given, decides through its autosize flag whether the
    // effect is active.
    explicit AnimationEffect(const Scene* scene = nullptr);
    AnimationEffect(const AnimationEffect&) = delete;
    AnimationEffect& operator=(const AnimationEffect&) = delete;
    virtual ~AnimationEffect();

    // Copies every member, the pivot included; the scene stays.
    virtual void Assign(const AnimationEffect& other);
    // Disabled, spinning right by 360 degrees over 2 seconds; the pivot
    // stays.
    virtual void Init();
    // "type" always; the other attributes when they differ from Init's.
    virtual XmlElement WriteXml(XmlDocument& document) const;
    // Init, enabled, then the attributes; a missing or unknown type gives 0.
    virtual void ReadXml(const XmlElement& element);

    virtual bool IsEnabled() const { return enabled_; }
    // Enabled, and the scene is not sized automatically.
    virtual bool IsActive() const;
    virtual int GetType() const { return type_; }
    // Also enables the effect.
    virtual void SetType(int type);
    virtual int GetAmount() const { return amount_; }
    virtual void SetAmount(int degrees) { amount_ = degrees; }
    virtual int GetStartPosition() const { return startPosition_; }
    virtual void SetStartPosition(int degrees) { startPosition_ = degrees; }
    virtual bool GetSmoothStart() const { return smoothStart_; }
    virtual void SetSmoothStart(bool on) { smoothStart_ = on; }
    virtual bool GetSmoothEnd() const { return smoothEnd_; }
    virtual void SetSmoothEnd(bool on) { smoothEnd_ = on; }
    virtual bool GetAutoReverse() const { return autoReverse_; }
    virtual void SetAutoReverse(bool on) { autoReverse_ = on; }
    virtual double GetDuration() const { return duration_; }
    virtual void SetDuration(double seconds) { duration_ = seconds; }
    // The duration, twice with auto-reverse.
    virtual double GetTotalDuration() const;

    // Turns the working camera for frame index of count. The camera holds
    // the scene's unturned view; sceneCenter is the centre of the drawn
    // items, taken as the pivot at frame 0. Nothing happens unless the
    // effect is active and count > 1.
    virtual void ApplyFrame(Camera& camera, const Vertex& sceneCenter, int index, int count);

    // The frames of a picture: total duration x 10, truncated, when active
    // and at least 1; otherwise 1.
    int GetFrameCount() const;
    // The turn of frame index of count, in radians, with easing and
    // auto-reverse.
    double GetFrameAngle(int index, int count) const;
    // Both disabled, or all settings equal (the pivot is not compared).
    bool Equals(const AnimationEffect& other) const;
    Vertex GetPivot() const { return pivot_; }

private:
    const Scene* scene_;
    bool enabled_ = false;
    int type_ = SpinRight;
    int amount_ = 360;
    int startPosition_ = 0;
    bool smoothStart_ = false;
    bool smoothEnd_ = false;
    bool autoReverse_ = false;
    double duration_ = 2.0;
    Vertex pivot_;
};

} // namespace DmData
