/*
 * Holds one process-wide list of scheme colours behind a mutex; readers get copies and writers
 * replace the whole list, so no caller keeps a reference into it.
 */
#include "Server/model/base/SchemeColorTable.h"

#include <mutex>

namespace DmData {

namespace {

struct Table {
    std::mutex mutex;
    std::vector<COLORREF> colors;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

bool SchemeColorTable::GetSchemeColorRgb(int index, COLORREF& rgb) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // Indexes count from 1: index 1 reads the first colour, while 0, negatives and numbers past
    // the end fail and leave rgb untouched.
    if (index <= 0 || static_cast<size_t>(index) > t.colors.size())
        return false;
    rgb = t.colors[static_cast<size_t>(index) - 1];
    return true;
}

void SchemeColorTable::SetSchemeColors(std::vector<COLORREF> colors) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    t.colors = std::move(colors);
}

std::vector<COLORREF> SchemeColorTable::GetSchemeColors() {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    return t.colors;
}

void SchemeColorTable::Clear() {
    SetSchemeColors({});
}

} // namespace DmData
