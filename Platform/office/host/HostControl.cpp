/*
 * Turns one command line into automation calls on the host that is already running. The arguments
 * are checked against a table first, so a mistyped command ends before any call to the host. Then
 * the running application object is looked up by name, and the command walks from it through
 * properties such as ActiveWindow and Slides to the object it needs. Listings go to the output
 * stream, one line per item with tabs between the fields. Failures become a message on the error
 * stream and an exit status.
 */
#include "Platform/office/host/HostControl.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace Office {

namespace {

using Automation::Dispatch;
using Automation::Variant;

// A command line the host is never asked about.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A slide number: the whole text a number from 1 on.
long SlideNumber(const std::string& command, const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks, takes no plus sign and reports overflow through fault, while
    // stop shows how far it read. "3x" gives 3 but stops at the x, so it is refused, as are an
    // empty text, "0" and "-1".
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (fault != std::errc() || stop != end || value < 1)
        throw UsageError(command + ": \"" + text + "\" is not a slide number (1, 2, ...)");
    return value;
}

// A number of pixels: the whole text a whole number.
long Pixels(const std::string& command, const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    // Parsed as in SlideNumber but without the lower limit: "-20" is accepted, as a frame may sit
    // left of or above the screen's origin, while "1.5" stops at the point and is refused.
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (fault != std::errc() || stop != end)
        throw UsageError(command + ": \"" + text + "\" is not a number of pixels");
    return value;
}

// Checks the arguments of a command before the host is asked.
void CheckArguments(const std::vector<std::string>& args) {
    // Needs at least one element; RunControl refuses an empty list before it calls this.
    const std::string& command = args[0];
    struct Shape {
        const char* name;
        size_t least;
        size_t most; // of the arguments after the command
        const char* what;
    };
    // One row per command, with the fewest and the most arguments it takes. SIZE_MAX means no
    // upper limit. The last text goes into the error message only.
    static const Shape shapes[] = {
        {"open", 1, 1, "FILE"},
        {"slides", 0, 0, ""},
        {"shapes", 0, 1, "[SLIDE]"},
        {"goto", 1, 1, "SLIDE"},
        {"select", 1, SIZE_MAX, "NAME..."},
        {"view", 1, 1, "slide|normal|master"},
        {"click", 1, 1, "TAG"},
        {"dblclick", 1, SIZE_MAX, "NAME..."},
        {"move", 2, 4, "LEFT TOP [WIDTH HEIGHT]"},
        {"addins", 0, 0, ""},
        {"save", 0, 0, ""},
        {"saveas", 1, 1, "FILE"},
        {"export", 1, 1, "FOLDER"},
        {"close", 0, 0, ""},
        {"quit", 0, 0, ""},
    };
    for (const Shape& shape : shapes) {
        if (command != shape.name)
            continue;
        const size_t given = args.size() - 1;
        // "goto" alone has 0 arguments where 1 is the least, and gives "goto: missing argument
        // (goto SLIDE)". "save x" gives "save: too many arguments" with nothing in brackets, as
        // its row has no argument text.
        if (given < shape.least || given > shape.most)
            throw UsageError(
                command + (given < shape.least ? ": missing argument" : ": too many arguments") +
                (*shape.what ? std::string(" (") + command + " " + shape.what + ")" : std::string()));
        // The number itself is dropped here; the call is made for the exception it throws on bad
        // text. "shapes" without a slide has no args[1], hence the test of given.
        if ((command == "goto" || command == "shapes") && given == 1)
            SlideNumber(command, args[1]);
        if (command == "view" && args[1] != "slide" && args[1] != "normal" && args[1] != "master")
            throw UsageError("view: \"" + args[1] + "\" is none of slide, normal, master");
        if (command == "move")
            for (size_t i = 1; i < args.size(); ++i)
                Pixels(command, args[i]);
        return;
    }
    // A matching row has returned by now, so the name is in no row. A new command needs its row
    // above, or it ends here whatever RunControl does with it.
    throw UsageError("unknown command \"" + command + "\"");
}

// Reads a property that holds an object and wraps the value, so that further members can be
// reached through it. The arguments serve indexed members such as Item.
Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

// The host is another process and may have a different working folder, so a relative path is
// resolved here before it is sent. Dots are folded by text alone, so the file need not exist yet:
// in /home/u, "../a.pptx" becomes /home/a.pptx.
std::string Absolute(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// Writes the position, identifier, name and shape count of each slide. A fifth field appears for
// hidden slides only, so a reader of the list must allow for four or five fields.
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

// With a number the slide comes from the active presentation, without one from the view of the
// active window. Positions and sizes are written as the host gives them, with no conversion to
// pixels.
void ListShapes(const Dispatch& app, const std::vector<std::string>& args, std::ostream& out) {
    Dispatch slide = args.size() > 1 ? Obj(Obj(Obj(app, "ActivePresentation"), "Slides"), "Item",
                                           {Variant::Long(SlideNumber(args[0], args[1]))})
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
    // Makes missing parent folders too and accepts a folder that exists. It runs in this process,
    // so a relative folder means the same place here as in the absolute file names sent below.
    std::filesystem::create_directories(folder);
    Dispatch presentation = Obj(app, "ActivePresentation");
    Dispatch setup = Obj(presentation, "PageSetup");
    const double width = setup.Get("SlideWidth").ToDouble(), height = setup.Get("SlideHeight").ToDouble();
    // Keeps the slide's proportions and drops the fraction: 720 by 540 gives 960 * 540 / 720 = 720
    // pixels, and 700 by 500 gives 685 from 685.7.
    const int pixelsWide = 960, pixelsHigh = static_cast<int>(pixelsWide * height / width);
    Dispatch slides = Obj(presentation, "Slides");
    const int count = slides.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        const std::string file = Absolute(folder + "/slide-" + std::to_string(i) + ".png");
        Obj(slides, "Item", {Variant::Long(i)})
            .Call("Export", {Variant::Text(file), Variant::Text("PNG"), Variant::Long(pixelsWide),
                             Variant::Long(pixelsHigh)});
        // Written after the export call has returned, so when a later slide fails the list names
        // just the files already done.
        out << file << '\n';
    }
}

// Clicks the first control with the tag, in any bar or popup.
void Click(const Dispatch& app, const std::string& tag) {
    Dispatch bars = Obj(app, "CommandBars");
    const int count = bars.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        Dispatch bar = Obj(bars, "Item", {Variant::Long(i)});
        // The arguments go by position: type, identifier, tag, visible, recursive. An empty
        // Variant leaves its condition open, and the final true extends the search into the popups
        // of the bar.
        Dispatch control = bar.Wrap(bar.Call(
            "FindControl", {Variant(), Variant(), Variant::Text(tag), Variant(), Variant::Bool(true)}));
        if (!control.IsEmpty()) {
            // The return after this keeps a control with the same tag in a later bar from being
            // run as well.
            control.Call("Execute");
            return;
        }
    }
    // Thrown once all bars have been searched; RunControl turns it into status 1.
    throw std::invalid_argument("no control has the tag " + tag);
}

