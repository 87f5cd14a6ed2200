/*
 * Takes a snapshot of GL state in the constructor and writes it back in the destructor, so code
 * between the two may change what was saved freely. The capabilities and user clip planes are
 * packed into one bit mask, which the destructor and PlainDrawing both read with the same bit
 * order. PlainDrawing is optional and has no undo of its own: the destructor reverts it. The
 * constructor also leaves texture unit 0 active, so work done under the guard starts on that unit.
 */
#include "Platform/gl/StateGuard.h"

#include <algorithm>
#include <iterator>

namespace Gl {

namespace {

// Capabilities saved and restored; the first ones after the scissor test are
// switched off for plain drawing. User clip planes follow in the mask.
constexpr GLenum kCaps[] = {GL_SCISSOR_TEST,   GL_BLEND,     GL_DEPTH_TEST,     GL_STENCIL_TEST,
                            GL_ALPHA_TEST,     GL_CULL_FACE, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE,
                            GL_POLYGON_SMOOTH, GL_DITHER};
// Bits 0 to 9 of the mask stand for kCaps in order and bit 10 onwards for the clip planes, so a
// new entry in kCaps moves the planes up by one.
constexpr int kCapCount = static_cast<int>(std::size(kCaps));

} // namespace

// The caller's active unit has to be read before the switch to unit 0; read after it, the answer
// would be unit 0 whatever the caller had chosen. The 2D binding read next is then that of unit 0.
StateGuard::StateGuard(const Functions& fn) : fn_(fn) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer_);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    fn_.ActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture2D_);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode_);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb_);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb_);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha_);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha_);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb_);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha_);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask_);
    glGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &clampFragment_);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment_);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &packRowLength_);
    glGetIntegerv(GL_PACK_SKIP_ROWS, &packSkipRows_);
    glGetIntegerv(GL_PACK_SKIP_PIXELS, &packSkipPixels_);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer_);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
    glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes_);
    // With at most 8 planes the mask uses bits 10 to 17, well inside an unsigned.
    clipPlanes_ = std::min(clipPlanes_, kMaxClipPlanes);
    for (int i = 0; i < kCapCount; ++i)
        if (glIsEnabled(kCaps[i]))
            enabledMask_ |= 1u << i;
    for (int i = 0; i < clipPlanes_; ++i)
        if (glIsEnabled(GL_CLIP_PLANE0 + i))
            enabledMask_ |= 1u << (kCapCount + i);
}

// Starts at 1 to leave out the scissor test, which is entry 0. Only what was on when the guard was
// made is switched off; a capability enabled after that stays on.
void StateGuard::PlainDrawing() const {
    for (int i = 1; i < kCapCount; ++i)
        if (enabledMask_ & (1u << i))
            glDisable(kCaps[i]);
    for (int i = 0; i < clipPlanes_; ++i)
        if (enabledMask_ & (1u << (kCapCount + i)))
            glDisable(GL_CLIP_PLANE0 + i);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Writes the off state as well as the on state, so a capability that was switched on under the
// guard goes off again.
StateGuard::~StateGuard() {
    for (int i = 0; i < kCapCount; ++i) {
        if (enabledMask_ & (1u << i))
            glEnable(kCaps[i]);
        else
            glDisable(kCaps[i]);
    }
    for (int i = 0; i < clipPlanes_; ++i) {
        if (enabledMask_ & (1u << (kCapCount + i)))
            glEnable(GL_CLIP_PLANE0 + i);
        else
            glDisable(GL_CLIP_PLANE0 + i);
    }
    glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode_[0]));
    glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode_[1]));
    fn_.BlendFuncSeparate(static_cast<GLenum>(blendSrcRgb_), static_cast<GLenum>(blendDstRgb_),
                          static_cast<GLenum>(blendSrcAlpha_), static_cast<GLenum>(blendDstAlpha_));
    fn_.BlendEquationSeparate(static_cast<GLenum>(blendEqRgb_), static_cast<GLenum>(blendEqAlpha_));
    glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    fn_.ClampColor(GL_CLAMP_FRAGMENT_COLOR, static_cast<GLenum>(clampFragment_));
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment_);
    glPixelStorei(GL_PACK_ROW_LENGTH, packRowLength_);
    glPixelStorei(GL_PACK_SKIP_ROWS, packSkipRows_);
    glPixelStorei(GL_PACK_SKIP_PIXELS, packSkipPixels_);
    fn_.BindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer_));
    fn_.BindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
    // Unit 0's texture goes back while unit 0 is active; selecting the caller's unit first would
    // bind it to the wrong unit.
    fn_.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture2D_));
    fn_.ActiveTexture(static_cast<GLenum>(activeTexture_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    fn_.UseProgram(static_cast<GLuint>(program_));
    fn_.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer_));
    // Drawing and reading may have had different framebuffers, so each is bound apart. The draw
    // and read buffer choices belong to the framebuffer objects and are not restored here.
    fn_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
    fn_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
}

} // namespace Gl
