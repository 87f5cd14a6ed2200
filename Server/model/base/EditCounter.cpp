/*
 * Holds the process's single edit counter, built on first use.
 */
#include "Server/model/base/EditCounter.h"

namespace DmControl {

EditCounter& EditCounter::Instance() {
    static EditCounter counter;
    return counter;
}

} // namespace DmControl
