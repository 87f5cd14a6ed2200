/*
 * Routes progress calls to the installed service, or to a silent one while none is installed, so
 * callers need no null check.
 */
#include "Server/model/services/ProgressService.h"

#include <atomic>

namespace DmControl {

namespace {

class NoProgress : public ProgressService {
public:
    void Begin(const std::string&, int) override {}
    void Step() override {}
    void End() override {}
};

std::atomic<ProgressService*> installed{nullptr};

} // namespace

ProgressService& GetProgressService() {
    static NoProgress fallback;
    ProgressService* service = installed.load();
    return service ? *service : fallback;
}

void SetProgressService(ProgressService* service) {
    installed.store(service);
}

// The service is bound once, so End reaches the one that got Begin even if another is installed
// meanwhile.
ProgressScope::ProgressScope(const std::string& title, int steps) : service_(GetProgressService()) {
    service_.Begin(title, steps);
}

ProgressScope::~ProgressScope() {
    service_.End();
}

} // namespace DmControl
