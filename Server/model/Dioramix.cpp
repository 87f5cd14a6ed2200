/*
 * Loads an image description in two steps. LoadXmlText parses the text, checks version and limits,
 * and keeps the Scene and Chart elements unread; Apply later reads one chosen variation into the
 * context's scene, then adds the first chart and the list texts taken from a presentation shape.
 * SetTarget supplies the frame and flags that Apply uses, so it has to come before Apply, but it
 * may come before or after loading because Reset leaves its values alone. Without a context that
 * has a scene, Apply does nothing.
 */
#include "Server/model/Dioramix.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/Context.h"
#include "Server/model/DescriptionLimits.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/WaitCursor.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/SceneChart.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperSlides.h"

namespace DmData {

// The element is kept because Apply reads its content later, after the document local to
// LoadXmlText has gone out of scope.
SceneVariation::SceneVariation(const XmlElement& element)
    : title_(GetAttributeString(element, TitleAttr, "")),
      isDefault_(GetAttributeBool(element, IsDefaultAttr, false)), element_(element) {}

// Inside the constructor and the destructor the call reaches this class's Reset, never an override
// in a derived class.
Dioramix::Dioramix() {
    Reset();
}

Dioramix::~Dioramix() {
    Reset();
}

void Dioramix::Reset() {
    variations_.clear();
    charts_.clear();
    majorVersion_ = -1;
    minorVersion_ = -1;
    defaultVariation_ = 0;
    listShapeIndex_ = 0;
    libraryFrameWidth_ = 0.0;
    libraryFrameHeight_ = 0.0;
    isLibraryImage_ = false;
    ownLibraryImage_ = false;
    useBlueScheme_ = true;
}

void Dioramix::SetTarget(double left, double top, double width, double height, bool frameMarker,
                         bool draftQuality, bool isTemporaryShape) {
    target_ = TargetFrame{true, left, top, width, height};
    frameMarker_ = frameMarker;
    draftQuality_ = draftQuality;
    isTemporaryShape_ = isTemporaryShape;
}

bool Dioramix::LoadXmlText(std::string_view text, int listShapeIndex) {
    WaitCursor wait(context_);
    Reset();
    // The two flags differ: failed means the text is not a readable description and brings up the
    // load error at the end, while result tells whether there is something to apply. A refused
    // version or an exceeded limit clears failed, so no second message follows.
    bool failed = true;
    bool result = false;
    // Tested before parsing, so an oversized text never costs the memory of a document tree.
    if (const std::string problem = DescriptionSizeProblem(text.size()); !problem.empty()) {
        ShowDescriptionLimitMessage(problem);
        return false;
    }
    XmlDocument document;
    const XmlElement root =
        !text.empty() && LoadXmlIntoDocument(document, text) ? document.DocumentElement() : XmlElement();
    if (root && root.NameIsNoCase(RootElementName)) {
        const std::string company = GetAttributeString(root, LibraryCompanyAttr, DefaultCompany);
        const std::string category = GetAttributeString(root, LibraryCategoryAttr, "");
        useBlueScheme_ = GetAttributeBool(root, UseBlueSchemeAttr, true);
        // A category alone makes it a library image. It counts as an own one when the company is
        // the default, which a missing attribute also gives, and the category is not the user
        // images' name from the resources.
        if (!category.empty()) {
            isLibraryImage_ = true;
            ownLibraryImage_ =
                company == DefaultCompany && category != DmControl::LoadResourceString(UserImagesCategory);
        }
        libraryFrameWidth_ = GetAttributeDouble(root, LibraryFrameWidthAttr, 0.0);
        libraryFrameHeight_ = GetAttributeDouble(root, LibraryFrameHeightAttr, 0.0);
        const std::optional<int> major = ReadMajorVersion(root);
        majorVersion_ = major.value_or(-1);
        minorVersion_ = GetAttributeInt(root, MinorVersionAttr, -1);
        // Without a major version the description is refused with no message from here.
        if (!major) {
            failed = false;
        } else if (majorVersion_ >= 2) {
            ShowDescriptionMessage(MsgLaterMajorVersion);
            failed = false;
        } else if (majorVersion_ <= 0) {
            ShowDescriptionMessage(MsgEarlierMajorVersion);
            failed = false;
        } else {
            // Only major version 1 gets this far. A later minor version brings a message, yet
            // loading goes on.
            if (minorVersion_ > DescriptionMinorVersion)
                ShowDescriptionMessage(MsgLaterMinorVersion);
            for (const XmlElement& child : root.ChildElements()) {
                if (IsSceneElement(child)) {
                    variations_.push_back(std::make_unique<SceneVariation>(child));
                    // When several variations claim to be the default, the last one wins; when
                    // none does, index 0 stays.
                    if (variations_.back()->IsDefault())
                        defaultVariation_ = static_cast<int>(variations_.size()) - 1;
                } else if (SceneChart::IsChartElement(child)) {
                    charts_.push_back(std::make_unique<ChartNode>(child));
                }
            }
            result = !variations_.empty() || !charts_.empty();
            failed = false;
            // Every variation is checked, not just the default one, since Apply may be asked for
            // any of them. One problem refuses the whole description, charts included.
            for (const auto& variation : variations_)
                if (const std::string problem = SceneLimitProblem(variation->GetElement());
                    !problem.empty()) {
                    ShowDescriptionLimitMessage(problem);
                    result = false;
                    break;
                }
        }
    }
    // Drops what was collected before the refusal, so Apply cannot use it. The version and library
    // values stay readable.
    if (!result && !failed) {
        variations_.clear();
        charts_.clear();
    }
    listShapeIndex_ = listShapeIndex;
    if (failed)
        ShowDescriptionMessage(MsgLoadError);
    return result;
}

void Dioramix::Apply(int variationIndex) {
    if (variationIndex == -1)
        variationIndex = defaultVariation_;
    Scene* scene = context_ ? context_->GetScene() : nullptr;
    if (!scene)
        return;
    // A description of charts alone, or an index it does not hold, has no
    // scene to apply.
    if (variationIndex < 0 || variationIndex >= static_cast<int>(variations_.size())) {
        ShowDescriptionMessage(MsgLoadError);
        return;
    }

    scene->Reset();
    schemeColorsChanged_ = false;
    try {
        scene->ReadXml(variations_[variationIndex]->GetElement(), majorVersion_, minorVersion_,
                       schemeColorsChanged_, target_, libraryFrameWidth_, libraryFrameHeight_);
    } catch (const std::exception&) {
        // A read that throws midway may leave items behind, so the scene is emptied again; the
        // steps below still run on it.
        scene->Reset();
        ShowDescriptionMessage(MsgLoadError);
    }

    if (isTemporaryShape_) {
        // The context needs no test from here on, because the scene was obtained through it.
        DmControl::UserOptions* options = context_->GetUserOptions();
        DmView::EditorView* view = context_->GetView();
        if (view && (scene->GetAutosize() || (options && options->GetDefaultAutoSize())))
            view->SetAutosize(true);
    }

    if (!charts_.empty()) {
        std::unique_ptr<SceneChart> chart =
            SceneChart::Read(charts_.front()->GetElement(), target_.width, target_.height);
        // The raw pointer is taken before the move empties chart. Generate runs once the scene
        // already owns the chart.
        if (SceneChart* created = chart.get()) {
            scene->SetChart(std::move(chart));
            created->Generate(*scene);
        }
    }

    // The list texts come from PowerPoint through automation, which can fail at any call. Such a
    // failure is only reported, and the image stays without them.
    try {
        if (PptShape shape = GetListSourceShape()) {
            const std::vector<std::string> texts = PPHelper::GetShapeParagraphTexts(shape, false);
            const double fontSize = PPHelper::GetShapeFontSize(shape);
            if (!texts.empty())
                scene->SetListData(texts, fontSize);
        }
    } catch (const Automation::Exception& failure) {
        if (DmControl::Reporter* reporter = context_->GetReporter())
            reporter->AddMessage(failure.what());
    }

    scene->SetFrameMarker(frameMarker_);
    scene->SetDraftQuality(draftQuality_);
    scene->LoadDataSlidePictures();
    // Filling the scene is not an edit by the user, so the modified flag is cleared after all the
    // changes. The views are updated last and show the finished scene.
    context_->SetModified(false);
    context_->UpdateAllViews();
}

// The minor version counts only when the major ones are equal: version 1.5 is at least 1.3, and
// 2.0 is at least 1.9. With nothing loaded the major version is -1, so the answer is no for 0 and
// above.
bool Dioramix::IsVersionAtLeast(int major, int minor) const {
    if (major == majorVersion_)
        return minorVersion_ >= minor;
    return major < majorVersion_;
}

PptShape Dioramix::GetListSourceShape() const {
    if (listShapeIndex_ == 0)
        return PptShape();
    return PPHelper::GetShapeByIndex(PPHelper::GetApplication(), listShapeIndex_);
}

} // namespace DmData
