/*
 * Turns a scene for the successive frames of an animated picture and stores the settings as XML.
 * GetFrameCount derives the number of frames from the duration, and ApplyFrame then changes the
 * camera's model-view matrix by the angle GetFrameAngle computes for each index. The pivot is the
 * only state carried between frames: frame 0 sets it, so that frame has to be applied before the
 * others. An effect that is disabled, or whose scene sizes itself automatically, yields one frame
 * and leaves the camera alone.
 */
#include "Server/model/AnimationEffect.h"

#include "Server/model/Scene.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Camera.h"
#include "Server/model/base/XmlHelpers.h"

#include <cmath>

namespace DmData {

namespace {

// Indexed by AnimationEffectType, so the order must follow the enum values. OlderTypeNames runs
// parallel to it and is used for reading only.
constexpr const char* TypeNames[] = {"spinUp",    "spinDown",      "spinLeft",
                                     "spinRight", "spinClockwise", "spinCounterClockwise"};
constexpr const char* OlderTypeNames[] = {"rotateUp",    "rotateDown",      "rotateLeft",
                                          "rotateRight", "rotateClockwise", "rotateCounterClockwise"};
constexpr int TypeCount = 6;

constexpr std::string_view TypeAttr = "type";
constexpr std::string_view AmountAttr = "amount";
constexpr std::string_view StartPositionAttr = "startPosition";
constexpr std::string_view SmoothStartAttr = "smoothStart";
constexpr std::string_view SmoothEndAttr = "smoothEnd";
constexpr std::string_view AutoReverseAttr = "autoReverse";
constexpr std::string_view DurationAttr = "duration";

// Degrees to whole turns; GetFrameAngle multiplies by TwoPi afterwards to reach radians.
constexpr double OneOver360 = 0.002777777777777778;

} // namespace

std::string AnimationEffectTypeName(int type) {
    if (type < 0 || type >= TypeCount)
        return std::string();
    return TypeNames[type];
}

int AnimationEffectTypeFromName(std::string_view name) {
    for (int i = 0; i < TypeCount; ++i)
        if (name == TypeNames[i] || name == OlderTypeNames[i])
            return i;
    return 0;
}

AnimationEffect::AnimationEffect(const Scene* scene) : scene_(scene) {
    // A virtual call from a constructor runs this class's Init, even when a derived object is
    // being built.
    Init();
}

AnimationEffect::~AnimationEffect() = default;

void AnimationEffect::Assign(const AnimationEffect& other) {
    // scene_ is left out, so IsActive may answer differently here than for the source.
    enabled_ = other.enabled_;
    type_ = other.type_;
    amount_ = other.amount_;
    startPosition_ = other.startPosition_;
    smoothStart_ = other.smoothStart_;
    smoothEnd_ = other.smoothEnd_;
    autoReverse_ = other.autoReverse_;
    duration_ = other.duration_;
    pivot_ = other.pivot_;
}

void AnimationEffect::Init() {
    // These values are repeated as the defaults in WriteXml and ReadXml. Change them together, or
    // an omitted attribute reads back as a different setting.
    enabled_ = false;
    type_ = SpinRight;
    amount_ = 360;
    startPosition_ = 0;
    smoothStart_ = false;
    smoothEnd_ = false;
    autoReverse_ = false;
    duration_ = 2.0;
}

XmlElement AnimationEffect::WriteXml(XmlDocument& document) const {
    XmlElement element = document.CreateElement(ElementName);
    // Written even for the default kind, because a missing type reads back as SpinUp and not as
    // Init's SpinRight.
    SetAttributeString(element, TypeAttr, AnimationEffectTypeName(type_));
    SetAttributeIntIfNot(element, AmountAttr, amount_, 360);
    SetAttributeIntIfNot(element, StartPositionAttr, startPosition_, 0);
    SetAttributeBoolIfNot(element, SmoothStartAttr, smoothStart_, false);
    SetAttributeBoolIfNot(element, SmoothEndAttr, smoothEnd_, false);
    SetAttributeBoolIfNot(element, AutoReverseAttr, autoReverse_, false);
    SetAttributeDoubleIfNot(element, DurationAttr, duration_, 2.0);
    return element;
}

void AnimationEffect::ReadXml(const XmlElement& element) {
    Init();
    enabled_ = true;
    type_ = AnimationEffectTypeFromName(GetAttributeString(element, TypeAttr, ""));
    amount_ = GetAttributeInt(element, AmountAttr, 360);
    startPosition_ = GetAttributeInt(element, StartPositionAttr, 0);
    smoothStart_ = GetAttributeBool(element, SmoothStartAttr, false);
    smoothEnd_ = GetAttributeBool(element, SmoothEndAttr, false);
    autoReverse_ = GetAttributeBool(element, AutoReverseAttr, false);
    duration_ = GetAttributeDouble(element, DurationAttr, 2.0);
}

bool AnimationEffect::IsActive() const {
    // Without a scene the enabled flag alone decides.
    return enabled_ && !(scene_ && scene_->GetAutosize());
}

void AnimationEffect::SetType(int type) {
    type_ = type;
    enabled_ = true;
}

double AnimationEffect::GetTotalDuration() const {
    return autoReverse_ ? duration_ * 2.0 : duration_;
}

int AnimationEffect::GetFrameCount() const {
    if (!IsActive())
        return 1;
    // The defaults give 2.0 * 10 = 20 frames; 1.25 seconds give 12.5, cut to 12.
    const double frames = GetTotalDuration() * FramesPerSecond;
    // Also catches NaN and durations beyond any sensible picture.
    if (!(frames >= 1.0))
        return 1;
    // Capped before the cast, since converting a double outside the range of int is undefined.
    if (frames >= 1e6)
        return 1000000;
    return static_cast<int>(frames);
}

double AnimationEffect::GetFrameAngle(int index, int count) const {
    // The last index is count - 1, so f stays below 1 and a full 360 degree spin loops without
    // showing its first position twice. With the defaults, index 5 of 20 gives f = 0.25, a turn of
    // 90 degrees.
    double f = count > 0 ? static_cast<double>(index) / count : 0.0;
    // Folds the run into a way out and back: 0.25 becomes 0.5, 0.5 becomes 1 and 0.75 becomes 0.5
    // again. Easing comes after the fold, so the way back mirrors the way out.
    if (autoReverse_)
        f = (0.5 - std::fabs(f - 0.5)) * 2.0;
    // Each curve maps 0 to 0 and 1 to 1, so easing changes the pace but not the total amount. At f
    // = 0.5 both ends eased give 0.5, a smooth start about 0.29 and a smooth end about 0.71.
    if (smoothStart_ && smoothEnd_)
        f = 0.5 - std::cos(f * Pi) * 0.5;
    else if (smoothStart_)
        f = 1.0 - std::cos(f * Pi / 2.0);
    else if (smoothEnd_)
        f = std::sin(f * Pi / 2.0);
    return (amount_ * OneOver360 * f + startPosition_ * OneOver360) * TwoPi;
}

void AnimationEffect::ApplyFrame(Camera& camera, const Vertex& sceneCenter, int index, int count) {
    if (!IsActive() || count <= 1)
        return;
    Matrix& m = camera.GetModelViewMatrix();
    // The pivot is moved into view coordinates with the still unturned matrix, and later frames
    // reuse it even if they pass another centre.
    if (index == 0) {
        pivot_ = sceneCenter;
        pivot_.Transform(m);
    }
    const double angle = GetFrameAngle(index, count);
    // The turn is built around the origin: pivot to the origin, tilt removed, spin, tilt restored,
    // pivot back. The last two steps must undo the first two in reverse order, or the scene would
    // drift or lean.
    m.TranslateVertex(-pivot_);
    m.RotateX(-UserFrameTilt);
    switch (type_) {
    case SpinUp:
        m.RotateX(-angle);
        break;
    case SpinDown:
        m.RotateX(angle);
        break;
    case SpinLeft:
        m.RotateY(-angle);
        break;
    case SpinRight:
        m.RotateY(angle);
        break;
    case SpinClockwise:
        m.RotateZ(-angle);
        break;
    case SpinCounterClockwise:
        m.RotateZ(angle);
        break;
    // An unknown kind adds no spin, and the surrounding steps cancel out.
    default:
        break;
    }
    m.RotateX(UserFrameTilt);
    m.TranslateVertex(pivot_);
}

bool AnimationEffect::Equals(const AnimationEffect& other) const {
    // Settings of two disabled effects don't matter, as neither turns anything.
    if (!enabled_ && !other.enabled_)
        return true;
    return enabled_ == other.enabled_ && type_ == other.type_ && amount_ == other.amount_ &&
           startPosition_ == other.startPosition_ && smoothStart_ == other.smoothStart_ &&
           smoothEnd_ == other.smoothEnd_ && autoReverse_ == other.autoReverse_ &&
           duration_ == other.duration_;
}

} // namespace DmData
