// The chart task in a real session on an X display (Xvfb), driven by the
// mouse and keys: the add-in's chart button opens the panel on "Insert
// Chart"; the values come from the sample, from a table of a deck another
// program wrote, or from cells selected in the spreadsheet stand-in; the
// first type, style and chart are clicked; the placeholder lands on the
// slide, the editor opens with the chart drawn, Apply puts the picture on
// the slide, and the saved deck holds it with the chart it was made from.
#include "Addin/signals/ProgramSignals.h"
#include "Panel/app/tests/ChartScreen.h"
#include "Platform/office/host/tests/AddInDesktop.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/sheet/tests/SheetProcess.h"
#include "Platform/testing/VirtualDisplay.h"
#include "Platform/windows/WindowFunctions.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <map>

#include <X11/keysym.h>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
using Testing::WaitFor;
namespace fs = std::filesystem;
namespace S = ProgramSignals;

namespace {

Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

std::string Tag(const Dispatch& shape, const char* name) {
    return Obj(shape, "Tags").Call("Item", {Variant::Text(name)}).ToText();
}

// The first shape of a slide whose tag `name` is set; empty when none.
Dispatch TaggedShape(const Dispatch& slide, const char* name) {
    Dispatch shapes = Obj(slide, "Shapes");
    for (int i = 1; i <= shapes.Get("Count").ToLong(); ++i) {
        Dispatch shape = Obj(shapes, "Item", {Variant::Long(i)});
        if (!Tag(shape, name).empty())
            return shape;
    }
    return {};
}

// A chart as its description gives it: type, parameters, and each value
// with its series and category.
struct ChartFacts {
    std::string type;
    std::map<std::string, std::string> params;
    std::vector<std::pair<std::string, double>> values;
};

void PrintTo(const ChartFacts& f, std::ostream* out) {
    *out << f.type << " [";
    for (const auto& [name, value] : f.params)
        *out << name << "=" << value << " ";
    *out << "]";
    for (const auto& [label, value] : f.values)
        *out << " " << label << "=" << value;
}

ChartFacts Facts(const std::string& xml) {
    ChartFacts f;
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str()))
        return f;
    const pugi::xml_node chart = doc.child("Dioramix").child("Chart");
    f.type = chart.attribute("type").value();
    for (const pugi::xml_attribute a : chart.child("ChartParams").attributes())
        f.params[a.name()] = a.value();
    for (const pugi::xml_node series : chart.child("ChartData").child("ChartValues").children("ChartValues"))
        for (const pugi::xml_node v : series.children("ChartValue"))
            f.values.emplace_back(std::string(series.attribute("label").value()) + "/" +
                                      v.attribute("label").value(),
                                  v.attribute("value").as_double());
    return f;
}

// The same chart: the type and the values, and every parameter the panel
// gave kept as it gave it (the editor writes the rest of its own).
testing::AssertionResult SameChart(const std::string& saved, const std::string& written) {
    const ChartFacts s = Facts(saved), w = Facts(written);
    bool same = s.type == w.type && s.values.size() == w.values.size() && !w.type.empty();
    for (size_t i = 0; same && i < w.values.size(); ++i)
        same = s.values[i].first == w.values[i].first &&
               std::abs(s.values[i].second - w.values[i].second) < 1e-6;
    for (const auto& [name, value] : w.params) {
        const auto it = s.params.find(name);
        same = same && it != s.params.end() &&
               (it->second == value ||
                std::abs(std::atof(it->second.c_str()) - std::atof(value.c_str())) < 1e-6);
    }
    if (same)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "saved " << testing::PrintToString(s) << "\nwritten " << testing::PrintToString(w);
}

// A session: the host with the add-in on a display of the test's own, with
// a copy of a deck another program wrote.
struct ChartSession : HostTest::AddInDesktop {
    ChartSession()
        : AddInDesktop(fs::path(DM_SOURCE_DIR) / "Platform/office/host/tests/testdata/generated-deck.pptx") {}

