#pragma once
// A presentation program run in-process for one test: its model, served
// through automation and registered as the running program until the test
// ends.
#include "Platform/automation/DispatchException.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/model/Application.h"
#include "Platform/office/model/Xml.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PptWrappers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

struct PresentationFixture : ::testing::Test {
    std::shared_ptr<Office::Application> model = std::make_shared<Office::Application>();
    std::optional<Office::AutomationServer::Running> running;

    void SetUp() override {
        DmData::SchemeColorTable::Clear();
        running.emplace(Office::AutomationServer::Start(model));
    }
    void TearDown() override {
        running.reset();
        DmData::SchemeColorTable::Clear();
    }

    // Ends the program: nothing is registered as running any more.
    void Quit() { running.reset(); }

    PptApplication App() const { return PPHelper::GetApplication(); }

    // A new presentation shown in a new (active) window, with `slides` slides
    // of the layout (12 blank, 1 title).
    PptPresentation NewDeck(int slides = 1, long layout = 12) const {
        PptPresentation deck = App().GetPresentations().Add(-1);
        for (int i = 1; i <= slides; ++i)
            deck.GetSlides().Add(i, layout);
        return deck;
    }

    PptSlide Slide(const PptPresentation& deck, long index) const { return deck.GetSlides().GetItem(index); }

    PptShape AddBox(const PptSlide& slide, float left, float top, float width, float height,
                    const std::string& name = {}) const {
        PptShape shape = slide.GetShapes().AddShape(1, left, top, width, height);
        if (!name.empty())
            shape.SetName(name);
        return shape;
    }

    std::shared_ptr<Office::DocumentWindow> Window() const { return model->ActiveWindow(); }

    // The model's shape behind a wrapper's shape (by id on the active
    // presentation's slide `index`).
    std::shared_ptr<Office::Shape> ModelShape(long slideIndex, const PptShape& shape) const {
        for (const auto& s : model->ActivePresentation()->SlideAt(static_cast<int>(slideIndex))->Shapes())
            if (s->Id() == shape.GetId())
                return s;
        return nullptr;
    }

    // Replaces the fill of a model shape by the given DrawingML fill element.
    static void SetFillXml(const std::shared_ptr<Office::Shape>& shape, const std::string& xml) {
        pugi::xml_node props = shape->Props(true);
        for (const char* n : {"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill"})
            props.remove_child(n);
        pugi::xml_document doc;
        doc.load_string(
            ("<x xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">" + xml + "</x>").c_str());
        pugi::xml_node geometry = props.child("a:prstGeom");
        props.insert_copy_after(doc.first_child().first_child(), geometry);
        shape->Changed();
    }
};
