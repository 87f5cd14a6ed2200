/*
 * Sets where item files come from; both setters leave base_ ending in "/", so that a file name can
 * be appended directly.
 */
#include "Panel/library/LibrarySource.h"

namespace DioramixPanel {

void LibrarySource::SetOnline(const std::string& host, const std::string& path) {
    online_ = true;
    host_ = host;
    path_ = path;
    base_ = "http://" + host + "/" + path + "/";
}

void LibrarySource::SetFolder(const std::string& folder) {
    online_ = false;
    base_ = folder;
    if (base_.empty() || base_.back() != '/')
        base_ += '/';
}

} // namespace DioramixPanel
