#pragma once
#include "Platform/automation/Transport.h"
#include "Platform/sheet/Workbook.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sheet {

// The spreadsheet program's state: open workbooks, the active one and the
// cells selected on its active sheet (one or more areas).
struct SheetApp {
    std::vector<std::shared_ptr<Workbook>> books;
    std::shared_ptr<Workbook> active;
    std::vector<CellRect> selection{CellRect{}};
    bool quitRequested = false;

    // Opens a workbook (or activates it when open already); raises Error.
    std::shared_ptr<Workbook> Open(const std::string& path);
    void Close(const std::shared_ptr<Workbook>& book);
};

// Serves the spreadsheet object model to automation clients: Application,
// Workbooks, Workbook, Worksheets, Worksheet, Window, Range and Areas, with
// the members a reader of selected cells calls (displayed text and typed
// value per cell, areas, used range).
class SheetServer : public Automation::ObjectServer {
public:
    explicit SheetServer(std::shared_ptr<SheetApp> app);

    Automation::Reply Invoke(const Automation::Request& request) override;
    void AddRef(Automation::ObjectId id) override;
    void Release(Automation::ObjectId id) override;

    Automation::ObjectId RootId() const { return root_; }
    size_t LiveObjects() const { return objects_.size(); }
    const std::shared_ptr<SheetApp>& App() const { return app_; }

    static constexpr const char* ProgId = "Excel.Application";

    // One member call: returns false for an unknown member.
    using Handler = std::function<bool(const Automation::Request&, Automation::Variant&)>;
    Automation::Variant Publish(Handler handler);

private:
    struct Entry {
        Handler handler;
        int refs;
    };
    std::shared_ptr<SheetApp> app_;
    std::map<Automation::ObjectId, Entry> objects_;
    Automation::ObjectId next_ = 1;
    Automation::ObjectId root_ = 0;
};

} // namespace Sheet
