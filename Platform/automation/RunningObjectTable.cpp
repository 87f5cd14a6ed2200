/*
 * Keeps the automation objects registered in this process in one mutex-guarded table and finds
 * them by identifier. Register adds an entry and hands back a Registration holding its token, and
 * revoking or destroying that removes the entry again. GetActiveObject searches the table first
 * and turns to the sockets only when nothing matches.
 */
#include "Platform/automation/RunningObjectTable.h"

#include "Platform/automation/HostSocket.h"
#include "Platform/automation/SocketTransport.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

namespace Automation {

namespace {

struct Entry {
    unsigned long long token;
    std::string progId;
    Dispatch object;
};

struct Table {
    std::mutex mutex;
    std::vector<Entry> entries;
    unsigned long long next = 1;
};

Table& GetTable() {
    static Table table;
    return table;
}

// The four-iterator std::equal makes ids of different lengths unequal. The cast matters because
// std::tolower is undefined for negative char values.
bool SameId(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

RunningObjectTable::Registration::Registration(Registration&& other) noexcept
    : token_(std::exchange(other.token_, 0)) {}

RunningObjectTable::Registration& RunningObjectTable::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // The entry held so far goes first; overwriting its token would leave it in the table with
        // no owner.
        Revoke();
        token_ = std::exchange(other.token_, 0);
    }
    return *this;
}

RunningObjectTable::Registration::~Registration() {
    Revoke();
}

void RunningObjectTable::Registration::Revoke() {
    if (token_ == 0)
        return;
    // Declared before the block, so it outlives the lock guard. The mutex is not recursive, and a
    // release that came back to this table would block on it.
    Dispatch released; // released outside the lock
    {
        Table& t = GetTable();
        std::lock_guard lock(t.mutex);
        auto it = std::find_if(t.entries.begin(), t.entries.end(),
                               [this](const Entry& e) { return e.token == token_; });
        if (it != t.entries.end()) {
            released = std::move(it->object);
            t.entries.erase(it);
        }
    }
    token_ = 0;
}

RunningObjectTable::Registration RunningObjectTable::Register(std::string_view progId,
                                                              const Dispatch& object) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    // Tokens start at 1, since 0 marks an empty Registration, and are not reused. Two
    // registrations of one progId get 1 and 2, and revoking 2 uncovers 1 again.
    const unsigned long long token = t.next++;
    t.entries.push_back(Entry{token, std::string(progId), object});
    return Registration(token);
}

Dispatch RunningObjectTable::GetActiveObject(std::string_view progId) {
    {
        Table& t = GetTable();
        std::lock_guard lock(t.mutex);
        // Searching from the back makes the latest registration win. The lock ends with this
        // block, so the socket exchange below holds up no other user of the table.
        for (auto it = t.entries.rbegin(); it != t.entries.rend(); ++it)
            if (SameId(it->progId, progId))
                return it->object;
    }
    try {
        if (Dispatch d = SocketTransport::Attach(progId, HostSocket::Path()))
            return d;
        return SocketTransport::Attach(progId, HostSocket::ProgramPath(progId));
    } catch (const std::exception&) {
        return {}; // no usable runtime folder: nothing can be running
    }
}

} // namespace Automation