// Connect is only read, so listing does not change the state of an add-in.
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

// The commands are written out by hand here and again in the table of CheckArguments; a change to
// one needs the same change in the other.
const char* ControlUsage() {
    return "usage: pphost [FILE...]                 run the presentation host, opening the files\n"
           "       pphost --control COMMAND [ARG...]  drive the running host:\n"
           "         open FILE | slides | shapes [SLIDE] | goto SLIDE | select NAME... |\n"
           "         view slide|normal|master | save | saveas FILE | export FOLDER | close | quit |\n"
           "         click TAG | dblclick NAME... | move LEFT TOP [WIDTH HEIGHT] | addins\n"
           "       pphost [--offscreen] [--host-version VERSION] [FILE...]\n";
}

int RunControl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A wrong command line is refused before the host is asked.
    try {
        if (args.empty())
            throw UsageError("no command given");
        // UsageError is caught around this call alone. SlideNumber and Pixels run again below on
        // the same texts, which have passed here and so do not throw there.
        CheckArguments(args);
    } catch (const UsageError& e) {
        err << "pphost: " << e.what() << "\n" << ControlUsage();
        return 1;
    }
    const std::string& command = args[0];
    try {
        // The name under which Host publishes its application object; an empty result gives status
        // 2.
        Dispatch app = Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application");
        if (app.IsEmpty()) {
            err << "pphost: no presentation host is running\n";
            return 2;
        }
        // The argument counts were checked above, so args[1] exists wherever a branch reads it. A
        // command with a row in the table but no branch here would do nothing and still return 0.
        if (command == "open")
            Obj(app, "Presentations").Call("Open", {Variant::Text(Absolute(args[1]))});
        else if (command == "slides")
            ListSlides(app, out);
        else if (command == "shapes")
            ListShapes(app, args, out);
        else if (command == "goto")
            Obj(Obj(app, "ActiveWindow"), "View")
                .Call("GotoSlide", {Variant::Long(SlideNumber(command, args[1]))});
        else if (command == "select") {
            Dispatch shapes = Obj(Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"), "Shapes");
            // The first shape replaces the old selection (-1, true) and the later ones join it
            // (0). With "select A B" both end up selected. A name that fails ends the loop with
            // the earlier calls already made.
            for (size_t i = 1; i < args.size(); ++i)
                Obj(shapes, "Item", {Variant::Text(args[i])})
                    .Call("Select", {Variant::Long(i == 1 ? -1 : 0)});
        } else if (command == "view")
            Obj(app, "ActiveWindow")
                .Put("ViewType", Variant::Long(args[1] == "slide"    ? 1
                                               : args[1] == "normal" ? 9
                                                                     : 2));
        else if (command == "click")
            Click(app, args[1]);
        else if (command == "dblclick") {
            // DoubleClick takes no argument, so the shapes must be selected before it is called.
            Dispatch shapes = Obj(Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"), "Shapes");
            for (size_t i = 1; i < args.size(); ++i)
                Obj(shapes, "Item", {Variant::Text(args[i])})
                    .Call("Select", {Variant::Long(i == 1 ? -1 : 0)});
            // A cancelled double-click is reported on the output; the exit status stays 0.
            if (Obj(app, "ActiveWindow").Call("DoubleClick").ToBool())
                out << "cancelled\n";
        } else if (command == "move") {
            // Pixels on the screen; the program's frame is placed in points.
            const char* members[] = {"Left", "Top", "Width", "Height"};
            // At 96 pixels and 72 points to the inch, 100 pixels become 75 points. Each value is
            // set by a call of its own, and a width or height not given is left as it is. The
            // limit of 4 keeps the index inside members.
            for (size_t i = 1; i < args.size() && i <= 4; ++i)
                app.Put(members[i - 1], Variant::Double(Pixels(command, args[i]) * 72.0 / 96.0));
        } else if (command == "addins")
            ListAddIns(app, out);
        else if (command == "save")
            Obj(app, "ActivePresentation").Call("Save");
        else if (command == "saveas")
            Obj(app, "ActivePresentation").Call("SaveAs", {Variant::Text(Absolute(args[1]))});
        else if (command == "export")
            ExportSlides(app, args[1], out);
        else if (command == "close")
            Obj(app, "ActivePresentation").Call("Close");
        else if (command == "quit")
            app.Call("Quit");
        return 0;
    } catch (const Automation::DispatchException& e) {
        // The host answered and refused, so its own description is shown and the status is 1.
        err << "pphost: " << e.GetDescription() << "\n";
        return 1;
    } catch (const Automation::Exception& e) {
        // Other automation failures share status 2 with a host that is not running.
        err << "pphost: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // The host answered with something we could not use.
        err << "pphost: " << command << ": " << e.what() << "\n";
        // Local failures end here too, such as a folder that cannot be made or a tag that no
        // control has.
        return 1;
    }
}

} // namespace Office
