/*
 * Gives scene and command tests an item whose state they can set and read directly through public
 * fields. The overrides mostly return or store those fields, while removal and restoring go to the
 * scene by the item's id. Moves, scalings and rotations leave a line of text in calls, and the
 * memento functions save and put back selected fields, so a test can check undo without real
 * geometry. The scene, the destruction counter and the log are borrowed pointers that may be null
 * and otherwise have to outlive the item.
 */
#pragma once
// A small scene item for tests: an id from the scene, group links, a centre
// with three half-axes, colours, text and picture names. It records the
// geometry calls it receives and counts its destruction.
#include "Server/model/DisplayItem.h"
#include "Server/model/GroupedItemSelection.h"
#include "Server/model/ItemOwner.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/SlideSelection.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/DisplayProperties.h"

#include <cstdio>
#include <string>
#include <vector>

namespace DmTest {

using DmData::Vertex;

class TestItem : public DmData::DisplayItem {
public:
    // Not added to any owner.
    explicit TestItem(DmData::Scene* scene, int id) : scene_(scene), id_(id) {}
    // Both outlets are optional and independent: the counter goes up by one, and item 7 logs
    // "delete 7".
    ~TestItem() override {
        if (destroyed)
            ++*destroyed;
        if (log)
            log->push_back("delete " + std::to_string(id_));
    }

    // A new item with the scene's next id, added to the scene and put on
    // its top level.
    static TestItem* Add(DmData::Scene& scene) {
        // The id comes from the scene because removing, restoring and IsRemoved all look the item
        // up by it.
        auto* item = new TestItem(&scene, scene.NewItemId());
        scene.AddItem(item);
        scene.AddTopLevel(item);
        return item;
    }

    int GetId() const override { return id_; }
    void SetSeq(int seq) override { seq_ = seq; }
    int GetSeq() const override { return seq_; }
    int GetParentGroup() const override { return parentGroup_; }
    int GetLastGroup() const override { return lastGroup_; }
    void SetParentGroup(int id) override { parentGroup_ = id; }
    void SetLastGroup(int id) override { lastGroup_ = id; }
    // The scene keeps the removed state, not the item; an item without a scene never counts as
    // removed.
    bool IsRemoved() const override { return scene_ && scene_->IsRemovedItem(id_); }
    bool IsSelectable() const override { return true; }
    // The kind of selection follows the group state at the time of the call, so one made before
    // grouping does not fit afterwards. The caller receives a newly allocated object.
    DmData::SelectionItem* CreateSelectionItem() override {
        if (IsInGroup())
            return new DmData::GroupedItemSelection(scene_, this);
        return new DmData::SlideSelection(scene_, this);
    }
    bool IsTopLevel() const override { return !IsInGroup(); }
    void RemoveFromScene(bool detach) override {
        if (scene_)
            scene_->RemoveItem(id_, detach);
    }
    void RestoreToScene(bool attach) override {
        if (scene_)
            scene_->RestoreItem(id_, attach);
    }

    bool HasPosition() const override { return hasPosition; }
    Vertex GetCenter() override { return center; }
    Vertex GetRightAxis() override { return right; }
    Vertex GetUpAxis() override { return up; }
    Vertex GetDepthAxis() override { return depth; }
    Vertex GetNormal() override { return normal; }
    // Moves the centre and records the step: (1, 0, 2.5) gives "MoveBy 1 0 2.5".
    void MoveBy(const Vertex& d) override {
        center = center + d;
        Record("MoveBy", d.x, d.y, d.z);
    }
    // Scale and RotateAbout only record their arguments; centre and axes stay as they are.
    void Scale(int mx, double fx, int my, double fy, int mz, double fz) override {
        Record("Scale", mx, fx, my, fy, mz, fz);
    }
    // Records the direction of the axis and the angle, but not where the axis lies.
    void RotateAbout(const DmData::Line& axis, double angle) override {
        Record("RotateAbout", axis.direction.x, axis.direction.y, axis.direction.z, angle);
    }
    // Changes the centre alone and, unlike MoveBy, leaves no entry in calls.
    void Transform(const DmData::Matrix& m) override { center.Transform(m); }