    Dispatch CurrentSlide() const { return Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"); }

    // Clicks the top thumbnail of the pane shown (its red bars mark it) and
    // waits until the panel shows what the click led to.
    void ClickFirstThumbnail(const char* step, bool last = false) {
        std::optional<std::pair<int, int>> at;
        ASSERT_TRUE(WaitFor([&] { return (at = ChartScreen::TopThumbnail(*x)).has_value(); }))
            << "no thumbnail in the panel at the " << step;
        const std::vector<std::uint32_t> before = ChartScreen::PanelPixels(*x);
        x->Click(at->first, at->second);
        if (last)
            return; // the editor takes the placeholder away as soon as it starts
        EXPECT_TRUE(WaitFor([&] { return ChartScreen::PanelPixels(*x) != before; }, 10000))
            << "the " << step << " click did nothing";
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    // The add-in's chart button opens the panel on "Insert Chart"; the
    // link of the data source is clicked (0 "Excel cells", 1 "A PowerPoint
    // table", 3 "Use sample values"), then a dialog's Continue when it
    // asks for the selection; then the first type, style and chart.
    void ChooseChart(size_t link, bool dialog) {
        ASSERT_EQ(0, HostProcess::Control({"click", "DioramixCharts"}));
        std::vector<std::pair<int, int>> links;
        ASSERT_TRUE(WaitFor([&] { return (links = ChartScreen::TaskLinks(*x)).size() >= 6; }, 60000))
            << "the panel did not show Insert Chart: " << links.size() << " links";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        links = ChartScreen::TaskLinks(*x);
        if (const char* shots = std::getenv("DM_SCREENSHOT_DIR"))
            x->SaveScreen(std::string(shots) + "/chart-session-sources.ppm");
        x->Click(links[link].first, links[link].second);
        if (dialog) {
            Testing::XWindowId box = 0;
            ASSERT_TRUE(WaitFor([&] { return (box = x->Named("Dioramix")) != 0; })) << "no data dialog";
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            x->Focus(box);
            x->Press(XK_Return, 0, 600);
            ASSERT_TRUE(WaitFor([&] { return x->Named("Dioramix") == 0; }))
                << "the dialog refused the selection";
        }
        ClickFirstThumbnail("type");
        ClickFirstThumbnail("style");
        if (const char* shots = std::getenv("DM_SCREENSHOT_DIR"))
            x->SaveScreen(std::string(shots) + "/chart-session-charts.ppm");
        ClickFirstThumbnail("chart", true);
    }

    // The placeholder on the slide and the editor over it with the chart
    // drawn; Apply puts the picture there. Its description, as written.
    std::string EditAndApply() {
        // The placeholder is selected as it goes on the slide; the editor
        // deletes it once it has read it.
        Dispatch placeholder;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (placeholder.IsEmpty() && std::chrono::steady_clock::now() < end) {
            placeholder = ChartScreen::SelectedPlaceholder(app);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(placeholder.IsEmpty()) << "no placeholder on the slide";
        if (placeholder.IsEmpty()) {
            if (const char* shots = std::getenv("DM_SCREENSHOT_DIR"))
                x->SaveScreen(std::string(shots) + "/chart-session-failed.ppm");
            return {};
        }
        const std::string written = Tag(placeholder, "Dioramix-Data");
        // The editor lies over the placeholder with its picture: the chart,
        // in colour, over a good part of it.
        EXPECT_TRUE(WaitFor([&] { return ChartScreen::EditorShowsAChart(*x); }, 60000))
            << "the editor does not show the chart";
        if (const char* shots = std::getenv("DM_SCREENSHOT_DIR"))
            x->SaveScreen(std::string(shots) + "/chart-session-editor.ppm");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        if (const Testing::XWindowId editor = x->Named(S::EditorTitle))
            x->Focus(editor);
        x->Press(XK_i, XK_Alt_L, 1200);
        x->Press(XK_Return, 0, 1200);
        EXPECT_TRUE(WaitFor([] { return !ChartScreen::Shown(S::EditorTitle); }, 60000))
            << "the edit did not end";
        return written;
    }

    // After Apply: the picture replaces the placeholder and shows bars on
    // the slide; the panel went with the task; the saved deck holds it and
    // its description loads back as the chart the panel wrote.
    void ExpectTheChartPicture(const std::string& written) {
        Dispatch picture;
        ASSERT_TRUE(WaitFor([&] {
            picture = TaggedShape(CurrentSlide(), "Dioramix-Data");
            return !picture.IsEmpty() && picture.Get("Type").ToLong() == 13;
        })) << "no picture on the slide";
        EXPECT_TRUE(TaggedShape(CurrentSlide(), "Dioramix-TemporaryShape").IsEmpty())
            << "the placeholder stayed";
        EXPECT_TRUE(SameChart(Tag(picture, "Dioramix-Data"), written));
        EXPECT_EQ(Facts(written).type, "bar");
        const Dispatch window = Obj(app, "ActiveWindow");
        auto px = [&](const char* member, double p) {
            return static_cast<int>(window.Call(member, {Variant::Double(p)}).ToLong());
        };
        const double left = picture.Get("Left").ToDouble(), top = picture.Get("Top").ToDouble();
        const int l = px("PointsToScreenPixelsX", left), t = px("PointsToScreenPixelsY", top);
        const int r = px("PointsToScreenPixelsX", left + picture.Get("Width").ToDouble());
        const int b = px("PointsToScreenPixelsY", top + picture.Get("Height").ToDouble());
        // Bars, not a blank or the white placeholder: the first series'
        // colour covers a part of the picture.
        EXPECT_TRUE(WaitFor([&] {
            return x->CountColour(l, t, r - l, b - t, ChartScreen::Blue) > (r - l) * (b - t) / 100;
        })) << "the slide does not show the chart's bars";
        if (const char* shots = std::getenv("DM_SCREENSHOT_DIR"))
            x->SaveScreen(std::string(shots) + "/chart-session-slide.ppm");
        EXPECT_TRUE(WaitFor([] { return !ChartScreen::Shown(S::PanelTitle); }))
            << "the panel stayed after the chart task";
        const std::string name = picture.Get("Name").ToText();
        const long slide = CurrentSlide().Get("SlideIndex").ToLong();
        picture = Dispatch();
        ASSERT_EQ(0, HostProcess::Control({"save"}));
        app = Dispatch();
        ASSERT_EQ(0, HostProcess::Control({"quit"}));
        EXPECT_EQ(0, host->Exited(20000));
        host.reset();

        HostProcess reader({"--offscreen", deck.string()});
        app = HostProcess::Attach();
        ASSERT_FALSE(app.IsEmpty());
        const Dispatch saved =
            Obj(Obj(Obj(Obj(app, "ActivePresentation"), "Slides"), "Item", {Variant::Long(slide)}), "Shapes");
        const Dispatch kept = Obj(saved, "Item", {Variant::Text(name)});
        EXPECT_EQ(13, kept.Get("Type").ToLong());
        EXPECT_TRUE(SameChart(Tag(kept, "Dioramix-Data"), written));
        app = Dispatch();
    }
};

} // namespace

TEST_F(ChartSession, TheSampleValuesBecomeAChartPictureOnTheSlide) {
    ChooseChart(3, false);
    const std::string written = EditAndApply();
    ASSERT_FALSE(written.empty());
    // The sample's three regions by four quarters.
    EXPECT_EQ(12u, Facts(written).values.size());
    EXPECT_NE(written.find("label='East'"), std::string::npos);
    ExpectTheChartPicture(written);
}

TEST_F(ChartSession, ATableOfTheDeckBecomesAChartPictureOnTheSlide) {
    ASSERT_EQ(0, HostProcess::Control({"goto", "3"}));
    ASSERT_EQ(0, HostProcess::Control({"select", "Table 0"}));
    ChooseChart(1, true);
    const std::string written = EditAndApply();
    ASSERT_FALSE(written.empty());
    // One series: Region, North 120, South 95 from the deck's table.
    EXPECT_NE(written.find("label='North'"), std::string::npos);
    EXPECT_NE(written.find("value='95.000000'"), std::string::npos);
    ExpectTheChartPicture(written);
}

// The spreadsheet stand-in runs the office suite's workbook beside the
// host, where the panel finds it.
struct ChartSessionWithSheet : ChartSession {
    std::optional<SheetTest::SheetProcess> sheet;

    void BesideTheHost() override {
        ASSERT_EQ("", SheetTest::MakeWorkbooks(work / "books"));
        sheet.emplace(std::vector<std::string>{(work / "books" / "regions.xlsx").string()}, false);
        ASSERT_FALSE(SheetTest::SheetProcess::Attach().IsEmpty()) << "the spreadsheet stand-in did not start";
        std::string out;
        ASSERT_EQ(0, SheetTest::SheetProcess::Control({"select", "A1:C5,E1:E5"}, &out)) << out;
    }
};

TEST_F(ChartSessionWithSheet, CellsSelectedInTheSpreadsheetBecomeAChartPictureOnTheSlide) {
    ChooseChart(0, true);
    const std::string written = EditAndApply();
    ASSERT_FALSE(written.empty());
    // Regions by quarters, the empty column and row left out; the amounts
    // as the cells show them.
    EXPECT_NE(written.find("label='North'"), std::string::npos);
    EXPECT_NE(written.find("valueText='$1,234.50'"), std::string::npos);
    ExpectTheChartPicture(written);
}
