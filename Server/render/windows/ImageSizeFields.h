#pragma once
#include <string>

namespace DmRenderer {

// The fields of the "Image Size" dialog and its rules, apart from any
// window: the size of a picture file, with the other side following when
// one side changes while the aspect ratio is kept.
class ImageSizeFields {
public:
    // What the dialog's controls hold.
    struct Controls {
        std::string width;
        std::string height;
        bool keepAspectRatio = true;
    };
    enum class Field { None, Width, Height };

    ImageSizeFields(int width, int height) : width(width), height(height) {}

    int resultWidth = 0;
    int resultHeight = 0;
    int width = 0;
    int height = 0;
    bool keepAspectRatio = true;

    // Reads the controls into the fields in order (width, height, check
    // box), stopping at a text that is not an integer: then the result is
    // false and bad names that control.
    bool Read(const Controls& controls, Field* bad = nullptr);
    Controls Write() const;

    // The user left the width (or height) edit. The other side is scaled by
    // the change when the aspect ratio is kept and the old side was not 0
    // (truncated toward zero). False when a text was refused.
    bool LeaveWidth(const Controls& controls, Field* bad = nullptr);
    bool LeaveHeight(const Controls& controls, Field* bad = nullptr);
    // OK: the fields as the controls hold them become the result. False
    // when a text was refused (the dialog stays open).
    bool Accept(const Controls& controls, Field* bad = nullptr);

    // An integer with optional sign and surrounding blanks, as the
    // dialog's data exchange accepts it.
    static bool ParseInteger(const std::string& text, int& value);
};

} // namespace DmRenderer
