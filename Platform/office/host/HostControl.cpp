#include "Platform/office/host/HostControl.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"

#include <filesystem>

namespace Office {

namespace {

using Automation::Dispatch;
using Automation::Variant;

Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

std::string Absolute(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

void ListSlides(const Dispatch& app, std::ostream& out) {
    Dispatch slides = Obj(Obj(app, "ActivePresentation"), "Slides");
    const int count = slides.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        Dispatch slide = Obj(slides, "Item", {Variant::Long(i)});
        const bool hidden = Obj(slide, "SlideShowTransition").Get("Hidden").ToBool();
        out << i << '\t' << slide.Get("SlideID").ToLong() << '\t' << slide.Get("Name").ToText() << '\t'
            << Obj(slide, "Shapes").Get("Count").ToLong() << (hidden ? "\thidden" : "") << '\n';
    }
}

void ListShapes(const Dispatch& app, const std::vector<std::string>& args, std::ostream& out) {
    Dispatch slide = args.size() > 1 ? Obj(Obj(Obj(app, "ActivePresentation"), "Slides"), "Item",
                                           {Variant::Long(std::stoi(args[1]))})
                                     : Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide");
    Dispatch shapes = Obj(slide, "Shapes");
    const int count = shapes.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        Dispatch s = Obj(shapes, "Item", {Variant::Long(i)});
        out << s.Get("Name").ToText() << '\t' << s.Get("Type").ToLong() << '\t' << s.Get("Left").ToDouble()
            << '\t' << s.Get("Top").ToDouble() << '\t' << s.Get("Width").ToDouble() << '\t'
            << s.Get("Height").ToDouble() << '\n';
    }
}

// Writes slide-<n>.png of every slide of the active presentation into the
// folder, 960 pixels wide, and lists the files.
void ExportSlides(const Dispatch& app, const std::string& folder, std::ostream& out) {
    std::filesystem::create_directories(folder);
    Dispatch presentation = Obj(app, "ActivePresentation");
    Dispatch setup = Obj(presentation, "PageSetup");
    const double width = setup.Get("SlideWidth").ToDouble(), height = setup.Get("SlideHeight").ToDouble();
    const int pixelsWide = 960, pixelsHigh = static_cast<int>(pixelsWide * height / width);
    Dispatch slides = Obj(presentation, "Slides");
    const int count = slides.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        const std::string file = Absolute(folder + "/slide-" + std::to_string(i) + ".png");
        Obj(slides, "Item", {Variant::Long(i)})
            .Call("Export", {Variant::Text(file), Variant::Text("PNG"), Variant::Long(pixelsWide),
                             Variant::Long(pixelsHigh)});
        out << file << '\n';
    }
}

// Clicks the first control with the tag, in any bar or popup.
void Click(const Dispatch& app, const std::string& tag) {
    Dispatch bars = Obj(app, "CommandBars");
    const int count = bars.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        Dispatch bar = Obj(bars, "Item", {Variant::Long(i)});
        Dispatch control = bar.Wrap(bar.Call(
            "FindControl", {Variant(), Variant(), Variant::Text(tag), Variant(), Variant::Bool(true)}));
        if (!control.IsEmpty()) {
            control.Call("Execute");
            return;
        }
    }
    throw std::invalid_argument("no control has the tag " + tag);
}

void ListAddIns(const Dispatch& app, std::ostream& out) {
    Dispatch addIns = Obj(app, "COMAddIns");
    const int count = addIns.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        Dispatch a = Obj(addIns, "Item", {Variant::Long(i)});
        out << a.Get("ProgId").ToText() << '\t' << (a.Get("Connect").ToBool() ? "connected" : "not connected")
            << '\n';
    }
}

} // namespace

const char* ControlUsage() {
    return "usage: pphost [FILE...]                 run the presentation host, opening the files\n"
           "       pphost --control COMMAND [ARG...]  drive the running host:\n"
           "         open FILE | slides | shapes [SLIDE] | goto SLIDE | select NAME... |\n"
           "         view slide|normal|master | save | saveas FILE | export FOLDER | close | quit |\n"
           "         click TAG | dblclick NAME... | move LEFT TOP [WIDTH HEIGHT] | addins\n"
           "       pphost [--offscreen] [--host-version VERSION] [FILE...]\n";
}

int RunControl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << ControlUsage();
        return 3;
    }
    const std::string& command = args[0];
    const auto need = [&](size_t n) {
        if (args.size() < n + 1)
            throw std::invalid_argument(command + " needs " + std::to_string(n) + " argument(s)");
    };
    try {
        Dispatch app = Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application");
        if (app.IsEmpty()) {
            err << "pphost: no presentation host is running\n";
            return 2;
        }
        if (command == "open") {
            need(1);
            Obj(app, "Presentations").Call("Open", {Variant::Text(Absolute(args[1]))});
        } else if (command == "slides")
            ListSlides(app, out);
        else if (command == "shapes")
            ListShapes(app, args, out);
        else if (command == "goto") {
            need(1);
            Obj(Obj(app, "ActiveWindow"), "View").Call("GotoSlide", {Variant::Long(std::stoi(args[1]))});
        } else if (command == "select") {
            need(1);
            Dispatch shapes = Obj(Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"), "Shapes");
            for (size_t i = 1; i < args.size(); ++i)
                Obj(shapes, "Item", {Variant::Text(args[i])})
                    .Call("Select", {Variant::Long(i == 1 ? -1 : 0)});
        } else if (command == "view") {
            need(1);
            if (args[1] != "slide" && args[1] != "master" && args[1] != "normal")
                throw std::invalid_argument("view is slide, normal or master");
            Obj(app, "ActiveWindow")
                .Put("ViewType", Variant::Long(args[1] == "slide"    ? 1
                                               : args[1] == "normal" ? 9
                                                                     : 2));
        } else if (command == "click") {
            need(1);
            Click(app, args[1]);
        } else if (command == "dblclick") {
            need(1);
            Dispatch shapes = Obj(Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"), "Shapes");
            for (size_t i = 1; i < args.size(); ++i)
                Obj(shapes, "Item", {Variant::Text(args[i])})
                    .Call("Select", {Variant::Long(i == 1 ? -1 : 0)});
            if (Obj(app, "ActiveWindow").Call("DoubleClick").ToBool())
                out << "cancelled\n";
        } else if (command == "move") {
            need(2);
            // Pixels on the screen; the program's frame is placed in points.
            const char* members[] = {"Left", "Top", "Width", "Height"};
            for (size_t i = 1; i < args.size() && i <= 4; ++i)
                app.Put(members[i - 1], Variant::Double(std::stod(args[i]) * 72.0 / 96.0));
        } else if (command == "addins")
            ListAddIns(app, out);
        else if (command == "save")
            Obj(app, "ActivePresentation").Call("Save");
        else if (command == "saveas") {
            need(1);
            Obj(app, "ActivePresentation").Call("SaveAs", {Variant::Text(Absolute(args[1]))});
        } else if (command == "export") {
            need(1);
            ExportSlides(app, args[1], out);
        } else if (command == "close")
            Obj(app, "ActivePresentation").Call("Close");
        else if (command == "quit")
            app.Call("Quit");
        else
            throw std::invalid_argument("unknown command " + command);
        return 0;
    } catch (const Automation::DispatchException& e) {
        err << "pphost: " << e.GetDescription() << "\n";
        return 1;
    } catch (const Automation::Exception& e) {
        err << "pphost: " << e.what() << "\n";
        return 2;
    } catch (const std::logic_error& e) {
        err << "pphost: " << e.what() << "\n" << ControlUsage();
        return 3;
    }
}

} // namespace Office
