#pragma once
#include <mutex>

struct FT_LibraryRec_;

namespace RichText {

// One FreeType library instance. Opening and closing faces changes the
// library's state and is done under its mutex; faces are shared through
// std::shared_ptr and keep the library alive.
class FreeTypeLibrary {
public:
    FreeTypeLibrary(); // throws FontError
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_LibraryRec_* Get() const { return library_; }
    std::mutex& Mutex() { return mutex_; }

private:
    FT_LibraryRec_* library_ = nullptr;
    std::mutex mutex_;
};

} // namespace RichText
