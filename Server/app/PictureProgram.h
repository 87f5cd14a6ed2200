#pragma once

namespace DmControl {

// The program's commands that need neither the editor nor a display:
// "--render", "--version", "--help" and "-h", and "--picture-process FD",
// one of a batch job's picture processes; any other "--" option gets the
// usage and exit code 2.
bool IsPictureProgramCommand(int argc, char** argv);
int RunPictureProgram(int argc, char** argv);

} // namespace DmControl
