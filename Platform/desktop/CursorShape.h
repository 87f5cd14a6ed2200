#pragma once

namespace Desktop {

// A mouse cursor image of the program's resources, named by its resource
// number; the view turns it into the cursor it shows.
class CursorShape {
public:
    explicit CursorShape(int resourceId) : resourceId_(resourceId) {}
    int GetResourceId() const { return resourceId_; }

private:
    int resourceId_;
};

// The process's one cursor shape for a resource number; the pointer stays
// valid for the life of the process.
const CursorShape* LoadCursorShape(int resourceId);

} // namespace Desktop
