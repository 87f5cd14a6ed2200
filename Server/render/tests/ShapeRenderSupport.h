#pragma once
// Shape items for render tests and golden-image comparison.
#include "Server/model/DisplayItem.h"
#include "Server/model/Subject.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/render/components/ShapeComponent.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/core/DeviceContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace DmTest {

// A shape item of a kind with a box, display properties and a primary
// component attached to its notifications.
class TestShape : public DmData::DisplayItem, public DmData::Subject, public DmRenderer::ShapeSource {
public:
    explicit TestShape(int kind) : kind_(kind), properties_(0) {
        component_ = std::make_unique<DmRenderer::ShapeComponent>(*this, false);
        Attach(component_.get());
    }
    ~TestShape() override { Detach(component_.get()); }

    // DisplayItem
    int GetShapeType() const override { return kind_; }
    void CollectComponents(DmData::ComponentSet& components) override { components.insert(component_.get()); }
    DmData::Vertex GetCenter() override { return centre; }
    DmData::Vertex GetRightAxis() override { return right; }
    DmData::Vertex GetUpAxis() override { return up; }
    DmData::Vertex GetDepthAxis() override { return depth; }
    DmData::Vertex GetNormal() override { return DmData::PlaneNormal(DmData::Vertex(), right, up); }
    DmData::DisplayProperties* GetDisplayProperties() override { return &properties_; }
    DmData::Color GetFillColor() override { return properties_.GetFillColor(); }

    // ShapeSource
    DmData::DisplayItem& GetItem() override { return *this; }
    DmData::Subject* GetSubject() override { return this; }
    bool GetHorizontalFlip() const override { return hFlip; }
    bool GetVerticalFlip() const override { return vFlip; }
    std::vector<DmData::AdjustmentPoint> GetAdjustmentArrays() const override {
        return adjustments.empty() ? DmRenderer::GetShapeAdjustmentArrays(nullptr, kind_) : adjustments;
    }
    const DmRenderer::FreeformPath* GetFreeformPath() const override { return kind_ == 4 ? &path : nullptr; }
    int GetBeginArrowheadStyle() override { return beginStyle; }
    int GetEndArrowheadStyle() override { return endStyle; }

    DmData::DisplayProperties& Properties() { return properties_; }
    DmRenderer::ShapeComponent& Component() { return *component_; }

    DmData::Vertex centre, right, up, depth;
    bool hFlip = false, vFlip = false;
    // The kind's defaults when empty.
    std::vector<DmData::AdjustmentPoint> adjustments;
    // Freeform shapes (kind 4).
    DmRenderer::FreeformPath path;
    int beginStyle = 1, endStyle = 1;

private:
    int kind_;
    DmData::DisplayProperties properties_;
    std::unique_ptr<DmRenderer::ShapeComponent> component_;
};

// Compares a picture with the golden PNG testdata/<name>.png: fails when a
// channel differs by more than maxDifference or the mean difference exceeds
// meanDifference. On failure, and when the golden is missing, the picture is
// written to golden-actual/<name>.png under the working directory (the
// build directory under ctest); with DM_UPDATE_GOLDENS=1 the golden itself
// is (re)written.
::testing::AssertionResult MatchesGolden(const DmRenderer::DeviceContext::Picture& picture,
                                         const std::string& name, int maxDifference, double meanDifference);

} // namespace DmTest
