#pragma once
#include <string>
#include <string_view>

namespace DmData {

// Defaults an installation may choose in "dioramix.pdtl" in the program
// folder: lines of comma-separated fields, the first the key.
//   autosize[,0]                  new images are sized automatically (",0": not)
//   background[,transparent,N]    the editor window's background transparency
struct DeploymentDefaults {
    bool autoSize = false;
    int transparencyLevel = 0;
};

// Applies one line (without its line end). Fields are not trimmed; unknown
// keys and empty lines change nothing.
void ApplyDeploymentDefaultsLine(std::string_view line, DeploymentDefaults& defaults);

// Reads a defaults file; a missing or unreadable file leaves the values read
// so far (the plain defaults when nothing was read).
DeploymentDefaults ReadDeploymentDefaults(const std::string& path);

// The program folder's "dioramix.pdtl", read at the first call only; later
// changes of the file take effect at the next start.
const DeploymentDefaults& LoadDeploymentDefaults();

} // namespace DmData
