#pragma once

namespace DmControl {

class CDmCommandLineInfo;

// The interactive editor: the document, the frame over the presentation
// and the event loop. The frame registers under the editor's window class
// so that a later start hands over to it; it stays resident, hidden
// between edits, until it is sent WM_CLOSE, the presentation host goes away
// or the display does. Returns the process's exit code.
int RunInteractiveEditor(const CDmCommandLineInfo& info);

// Counts the edit and shows the splash screen at the first one of the
// process (unless the user turned it off).
void ShowSplash();
int GetSessionNumber();

} // namespace DmControl
