#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/Subject.h"
#include "Server/model/base/Vertex.h"

#include <array>

namespace DmData {

// A presentation slide shown as a picture placed in the scene. The picture,
// its link and its geometry come with the slide itself; this is what the
// scene asks of a slide.
class Slide : public DisplayItem, public Subject {
public:
    // The id of the linked presentation slide; -1 when not linked.
    virtual int GetPpSlideId() const = 0;
    // The 3D point on the slide of a point of its picture (pixels, the
    // vertical axis growing upward).
    virtual Vertex PictureToWorld(int x, int y) = 0;
    // The corners (left, bottom), (right, bottom), (right, top), (left, top)
    // of a picture rectangle on the slide.
    virtual std::array<Vertex, 4> PictureRectToWorld(int left, int top, int right, int bottom) = 0;
};

} // namespace DmData
