#pragma once
#include "Server/shapes/Area.h"

namespace DmData {

class Slide;

// A connector end bound to a rectangle of the picture of a slide placed in
// the scene. The rectangle is in the picture's pixels with the vertical
// axis growing upward (l <= r, b <= t). It observes the slide and follows
// it; while the slide is removed (or gone) it keeps its last geometry.
class SlideArea : public Area, public Observer {
public:
    static constexpr const char* ElementName = "SlideArea";

    // The rectangle is given with its top numerically the smaller.
    SlideArea(Slide* slide, int left, int top, int right, int bottom);
    // The 50 x 50 rectangle around the picture point.
    SlideArea(Slide* slide, int x, int y);
    // From a "SlideArea" element; bound later by ResolveBinding.
    explicit SlideArea(const XmlElement& element);
    SlideArea(const SlideArea& other);
    ~SlideArea() override;

    static bool IsSlideAreaElement(const XmlElement& element);

    XmlElement WriteXml(XmlDocument& document) const override;
    std::unique_ptr<Area> Clone() const override;
    void MoveBy(const Vertex& delta) override;
    void RotateAbout(const Line& line, double angle) override;
    void Transform(const Matrix& matrix) override;
    void ResolveBinding(Scene& scene) override;
    bool IsAttached() const override;
    bool HasProjectionPlane() const override { return IsAttached(); }
    // The slide's plane while attached, else a zero plane.
    Plane GetProjectionPlane() const override;

    void CopyValues(const SlideArea& other);
    // Stores the rectangle (top numerically the smaller) flipped to the
    // picture's upward axis, then recomputes.
    void SetRect(int left, int top, int right, int bottom);

    // ---- Observer ----
    void Update(int hint) override;
    void SubjectDestroyed() override { slide_ = nullptr; }

    int GetSlideId() const { return slideId_; }
    int GetLeft() const { return l_; }
    int GetTop() const { return t_; }
    int GetRight() const { return r_; }
    int GetBottom() const { return b_; }

private:
    void Bind(Slide* slide);
    void Unbind();

    int slideId_ = -1;
    Slide* slide_ = nullptr;
    int l_ = 0, t_ = 0, r_ = 0, b_ = 0;
};

} // namespace DmData
