#pragma once
#include <string>
#include <utility>
#include <vector>

// The picture-file dialogs: filter lists, the open dialog's insert and link
// choices, and the save dialog's picture types and extensions.
namespace DmView {

// Description and pattern ("*.png"), in the order shown; indexes from 1.
using FilterList = std::vector<std::pair<std::string, std::string>>;

FilterList OpenPictureFilters();
FilterList SavePictureFilters(bool gifOnly);

struct FileDialogRequest {
    bool open = true;
    std::string path; // starts the dialog on this folder and name
    FilterList filters;
    int firstFilter = 1;
    // Entries of the open button's drop-down ("In&sert", ...); none: no drop-down.
    std::vector<std::string> openChoices;
};

struct FileDialogResult {
    // -1 cancelled; else the position of the open button's entry chosen (0
    // when the button itself was pressed).
    int result = -1;
    std::string path;
    int filterIndex = 0;
};

// Runs the file dialog (modal, no owner).
FileDialogResult RunFileDialog(const FileDialogRequest& request);

// The open dialog with the picture filters ("All Pictures" first). With
// link options the open button offers Insert, absolute link and, with a
// folder, relative link; the path becomes relative for a relative link, or
// stays absolute when it has no relative form. isLink: a link was chosen.
// False when cancelled.
bool ShowOpenPictureDialog(std::string& path, bool& isLink, bool offerLinks, const std::string& folder);
// The save dialog (PNG first, or GIF only); the MIME type of the chosen
// type and the name with that type's extension. False when cancelled.
bool ShowSavePictureDialog(bool gifOnly, std::string& path, std::string& mimeType);

// The MIME type of a save filter index; empty for an unknown one.
std::string SavePictureMimeType(bool gifOnly, int filterIndex);
// The path with the type's extension appended unless it already has one of
// that type (any case).
std::string WithPictureExtension(const std::string& path, const std::string& mimeType);
// The Insert Picture command: the open dialog at the presentation's folder;
// a chosen file starts drawing the picture's frame.
void RunInsertPictureCommand();

// A relative link's path: relative to the folder, or absolute with result 1
// when it has no relative form. result is the open button's entry.
void ResolveLinkChoice(int& result, std::string& path, const std::string& folder);

} // namespace DmView
