#pragma once

namespace DmData {

// The description of the image being edited, as its picture's tags store it.
class Dioramix {
public:
    Dioramix() = default;
    virtual ~Dioramix();
    Dioramix(const Dioramix&) = delete;
    Dioramix& operator=(const Dioramix&) = delete;
};

} // namespace DmData