    bool CanClone() const override { return true; }
    // Copies the centre, the text state and the destruction counter, so deleting the clone counts
    // along with its source. Colours, axes, group links and log keep their defaults. A null target
    // gives id -1, but the owner must not be null.
    DisplayItem* Clone(DmData::Scene* target, DmData::ItemOwner* owner) override {
        auto* copy = new TestItem(target, target ? target->NewItemId() : -1);
        copy->center = center;
        copy->rtf = rtf;
        copy->canHaveText = canHaveText;
        copy->destroyed = destroyed;
        owner->AddItem(copy);
        return copy;
    }

    bool CanHaveText() const override { return canHaveText; }
    std::string GetRtf() const override { return rtf; }
    void SetRtf(const std::string& text) override { rtf = text; }

    DmData::Color GetFillColor() override { return fill; }
    DmData::Color GetLineColor() override { return line; }
    DmData::Color GetFontColor() override { return font; }
    void SetFillColor(const DmData::Color& c) override { fill = c; }
    void SetLineColor(const DmData::Color& c) override { line = c; }
    void SetFontColor(const DmData::Color& c) override { font = c; }
    std::string GetPictureId() override { return pictureId; }
    std::string GetPictureMaskId() override { return maskId; }

    double GetTextFactor() const override { return textFactor; }
    void SetTextFactor(double f) override { textFactor = f; }
    // Saves the centre and the text factor; the axes are not part of it, so a test that changes
    // them won't see them restored.
    std::unique_ptr<DmData::Memento> CreatePositionMemento() override {
        auto m = std::make_unique<DmData::PositionMemento>();
        m->position.SetCenter(center);
        m->textFactor = textFactor;
        return m;
    }
    void RestorePositionMemento(DmData::Memento* memento) override {
        // The cast gives null for a null memento as well as for one of another kind, and both
        // leave the item unchanged.
        auto* m = dynamic_cast<DmData::PositionMemento*>(memento);
        if (!m)
            return;
        center = m->position.GetCenter();
        textFactor = m->textFactor;
    }
    // Covers the fill colour only; line and font colours survive a restore.
    std::unique_ptr<DmData::Memento> CreateDisplayPropertiesMemento() override {
        auto m = std::make_unique<DmData::DisplayPropertiesMemento>();
        m->properties.SetFillColor(fill);
        return m;
    }
    void RestoreDisplayPropertiesMemento(DmData::Memento* memento) override {
        if (auto* m = dynamic_cast<DmData::DisplayPropertiesMemento*>(memento))
            fill = m->properties.GetFillColor();
    }
    // Null for an item that cannot have text; RestoreTextMemento accepts that null and does
    // nothing.
    std::unique_ptr<DmData::Memento> CreateTextMemento() override {
        if (!canHaveText)
            return nullptr;
        auto m = std::make_unique<DmData::TextMemento>();
        m->rtf = rtf;
        return m;
    }
    void RestoreTextMemento(DmData::Memento* memento) override {
        if (auto* m = dynamic_cast<DmData::TextMemento*>(memento))
            rtf = m->rtf;
    }

    Vertex center;
    Vertex right{1, 0, 0};
    Vertex up{0, 1, 0};
    Vertex depth{0, 0, 1};
    Vertex normal{0, 0, 1};
    bool hasPosition = true;
    bool canHaveText = false;
    std::string rtf;
    DmData::Color fill;
    DmData::Color line;
    DmData::Color font;
    std::string pictureId;
    std::string maskId;
    double textFactor = 1.0;
    // One entry per recorded call, in call order.
    std::vector<std::string> calls;
    int* destroyed = nullptr;
    std::vector<std::string>* log = nullptr;

private:
    template <typename... T> void Record(const char* name, T... values) {
        std::string s = name;
        // Integers and floats are widened to double so one format serves all. %g keeps six
        // significant digits and drops trailing zeros: 0.5 prints as 0.5, 2.0 as 2.
        for (double v : {static_cast<double>(values)...}) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, " %g", v);
            s += buffer;
        }
        calls.push_back(s);
    }

    DmData::Scene* scene_;
    int id_;
    int seq_ = 0;
    // -1 stands for no group, the same default XmlTestItem uses when the attribute is absent.
    int parentGroup_ = -1;
    int lastGroup_ = -1;
};

} // namespace DmTest
