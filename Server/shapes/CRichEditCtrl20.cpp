#include "Server/shapes/CRichEditCtrl20.h"

namespace DmData {

// The engine is our own code and always present.
bool InitRichEdit20() {
    return true;
}

bool CRichEditCtrl20::Create() {
    return InitRichEdit20();
}

} // namespace DmData
