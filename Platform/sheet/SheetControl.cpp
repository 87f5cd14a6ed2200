/*
 * Carries out one command line against the running spreadsheet instance and turns the outcome into
 * an exit code. RunControl finds the instance through the running object table, then walks from
 * the application object to the workbook, sheet or range that the command concerns and prints what
 * it reads to out. Failures travel as exceptions to the handlers at its end, which write the
 * reason to err and pick the code.
 */
#include "Platform/sheet/SheetControl.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/sheet/SheetServer.h"

#include <filesystem>
#include <stdexcept>

namespace Sheet {

namespace {

using Automation::Dispatch;
using Automation::Variant;

// Turns an empty reply into an exception, so that calls can be chained without a test at each
// step. With no active workbook, ActiveWindow replies empty and the chain stops with "No workbook
// is open (ActiveWindow).".
Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    Dispatch o = d.Wrap(d.Get(member, std::move(args)));
    if (o.IsEmpty())
        throw Automation::DispatchException(std::string("No workbook is open (") + member + ").");
    return o;
}

} // namespace

const char* ControlUsage() {
    return "usage: sheethost [FILE...]                 run the spreadsheet stand-in, opening the files\n"
           "       sheethost --control COMMAND [ARG...]  drive the running stand-in:\n"
           "         open FILE | select ADDRESS | sheet NAME | selection | text ADDRESS | quit\n";
}

int RunControl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << ControlUsage();
        return 3;
    }
    const std::string& command = args[0];
    try {
        const auto need = [&](size_t n) {
            // args[0] is the command itself, so "text" alone has size 1 < 2 and throws before
            // args[1] is read.
            if (args.size() < n + 1)
                throw std::invalid_argument(command + " needs " + std::to_string(n) + " argument(s)");
        };
        Dispatch app = Automation::RunningObjectTable::GetActiveObject(SheetServer::ProgId);
        if (app.IsEmpty()) {
            err << "sheethost: no spreadsheet stand-in is running\n";
            return 2;
        }
        if (command == "open") {
            need(1);
            // The path is made absolute on this side because the running instance may have another
            // working directory.
            Obj(app, "Workbooks")
                .Call("Open",
                      {Variant::Text(std::filesystem::absolute(args[1]).lexically_normal().string())});
        } else if (command == "select") {
            need(1);
            Obj(app, "Range", {Variant::Text(args[1])}).Call("Select");
        } else if (command == "sheet") {
            need(1);
            Obj(Obj(Obj(app, "ActiveWorkbook"), "Worksheets"), "Item", {Variant::Text(args[1])})
                .Call("Activate");
        } else if (command == "selection") {
            Dispatch sel = Obj(Obj(app, "ActiveWindow"), "RangeSelection");
            out << Obj(sel, "Worksheet").Get("Name").ToText() << '!' << sel.Get("Address").ToText() << '\n';
        } else if (command == "text") {
            need(1);
            Dispatch range = Obj(app, "Range", {Variant::Text(args[1])});
            const int rows = Obj(range, "Rows").Get("Count").ToLong();
            const int columns = Obj(range, "Columns").Get("Count").ToLong();
            // Rows, Columns and Item all work on the first area, so "A1:B2,D1" prints only the
            // four cells of A1:B2.
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= columns; ++c)
                    out << Obj(range, "Item", {Variant::Long(r), Variant::Long(c)}).Get("Text").ToText()
                        << (c == columns ? '\n' : '\t');
        } else if (command == "quit")
            app.Call("Quit");
        else
            throw std::invalid_argument("unknown command " + command);
        return 0;
    } catch (const Automation::DispatchException& e) {
        err << "sheethost: " << e.GetDescription() << "\n";
        return 1;
    } catch (const Automation::Exception& e) {
        err << "sheethost: " << e.what() << "\n";
        return 2;
    } catch (const std::logic_error& e) {
        // std::invalid_argument is a std::logic_error, so missing arguments and unknown commands
        // both end here and show the usage.
        err << "sheethost: " << e.what() << "\n" << ControlUsage();
        return 3;
    }
}

} // namespace Sheet
