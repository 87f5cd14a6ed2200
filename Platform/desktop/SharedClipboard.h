#pragma once
#include "Platform/desktop/Clipboard.h"

#include <filesystem>

namespace Desktop {

// The clipboard of a machine without a desktop: shared by the processes of
// one user through a private folder (mode 0700, owned by the user), one file
// per format. A writer holds the folder's lock and replaces each file whole
// (write, then rename), so a reader sees the data of one put or another,
// never a mixture.
class SharedClipboard : public Clipboard {
public:
    explicit SharedClipboard(std::filesystem::path folder);

    // $DIORAMIX_CLIPBOARD_DIR when set; else "dioramix-clipboard" in
    // $XDG_RUNTIME_DIR, else in the temporary folder with the user's id.
    static std::filesystem::path DefaultFolder();

    bool Put(std::string_view format, std::string_view data, bool emptyFirst) override;
    std::optional<std::string> Get(std::string_view format) const override;
    bool Has(std::string_view format) const override;
    void Clear() override;

    const std::filesystem::path& GetFolder() const { return folder_; }

private:
    // False when the folder cannot be made, is not a folder of ours, or
    // others may write into it.
    bool EnsureFolder() const;
    std::filesystem::path FileOf(std::string_view format) const;

    std::filesystem::path folder_;
};

} // namespace Desktop
