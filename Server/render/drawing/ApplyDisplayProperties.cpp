/*
 * Splits a surface's look into a queue of GL passes and plays them one by one. The constructor
 * fills the queue, and NextPass undoes the pass in force, takes the next from the front and
 * applies it. Apply and Restore mirror each other, so each must see the same entry, which current_
 * keeps between them. The destructor undoes a pass still in force when a loop is left early.
 */
#include "Server/render/drawing/ApplyDisplayProperties.h"

#include "Server/render/drawing/DrawingOperations.h"

#include <GL/gl.h>

namespace DmRenderer {

ApplyDisplayProperties::ApplyDisplayProperties(DrawingOperations& renderer,
                                               const DmData::DisplayProperties& properties, unsigned texture,
                                               unsigned secondTexture)
    : renderer_(renderer),
      passes_(BuildPasses(properties, texture, secondTexture, renderer.GetWhiteTextureId())) {}

// The virtual call resolves to this class's own Restore here, even for an object of a derived
// class.
ApplyDisplayProperties::~ApplyDisplayProperties() {
    if (applied_)
        Restore(current_);
    applied_ = false;
}

std::deque<ApplyDisplayProperties::PassEntry>
ApplyDisplayProperties::BuildPasses(const DmData::DisplayProperties& properties, unsigned texture,
                                    unsigned secondTexture, unsigned whiteTexture) {
    std::deque<PassEntry> passes;
    // Shininess is tested first, so a shiny surface with two textures shows only the first one
    // plus its highlight.
    if (texture != 0 && properties.GetShininess() != 0) {
        DmData::DisplayProperties dull = properties;
        dull.SetShininess(0);
        passes.push_back({dull, texture, kNormal});
        passes.push_back({properties, whiteTexture, kNormal});
    } else if (texture != 0 && secondTexture != 0) {
        // The first pass adds the second texture to what is on screen, and the next multiplies
        // that sum by the first texture.
        passes.push_back({properties, secondTexture, kAdditive});
        passes.push_back({properties, texture, kMultiplying});
    } else {
        passes.push_back({properties, texture, kNormal});
    }
    return passes;
}

// Shinier means a smaller exponent and a wider highlight: 0 gives 128, 25 gives 96 and 100 gives
// 0.
int ApplyDisplayProperties::ShininessExponent(int shininess) {
    return static_cast<int>(128.0 - shininess * 128.0 * 0.01);
}

DmData::COLORREF ApplyDisplayProperties::SpecularColor(const DmData::DisplayProperties& properties) {
    DmData::COLORREF shine = DmData::MakeRgb(255, 255, 255);
    if (!properties.GetShineColor(shine))
        shine = DmData::MakeRgb(255, 255, 255);
    return DmData::DarkenRgb(shine, 1.0 - properties.GetShininess() * 0.01);
}

bool ApplyDisplayProperties::NextPass() {
    if (applied_) {
        Restore(current_);
        applied_ = false;
    }
    if (passes_.empty())
        return false;
    current_ = passes_.front();
    passes_.pop_front();
    Apply(current_);
    applied_ = true;
    return true;
}

bool ApplyDisplayProperties::IsTexturedPass() const {
    return applied_ && current_.texture != 0;
}

void ApplyDisplayProperties::Apply(const PassEntry& pass) {
    const DmData::DisplayProperties& p = pass.properties;
    const int shininess = p.GetShininess();
    if (pass.texture != 0) {
        // Black keeps the highlight pass from adding the surface's own colour a second time.
        const DmData::COLORREF base =
            shininess != 0 ? DmData::MakeRgb(0, 0, 0) : DmData::MakeRgb(255, 255, 255);
        renderer_.SetColor(base, p.GetTransparency());
        // Restore pops this, so blending, depth and light changes below end with the pass.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_BLEND);
        switch (pass.mode) {
        case kAdditive:
            glBlendFunc(GL_ONE, GL_ONE);
            // Without depth writes, the multiplying pass over the same surface still passes the
            // depth test.
            glDepthMask(GL_FALSE);
            break;
        case kMultiplying: {
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            const GLfloat full[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, full);
            break;
        }
        default:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
        glBindTexture(GL_TEXTURE_2D, pass.texture);
    } else {
        renderer_.ApplyFillColor(p);
    }
    if (shininess != 0) {
        const DmData::COLORREF shine = SpecularColor(p);
        const GLfloat specular[4] = {(shine & 0xFF) / 255.0f, ((shine >> 8) & 0xFF) / 255.0f,
                                     ((shine >> 16) & 0xFF) / 255.0f, 1.0f};
        glMaterialf(GL_FRONT, GL_SHININESS, static_cast<GLfloat>(ShininessExponent(shininess)));
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        if (pass.texture != 0) {
            // The highlight lies at exactly the depth the texture pass wrote, which a strict
            // comparison would reject.
            glDepthFunc(GL_LEQUAL);
            glBlendFunc(GL_ONE, GL_ONE);
            glEnable(GL_BLEND);
        }
    }
}

void ApplyDisplayProperties::Restore(const PassEntry& pass) {
    if (pass.texture != 0) {
        glPopAttrib();
        glBindTexture(GL_TEXTURE_2D, 0);
        if (pass.mode == kAdditive)
            glDepthMask(GL_TRUE);
        if (pass.mode == kMultiplying) {
            const GLfloat a = static_cast<GLfloat>(renderer_.GetAmbientLight());
            const GLfloat ambient[4] = {a, a, a, 1.0f};
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        }
    }
    // An untextured pass saved no attributes, so its highlight has to be cleared by hand.
    if (pass.properties.GetShininess() != 0) {
        const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    }
}

} // namespace DmRenderer
