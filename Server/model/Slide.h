#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/Subject.h"

namespace DmData {

// A presentation slide shown as a picture placed in the scene. The picture,
// its link and its geometry come with the slide itself; this is what the
// scene asks of a slide.
class Slide : public DisplayItem, public Subject {
public:
    // The id of the linked presentation slide; -1 when not linked.
    virtual int GetPpSlideId() const = 0;
};

} // namespace DmData
