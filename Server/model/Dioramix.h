#pragma once
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/powerpoint/PptWrappers.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DmControl {
class Context;
}

namespace DmData {

// One Scene element of a description: a variation of the image, with its
// title and whether it is the one shown first.
class SceneVariation {
public:
    static constexpr std::string_view TitleAttr = "title";
    static constexpr std::string_view IsDefaultAttr = "isDefault";

    explicit SceneVariation(const XmlElement& element);

    const std::string& GetTitle() const { return title_; }
    bool IsDefault() const { return isDefault_; }
    const XmlElement& GetElement() const { return element_; }

private:
    std::string title_;
    bool isDefault_ = false;
    XmlElement element_;
};

// One Chart element of a description.
class ChartNode {
public:
    explicit ChartNode(const XmlElement& element) : element_(element) {}
    const XmlElement& GetElement() const { return element_; }

private:
    XmlElement element_;
};

// The description of the image being edited, as its picture's tags store
// it: the root's version and library attributes, its scene variations and
// chart elements, and what the presentation link tells about the target
// picture. Applying a variation fills the context's scene from it.
class Dioramix {
public:
    static constexpr std::string_view LibraryCompanyAttr = "libraryCompany";
    static constexpr std::string_view LibraryCategoryAttr = "libraryCategory";
    static constexpr std::string_view UseBlueSchemeAttr = "useBlueScheme";
    static constexpr std::string_view LibraryFrameWidthAttr = "libraryFrameWidth";
    static constexpr std::string_view LibraryFrameHeightAttr = "libraryFrameHeight";
    static constexpr std::string_view DefaultCompany = "KMB";
    static constexpr unsigned UserImagesCategory = 60020;

    Dioramix();
    virtual ~Dioramix();
    Dioramix(const Dioramix&) = delete;
    Dioramix& operator=(const Dioramix&) = delete;

    // The context whose scene, view, options and document Apply works on.
    void SetContext(DmControl::Context* context) { context_ = context; }

    // Drops the variations and charts and resets the values read from a
    // description; the target and the picture's flags stay.
    virtual void Reset();
    // The picture's frame on its slide (points) and its flags.
    virtual void SetTarget(double left, double top, double width, double height, bool frameMarker,
                           bool draftQuality, bool isTemporaryShape);
    // Parses the description; versions are reported by messages 2020 to
    // 2022, a text that cannot be read by 2023. True when it holds at least
    // one Scene or Chart element. The list shape index is kept either way.
    virtual bool LoadXmlText(std::string_view text, int listShapeIndex);
    // Fills the context's scene from a variation (-1: the default one),
    // then places the chart and the list texts. A description without that
    // variation changes nothing and is reported by message 2023.
    virtual void Apply(int variationIndex);
    virtual bool HasSchemeColorChanges() const { return schemeColorsChanged_; }
    virtual bool IsLibraryImage() const { return isLibraryImage_; }
    // An own library image that asks for the blue scheme.
    virtual bool UseBlueScheme() const { return ownLibraryImage_ && useBlueScheme_; }
    virtual bool IsVersionAtLeast(int major, int minor) const;
    virtual const std::vector<std::unique_ptr<SceneVariation>>& GetVariations() const { return variations_; }
    virtual int GetDefaultVariationIndex() const { return defaultVariation_; }
    virtual bool IsTemporaryShape() const { return isTemporaryShape_; }
    // The presentation's shape whose paragraphs become the list's texts;
    // empty when the index is 0.
    virtual PptShape GetListSourceShape() const;

    const std::vector<std::unique_ptr<ChartNode>>& GetCharts() const { return charts_; }
    int GetMajorVersion() const { return majorVersion_; }
    int GetMinorVersion() const { return minorVersion_; }
    int GetListShapeIndex() const { return listShapeIndex_; }
    bool IsOwnLibraryImage() const { return ownLibraryImage_; }
    double GetLibraryFrameWidth() const { return libraryFrameWidth_; }
    double GetLibraryFrameHeight() const { return libraryFrameHeight_; }
    const TargetFrame& GetTarget() const { return target_; }

private:
    DmControl::Context* context_ = nullptr;
    std::vector<std::unique_ptr<SceneVariation>> variations_;
    std::vector<std::unique_ptr<ChartNode>> charts_;
    int majorVersion_ = -1;
    int minorVersion_ = -1;
    int defaultVariation_ = 0;
    int listShapeIndex_ = 0;
    double libraryFrameWidth_ = 0.0;
    double libraryFrameHeight_ = 0.0;
    bool isLibraryImage_ = false;
    bool ownLibraryImage_ = false;
    bool useBlueScheme_ = true;
    bool schemeColorsChanged_ = false;
    TargetFrame target_{true, 0.0, 0.0, 0.0, 0.0};
    bool frameMarker_ = false;
    bool draftQuality_ = false;
    bool isTemporaryShape_ = false;
};

} // namespace DmData
