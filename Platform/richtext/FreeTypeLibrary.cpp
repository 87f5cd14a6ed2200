/*
 * Starts FreeType on construction and shuts it down on destruction; a failed start throws, so the
 * destructor never runs without a library.
 */
#include "Platform/richtext/FreeTypeLibrary.h"

#include "Platform/richtext/FontError.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace RichText {

FreeTypeLibrary::FreeTypeLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw FontError("The font engine could not be initialised.");
    library_ = library;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    FT_Done_FreeType(library_);
}

} // namespace RichText
