#pragma once
// What the presentation host and an add-in library say to each other.
//
// The host loads every add-in registered for the user with LoadBehavior 3
// (registry key Software\Microsoft\Office\PowerPoint\Addins\<prog id>, value
// "Path" naming the library) with dlopen, calls its factory, connects it,
// raises the application events on it, and disconnects and unloads it at
// quit. Everything else goes through the object model: the application
// object handed over at connection is a driver on the host's own object
// server (in-process transport), so the add-in makes the same calls as any
// other program.
//
// Notes for an add-in:
// - Use the application object handed over, never the running object
//   table: an attach over the host socket from inside the host would wait
//   for the host's own thread. The window calls (Windows::FindWindow,
//   PostMessage, IsWindowVisible, GetWindowRect) made in the host's process
//   are answered by the host's broker directly.
// - Button faces: set a control's "FaceFile" to the path of a picture file
//   (BMP, PNG...); the host reads it and keeps the picture with the control.
//   PasteFace keeps nothing: faces never go through the user's clipboard.
// - The host's bars: the menus "File", "View", "Insert" (with its New Slide
//   entry, control id 680) and "Tools" are command bars found by name, each
//   shown in the frame's menu bar; a toolbar an add-in adds shows when it is
//   visible and has controls. CommandBarControl.Execute clicks a control.
// - Events reach the add-in after the object-model call that raised them
//   returns, in order; WindowBeforeDoubleClick and PresentationClose come at
//   once (the closing presentation still counts). Application.Version may be
//   set with pphost --host-version (a version before 12 for the menus);
//   Application.Name is "Presentation Host".
// - The frame filter sees the host's frame window (class PP12FrameClass) of
//   the presentation last activated; a veto holds back a minimise,
//   maximise, restore or close by the user, or a drag (StartSizing: the frame
//   goes back). A quit (pphost --control quit, SIGTERM) asks no filter.
#include "Platform/automation/Dispatch.h"

#include <string>

namespace Office {

// How the add-in came to be connected (the host's values).
enum class ConnectMode : int { AfterStartup = 0, Startup = 1, External = 2, CommandLine = 3 };
// Why it is disconnected.
enum class DisconnectMode : int { HostShutdown = 0, UserClosed = 1 };

// A message to the host's frame window that an add-in may see first.
enum class FrameMessage : int { Move, Size, SetFocus, Minimize, Maximize, Restore, Close, StartSizing };

class AddIn {
public:
    virtual ~AddIn() = default;

    // `application` is the host's Application object; `addInInstance` the
    // COMAddIn object that stands for this add-in.
    virtual void OnConnection(const Automation::Dispatch& application, ConnectMode mode,
                              const Automation::Dispatch& addInInstance) = 0;
    virtual void OnDisconnection(DisconnectMode mode) = 0;
    virtual void OnStartupComplete() {}
    virtual void OnBeginShutdown() {}

    // Application events, raised by user actions in the host's windows and
    // by control commands.
    virtual void WindowActivate(const Automation::Dispatch& /*presentation*/,
                                const Automation::Dispatch& /*documentWindow*/) {}
    virtual void WindowSelectionChange(const Automation::Dispatch& /*selection*/) {}
    virtual void PresentationOpen(const Automation::Dispatch& /*presentation*/) {}
    virtual void PresentationClose(const Automation::Dispatch& /*presentation*/) {}
    // Setting `cancel` keeps the host from its own double-click action.
    virtual void WindowBeforeDoubleClick(const Automation::Dispatch& /*selection*/, bool& /*cancel*/) {}

    // A command bar button was clicked: raised once for every add-in for each
    // control that carries the clicked control's Tag (menu entries included),
    // as the buttons' Click event. Setting `cancelDefault` skips the
    // control's built-in action.
    virtual void ButtonClick(const Automation::Dispatch& /*control*/, bool& /*cancelDefault*/) {}

    // The frame window filter: called before the host acts on a message to
    // its frame. Returning false vetoes it (only messages the host can hold
    // back: Minimize, Maximize, Restore, Close, StartSizing).
    virtual bool FilterFrameMessage(FrameMessage /*message*/) { return true; }
};

} // namespace Office

// The one symbol an add-in library exports. The host owns the result and
// deletes it before dlclose.
extern "C" {
using DmCreateAddInFunction = Office::AddIn* (*)();
Office::AddIn* DmCreateAddIn();
}
#define DM_CREATE_ADDIN_SYMBOL "DmCreateAddIn"
