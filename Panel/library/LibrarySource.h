#pragma once
#include <string>

namespace DioramixPanel {

// Where an item's files come from: an online location of the library host
// (base "http://HOST/PATH/") or a folder (base "FOLDER/").
class LibrarySource {
public:
    void SetOnline(const std::string& host, const std::string& path);
    void SetFolder(const std::string& folder);
    bool IsOnline() const { return online_; }
    std::string GetHost() const { return host_; }
    std::string GetPath() const { return path_; }
    std::string GetBase() const { return base_; }

private:
    bool online_ = false;
    std::string host_;
    std::string path_;
    std::string base_;
};

} // namespace DioramixPanel
