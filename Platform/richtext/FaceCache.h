#pragma once
#include "Platform/richtext/FontFace.h"

#include <memory>
#include <string>

namespace RichText {

// The process-wide set of open faces, one per font file and face index. A
// face is opened on first request and kept until the process ends. Safe to
// call from any thread.
class FaceCache {
public:
    // Throws FontError when the file cannot be opened as a font.
    static std::shared_ptr<const FontFace> Get(const std::string& file, int index = 0);
};

} // namespace RichText
