#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <vector>

// The program's selection, and hiding shapes for a moment while remembering
// which ones were hidden.
namespace PPHelper {

// One entry per shape of a range, in range order: true when HideShapes hid
// that shape. Valid only for the same range with the same shapes.
using VisibilityRecord = std::vector<bool>;

// The selected shapes of the active window when shapes (type 2) or text in
// a shape (type 3) are selected; else empty. Failures give empty.
PptShapeRange GetSelectedShapeRange();

// Unselects everything in the active window; failures are ignored.
void ClearSelection();

// Selects the shape, replacing the selection or adding to it; failures are
// ignored.
void SelectShape(const PptShape& shape, bool replace);

// Hides every visible shape of the range (placeholders stay when
// skipPlaceholders). Failures go to the caller, with the shapes handled so
// far left hidden.
VisibilityRecord HideShapes(const PptShapeRange& range, bool skipPlaceholders);

// Shows the shapes the record marks; with select they become the selection.
// Failures go to the caller.
void ShowShapes(const PptShapeRange& range, const VisibilityRecord& record, bool select);

// HideShapes over all shapes of a master (or of a slide passed as a master),
// placeholders skipped; ShowShapes over the same shapes without selecting.
VisibilityRecord HideMasterShapes(const PptMaster& master);
void ShowMasterShapes(const PptMaster& master, const VisibilityRecord& record);

} // namespace PPHelper
