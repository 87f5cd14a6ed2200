#pragma once
#include <string>
#include <vector>

namespace Ui {

enum class PropertyKind {
    Choice, // one of several texts, each with a value
    Bool,   // true or false, as 1 or 0
    Flags,  // any set of texts, each with a bit
    Number, // a double shown through a printf format
};

struct PropertyChoice {
    std::string text;
    int value = 0;
    // The picture shown beside the text (an image id of the program's, see
    // PropertyGrid::SetImageSource); 0 for none.
    int image = 0;
};

// One item of a property grid, bound to the field it shows. Choice, Bool
// and Flags items are bound to an int, Number items to a double.
struct PropertyItem {
    int id = 0;
    std::string caption;
    std::string description;
    PropertyKind kind = PropertyKind::Number;
    int* intField = nullptr;
    double* doubleField = nullptr;
    // Choice: texts and values; Flags: texts and bits.
    std::vector<PropertyChoice> choices;
    // Number: the printf format of the shown value, for one double; empty
    // for the grid's own.
    std::string format;
};

struct PropertyCategory {
    int id = 0;
    std::string caption;
    std::string description;
    std::vector<PropertyItem> items;
};

using PropertyGridContents = std::vector<PropertyCategory>;

// Splits "caption\ndescription" at the first line break; the description
// is empty without one.
void SplitCaption(const std::string& text, std::string& caption, std::string& description);

// The text shown for the item's bound value: a Choice's text (empty for a
// value it does not offer), "True" or "False", the texts of the set flags
// joined by "; ", or the formatted number.
std::string FormatPropertyValue(const PropertyItem& item);

// The number at the start of a typed text ("12.5 pt" gives 12.5); false
// for a text without one and for infinities and NaN.
bool ParsePropertyNumber(const std::string& text, double& value);

} // namespace Ui
