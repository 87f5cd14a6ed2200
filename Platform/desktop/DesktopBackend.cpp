/*
 * Keeps one atomic pointer to the installed back end, which is not owned here and starts as null.
 */
#include "Platform/desktop/DesktopBackend.h"

#include <atomic>

namespace Desktop {

namespace {

std::atomic<DesktopBackend*> installed{nullptr};

} // namespace

void InstallDesktopBackend(DesktopBackend* backend) {
    installed.store(backend);
}

DesktopBackend* GetDesktopBackend() {
    return installed.load();
}

} // namespace Desktop
