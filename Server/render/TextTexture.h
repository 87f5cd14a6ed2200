#pragma once

namespace DmRenderer {

// The texture the renderer makes for a shape whose text is drawn on the
// shape's surface. The shape keeps it and deletes it when it is replaced or
// the shape goes.
class TextTexture {
public:
    virtual ~TextTexture() = default;
};

} // namespace DmRenderer
