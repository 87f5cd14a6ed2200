#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace Office {

// The control commands of the presentation host, sent from a terminal or a
// test as automation calls to the running host:
//   open FILE            open a presentation in a new window
//   slides               list the slides of the active presentation
//   shapes [SLIDE]       list the shapes of a slide (default: the one shown)
//   goto SLIDE           show a slide
//   select NAME...       select shapes of the slide shown, by name
//   view slide|normal|master  set the view type
//   click TAG            click the first control with the tag
//   dblclick NAME...     select shapes by name and double-click them
//   move LEFT TOP [W H]  place the host's frame (screen pixels)
//   addins               list the add-ins and whether they are connected
//   save | saveas FILE   save the active presentation
//   close                close the active presentation without saving
//   quit                 end the host
// Returns the process exit status: 0 done, 1 refused (by the host, or a wrong
// command line, checked before the host is asked; the reason on err), 2 no
// host running.
int RunControl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of the pphost command.
const char* ControlUsage();

} // namespace Office
