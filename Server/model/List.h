#pragma once
#include "Server/model/Group.h"

#include <string>
#include <vector>

namespace DmData {

// A group laid out as a bullet list. The layout and its settings come with
// the list itself; this is what the scene asks of a list.
class List : public Group {
public:
    using Group::Group;

    bool IsList() const override { return true; }
    // The item of a list entry that carries its text; null when none.
    virtual DisplayItem* GetTextItem(DisplayItem* entry) = 0;
    // Replaces the entries' texts by the paragraphs, in the font size.
    virtual void SetItemTexts(const std::vector<std::string>& texts, double fontSize) = 0;
};

} // namespace DmData
