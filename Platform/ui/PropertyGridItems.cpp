/*
 * Turns a property item's bound field into the text a grid shows, and typed text back into a
 * number, reading the field through its pointer and leaving the caller's value untouched when a
 * text is refused.
 */
#include "Platform/ui/PropertyGridItems.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Ui {

void SplitCaption(const std::string& text, std::string& caption, std::string& description) {
    const std::size_t at = text.find('\n');
    // Without a line break at is npos, and substr(0, npos) takes the whole text.
    caption = text.substr(0, at);
    description = at == std::string::npos ? std::string() : text.substr(at + 1);
}

std::string FormatPropertyValue(const PropertyItem& item) {
    switch (item.kind) {
    case PropertyKind::Choice:
        if (item.intField)
            for (const PropertyChoice& choice : item.choices)
                if (choice.value == *item.intField)
                    return choice.text;
        return {};
    case PropertyKind::Bool:
        return item.intField && *item.intField ? "True" : "False";
    case PropertyKind::Flags: {
        std::string text;
        // A flag shows only when all its bits are set: a field of 5 shows flags 1 and 4, but not
        // 3. A zero flag would match every field, so it is skipped.
        if (item.intField)
            for (const PropertyChoice& flag : item.choices)
                if (flag.value != 0 && (*item.intField & flag.value) == flag.value)
                    text += (text.empty() ? "" : "; ") + flag.text;
        return text;
    }
    case PropertyKind::Number:
        break;
    }
    if (!item.doubleField)
        return {};
    char text[128];
    std::snprintf(text, sizeof text, item.format.empty() ? "%g" : item.format.c_str(), *item.doubleField);
    return text;
}

bool ParsePropertyNumber(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number.
    if (end == begin || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace Ui
