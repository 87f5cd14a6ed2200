#include "Server/model/Dioramix.h"

namespace DmData {

Dioramix::~Dioramix() = default;

} // namespace DmData
