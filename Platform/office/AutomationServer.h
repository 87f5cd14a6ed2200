#pragma once
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/automation/Transport.h"
#include "Platform/office/model/Application.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Office {

class ServerObject;

// Serves the presentation object model to automation clients: a table of
// published objects by handle, each answering member calls by name.
class AutomationServer : public Automation::ObjectServer,
                         public std::enable_shared_from_this<AutomationServer> {
public:
    explicit AutomationServer(std::shared_ptr<Application> app);
    ~AutomationServer() override;

    Automation::Reply Invoke(const Automation::Request& request) override;
    void AddRef(Automation::ObjectId id) override;
    void Release(Automation::ObjectId id) override;

    const std::shared_ptr<Application>& GetApplication() const { return app_; }
    // Publishes an object with one reference for the receiver.
    Automation::ObjectId Publish(std::shared_ptr<ServerObject> object);
    std::shared_ptr<ServerObject> Find(Automation::ObjectId id) const;
    Automation::ObjectId RootId() const { return root_; }
    size_t LiveObjects() const { return objects_.size(); }

    // Starts an in-process server for `app`, registered as the running
    // "Powerpoint.Application" until the returned registration ends.
    struct Running {
        std::shared_ptr<AutomationServer> server;
        Automation::Dispatch application;
        Automation::RunningObjectTable::Registration registration;
    };
    static Running Start(std::shared_ptr<Application> app);

private:
    struct Entry {
        std::shared_ptr<ServerObject> object;
        int refs;
    };
    std::shared_ptr<Application> app_;
    std::map<Automation::ObjectId, Entry> objects_;
    Automation::ObjectId next_ = 1;
    Automation::ObjectId root_ = 0;
};

} // namespace Office
