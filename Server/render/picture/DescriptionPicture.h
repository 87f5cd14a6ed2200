#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/model/SceneDocumentXml.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace DmRenderer {

// A picture made from an image description without the editor: the
// description is loaded into the process's document scene, drawn off screen
// and written as a BMP (still) or GIF (animated) picture.
struct DescriptionPictureJob {
    std::string description; // the XML text
    std::string outputFile;
    int width = 800; // pixels
    int height = 600;
    int antialiasLevel = 2; // quality level 0 to 3
    bool best = true;
    bool transparent = false; // see-through even when the scene's background is not
    // The colour behind the items when the scene has none of its own (the
    // slide's, for a picture placed on it); 0xBBGGRR.
    std::uint32_t background = 0xFFFFFF;
    bool improving = false; // renews a draft: only the progress title says so
    // The picture's frame (points) on a slide of slideWidth x slideHeight
    // points, as a presentation gives it; without one (has false) the
    // description's own frame on a standard slide.
    DmData::TargetFrame target;
    double slideWidth = 720.0;
    double slideHeight = 540.0;
    bool frameMarker = false; // the frame is a frame marker's
    // The context's scene already holds the applied description (which is
    // not read again); target must then be given.
    bool sceneLoaded = false;
    // With crop the picture written is the part cropRect (pixels of the
    // width x height picture) of the whole.
    bool crop = false;
    Desktop::Rect cropRect;
};

// Uses the context's renderer and scene (they are reset first). On failure
// error says why and nothing is written. pictureType, when given, receives
// the format written: 59397 ("BMP") or 59398 ("GIF"); complete, when given,
// whether every pass (or frame) was made. The scene keeps the description
// applied afterwards.
bool RenderDescriptionPicture(const DescriptionPictureJob& job, std::string& error,
                              int* pictureType = nullptr, bool* complete = nullptr);

// About how much of the heap making the job's picture takes: the driver's
// targets and accumulation buffer, the picture read back and encoded, and
// what the driver and the scene take whatever the size. Kept under what is
// taken (a still picture of twenty shapes), so that memory brought in
// ahead of the picture is all used.
std::size_t PictureHeapBytes(const DescriptionPictureJob& job);

// A note for the user when the picture's name does not end in the extension
// of the format written into it (".bmp" or ".gif", in any case); empty when
// it does. The name is never changed.
std::string PictureFormatNote(const std::string& fileName, int pictureType);

} // namespace DmRenderer
