/*
 * Turns the DM_FILE_VERSION_TEXT macro into a string for callers.
 */
#include "Server/model/FileVersion.h"

#include "DmVersion.h"

namespace DmData {

std::string GetFileVersionText() {
    return DM_FILE_VERSION_TEXT;
}

} // namespace DmData
