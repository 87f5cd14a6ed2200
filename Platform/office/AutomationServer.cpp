/*
 * Answers automation calls on a presentation program by keeping its objects in a table under
 * numeric handles. Invoke looks up the handle named by a request, lets the object handle the
 * member call and turns its result or exception into a Reply. Objects returned by a call enter the
 * table through Call::Object and Publish with one reference, and leave it when Release drops the
 * last. The application object is published first, as the root, and Release does not remove it.
 */
#include "Platform/office/AutomationServer.h"

#include "Platform/automation/InProcessTransport.h"
#include "Platform/office/ServerObjects.h"

namespace Office {

using namespace Automation;

const Variant& Call::Arg(size_t i) const {
    static const Variant empty;
    // Handlers may read an argument that was left out: they get a reference to this shared empty
    // value, which outlives the call.
    return i < args.size() ? args[i] : empty;
}

const Variant& Call::Value() const {
    if (args.empty())
        throw DispatchException("A property value is missing.", Status::BadParamCount);
    // The value being assigned comes last, after any other arguments of the put.
    return args.back();
}

Variant Call::Object(std::shared_ptr<ServerObject> object) const {
    // A null object becomes an empty value and takes no handle, so callers can pass on "nothing
    // there" untested.
    return object ? Variant::Object(server.Publish(std::move(object))) : Variant();
}

namespace {

class FunctionObject : public ServerObject {
public:
    FunctionObject(const char* type, CallHandler handler) : type_(type), handler_(std::move(handler)) {}
    const char* TypeName() const override { return type_; }
    bool Invoke(const Call& call, Variant& result) override { return handler_(call, result); }

private:
    const char* type_;
    CallHandler handler_;
};

} // namespace

std::shared_ptr<ServerObject> MakeObject(const char* type, CallHandler handler) {
    return std::make_shared<FunctionObject>(type, std::move(handler));
}

Variant Bool(bool v) {
    return Variant::Long(v ? -1 : 0);
}

void Fail(const std::string& description) {
    throw Error(description);
}

size_t ItemIndex(const Variant& index, int count) {
    const int i = index.ToLong();
    // Clients count from 1, vectors from 0: with a count of 3, index 1 gives 0 and 3 gives 2,
    // while 0 and 4 throw.
    if (i < 1 || i > count)
        OutOfRange(i, count);
    return static_cast<size_t>(i - 1);
}

void OutOfRange(int index, int count) {
    throw DispatchException("The index " + std::to_string(index) + " is out of range (1 to " +
                                std::to_string(count) + ").",
                            Status::InvalidArgument);
}

AutomationServer::AutomationServer(std::shared_ptr<Application> app) : app_(std::move(app)) {
    root_ = Publish(MakeApplicationObject(app_));
}

AutomationServer::~AutomationServer() = default;

ObjectId AutomationServer::Publish(std::shared_ptr<ServerObject> object) {
    // Handles are not reused, and publishing the same object twice gives two handles with separate
    // counts.
    const ObjectId id = next_++;
    objects_[id] = Entry{std::move(object), 1};
    return id;
}

std::shared_ptr<ServerObject> AutomationServer::Find(ObjectId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.object;
}

void AutomationServer::AddRef(ObjectId id) {
    auto it = objects_.find(id);
    if (it != objects_.end())
        ++it->second.refs;
}

void AutomationServer::Release(ObjectId id) {
    auto it = objects_.find(id);
    // The count drops for the root too, but its entry stays, so RootId remains valid however often
    // clients release it.
    if (it != objects_.end() && --it->second.refs <= 0 && id != root_)
        objects_.erase(it);
}

Reply AutomationServer::Invoke(const Request& request) {
    // This copy of the pointer keeps the object alive through the call even if its handle is
    // released meanwhile; `type` is needed by the catch blocks.
    auto object = Find(request.object);
    if (!object)
        return Reply::Error(Status::Disconnected, "The object invoked has disconnected from its clients.");
    const char* type = object->TypeName();
    try {
        Variant result;
        Call call{*this, request.member, request.kind, request.args};
        // False means the object does not know the member in this call kind; failures inside a
        // known member arrive as exceptions.
        if (!object->Invoke(call, result))
            return Reply::Error(Status::MemberNotFound,
                                std::string(type) + " has no member " + request.member + " (" +
                                    CallKindName(request.kind) + ").",
                                type);
        return Reply::Value(std::move(result));
    } catch (const DispatchException& e) {
        return Reply::Error(e.GetCode(), e.GetDescription(), type);
    } catch (const Error& e) {
        return Reply::Error(Status::Exception, e.what(), type);
    } catch (const std::exception& e) {
        return Reply::Error(Status::Fail, std::string(type) + " (" + request.member + "): " + e.what(), type);
    }
}

AutomationServer::Running AutomationServer::Start(std::shared_ptr<Application> app) {
    Running r;
    r.server = std::make_shared<AutomationServer>(std::move(app));
    auto transport = std::make_shared<InProcessTransport>(r.server);
    r.application = Dispatch(transport, r.server->RootId(), true);
    r.registration = RunningObjectTable::Register("Powerpoint.Application", r.application);
    return r;
}

} // namespace Office
