#pragma once
#include "Server/model/base/DisplayProperties.h"

#include <deque>

namespace DmRenderer {

class DrawingOperations;

// Applies display properties and up to two textures to the GL state, one
// drawing pass at a time, and restores the state after each pass. A
// textured shiny surface takes two passes (the texture, then the highlight
// added on top), a surface with two textures takes two passes (the second
// added, then the first multiplied). Use:
//   for (ApplyDisplayProperties a(ops, properties, texture); a.NextPass();)
//       draw the surface, with texture coordinates when a.IsTexturedPass().
// Rendering thread only, outside glBegin/glEnd.
class ApplyDisplayProperties {
public:
    enum Mode { kNormal = 0, kAdditive = 1, kMultiplying = 2 };
    struct PassEntry {
        DmData::DisplayProperties properties{0};
        unsigned texture = 0;
        int mode = kNormal;
    };

    ApplyDisplayProperties(DrawingOperations& renderer, const DmData::DisplayProperties& properties,
                           unsigned texture = 0, unsigned secondTexture = 0);
    // Restores the pass in force.
    virtual ~ApplyDisplayProperties();
    ApplyDisplayProperties(const ApplyDisplayProperties&) = delete;
    ApplyDisplayProperties& operator=(const ApplyDisplayProperties&) = delete;

    // Restores the previous pass; false when none is left, else applies the
    // next and returns true.
    virtual bool NextPass();
    virtual bool IsTexturedPass() const;

    // The passes for properties, texture and second texture.
    static std::deque<PassEntry> BuildPasses(const DmData::DisplayProperties& properties, unsigned texture,
                                             unsigned secondTexture, unsigned whiteTexture);
    // GL_SHININESS of a shininess 0 to 100.
    static int ShininessExponent(int shininess);
    // The specular colour: the shine colour (white when unset) darkened by
    // 1 - shininess / 100.
    static DmData::COLORREF SpecularColor(const DmData::DisplayProperties& properties);

protected:
    virtual void Apply(const PassEntry& pass);
    virtual void Restore(const PassEntry& pass);

private:
    DrawingOperations& renderer_;
    std::deque<PassEntry> passes_;
    PassEntry current_;
    bool applied_ = false;
};

} // namespace DmRenderer
