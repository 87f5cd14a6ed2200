#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/link/BatchPicture.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/powerpoint/PptWrappers.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DmRenderer {

// What a batch job tells while it runs, and how it is stopped.
class BatchObserver {
public:
    virtual ~BatchObserver() = default;
    // Before picture `index` (1-based) of `total` is made.
    virtual void PictureStarting(int index, int total, const std::string& name, long slideIndex) = 0;
    // A picture that was not renewed, and why.
    virtual void PictureSkipped(const std::string& name, long slideIndex, const std::string& reason) = 0;
    // Asked between pictures: true ends the job there.
    virtual bool StopRequested() = 0;
};

// The presentation side of an edit and of the batch jobs: finds the picture
// selected in the presentation, opens its description, hides it and marks
// its frame while it is edited, and places a newly made picture where the
// old one was, with its stacking order, line, picture format, tags,
// animation, actions and rotation, before the old one is deleted.
class LinkRenderer : public PPTRenderer {
public:
    LinkRenderer();
    ~LinkRenderer() override;

    void Reset() override;

    // The colour behind the editor's scene: the scene's own, else the
    // current slide's (or master's) background, else white. With
    // avoidTextColour a background too close to the scheme's text colour
    // becomes its contrast.
    virtual DmData::COLORREF GetBackgroundColor(bool avoidTextColour);
    virtual void SetEditingExisting(bool editing) { editingExisting_ = editing; }
    // The editor window moved by so many screen pixels without changing its
    // size: while the edited picture is replaced, the new one goes as far
    // from its place.
    void MoveTarget(int dx, int dy);
    virtual bool IsEditingExisting() const { return editingExisting_; }

    // Remembers the slide (or master) the active window shows as the place
    // the new picture goes.
    virtual void CaptureTargetSlide();
    // Opens the first tagged picture of the selection: its frame and flags
    // become the description's target and its description is loaded. With
    // hide the picture is hidden and the selection cleared; a placeholder
    // picture of the side panel is deleted instead. False when there is no
    // such picture or its description is refused (nothing is hidden then).
    virtual bool EditSelectedImage(bool hide);

    // The end of an interactive edit: makes the picture of the current scene
    // and places it on the target slide (see GenerateAndPlaceImage). The new
    // shape, empty when none.
    virtual bool PlaceImageOnTarget(PptShape& newShape, bool improving, bool best, int antialiasLevel,
                                    const Desktop::Rect& windowRect);

    // The current scene as a picture file at best quality, pictureWidth x
    // pictureHeight pixels: a BMP, or a GIF when the scene is animated. On
    // failure message 2019 is shown, with the reason, and false returned. The view sizes are
    // the on-screen size the picture stands for.
    virtual bool WriteImageFile(const std::string& file, int viewWidth, int viewHeight, int pictureWidth,
                                int pictureHeight);
    // The on-screen size of the window rectangle (an empty one: the edited
    // picture, else the slide) and the best-quality picture size for it.
    // False, after message 2018, without the presentation program.
    virtual bool ComputeImagePixelSize(const Desktop::Rect& windowRect, Desktop::Size& screenSize,
                                       Desktop::Size& pictureSize);

    virtual void DeleteEditedShape();
    // Shows the old picture again as it was (and selects it when it was
    // shown).
    virtual void RestoreEditedShape();
    virtual void DeleteShapeFromTarget(const PptShape& shape);

    // A dashed text box where the picture is while it is edited; it holds
    // the description so that an editor that ended abnormally can be
    // reopened from it. innerWindowRect: the editor window's inside, in
    // screen pixels.
    virtual void AddFrameMarker(const Desktop::Rect& innerWindowRect);
    virtual void RemoveFrameMarker();
    const PptShape& GetFrameMarker() const { return frameMarker_; }

    // The editor window's size over the slide's size in screen pixels;
    // false when the presentation program is not running.
    virtual bool GetWindowToSlideScale(const Desktop::Rect& innerWindowRect, double& x, double& y);
    // The same for the editor window's inside as the source gives it.
    bool GetWindowToSlideScale(double& x, double& y) override;
    void SetInnerWindowRectSource(std::function<Desktop::Rect()> source) {
        innerWindowRect_ = std::move(source);
    }

    // Batch jobs. Update (force) renews every tagged picture, improve
    // renews those below best quality (and with force makes every one
    // best). The count renewed; -1 when declined or when nothing could be
    // done for a failure.
    virtual int UpdateSelectedImages(bool improve, bool force);
    virtual int UpdateAllImages(bool improve, bool force);
    // The pictures of one range of a slide (or master).
    virtual int UpdateImagesInRange(const PptSlide& slide, const PptMaster& master,
                                    const PptShapeRange& range, bool improve, bool force);
    // Deletes the stored pictures of the data slide no picture uses; the
    // count deleted.
    virtual int CompressData();
    // Adds the stored picture names the tagged pictures of the shapes use;
    // false when a description could not be read (its names are unknown).
    virtual bool CollectUsedPictures(const PptShapes& shapes, std::set<std::string>& used);

    // Picture pixels per point for draft or best quality.
    virtual double GetResolutionFactor(bool best);
    // The quality-level tag as a number, 3 when absent.
    virtual int GetQualityLevel(const PptTags& tags);

    // Makes the picture of the description and replaces the edited shape
    // by it (or, without one, adds it at the window's place). On failure
    // the old picture is given back and false returned.
    virtual bool GenerateAndPlaceImage(PptShape& newShape, const PptSlide& slide, const PptMaster& master,
                                       bool improving, bool best, int antialiasLevel,
                                       const Desktop::Rect& windowRect, const std::string& description);
    virtual bool InsertPicture(PptShape& newShape, const PptApplication& app, const PptSlide& slide,
                               const PptMaster& master, const Desktop::Rect& windowRect,
                               const std::string& file, int pictureType, bool complete,
                               const std::string& description);
    virtual void CopyShapeProperties(const PptShape& oldShape, const PptShape& newShape,
                                     const PptSlide& slide, const PptMaster& master);
    // The same once the new shape stands where the old one did.
    void CopyShapePropertiesAfterOrder(const PptShape& oldShape, const PptShape& newShape,
                                       const PptSlide& slide, const PptMaster& master);
    // The background of the slide (or master) a picture goes on.
    virtual DmData::COLORREF TargetBackground(const PptSlide& slide, const PptMaster& master);

    // Makes the active window's pane of the view type (1 slide, 2 slide
    // master, 8 title master) the active one; false when it has none.
    virtual bool ActivatePane(const PptApplication& app, long viewType);
    // Shows the slide (in the slide pane) or the master (in a master view)
    // the new picture goes on.
    virtual void ShowTargetSlide(const PptApplication& app, const PptSlide& slide);
    virtual void ShowTargetMaster(const PptApplication& app, const PptMaster& master);

    // Where the picture goes, in points: the edited picture's bounds while
    // it is being replaced, else the window rectangle on the slide.
    virtual void GetTargetRect(const PptApplication& app, const Desktop::Rect& windowRect, float& left,
                               float& top, float& width, float& height);
    // A screen rectangle as slide points; false (outputs 0) when the window
    // maps every point to the same pixel.
    virtual bool ConvertWindowRectToSlidePoints(const PptApplication& app, const Desktop::Rect& rect,
                                                float& left, float& top, float& width, float& height);

    // The program and arguments that start a picture process (see
    // RunBatchPictureProcess); with one, a batch job of several pictures
    // makes them side by side in such processes. Empty: every picture is
    // made in this process.
    void SetPictureProcessCommand(std::vector<std::string> command) { pictureProcess_ = std::move(command); }

    // Batch jobs report progress and skipped pictures here; null: nowhere.
    void SetBatchObserver(BatchObserver* observer) { observer_ = observer; }
    // After a batch job: true when a failure ended it early (pictures
    // renewed before it stay renewed), and whether the user stopped it.
    bool BatchFailed() const { return batchFailed_; }
    bool BatchStopped() const { return batchStopped_; }
    // The pictures a batch job did not renew, with the reason.
    const std::vector<std::string>& BatchProblems() const { return batchProblems_; }

    const std::string& GetEditedName() const { return editedName_; }
    const PptShape& GetEditedShape() const { return editedShape_; }
    const PptSlide& GetTargetSlide() const { return targetSlide_; }
    const PptMaster& GetTargetMaster() const { return targetMaster_; }

private:
    // A picture a batch job renews.
    struct BatchItem {
        PptSlide slide;
        PptMaster master;
        long slideIndex = 0; // 0 on a master
        long position = 0;   // its place in the stacking order of its slide's shapes
        PptShape shape;
        std::string name;
    };
    // What the job read and made of one picture before placing it.
    struct PreparedPicture {
        std::vector<std::string> held; // messages held while it was prepared ahead
        std::string problem;           // why it is left as it was; empty: it is made
        std::string failure;           // a failure that ends the job here
        long visibility = -1;
        bool frameMarker = false;
        std::string tagText; // the description its tag will hold
        BatchPictureJob job;
        bool submitted = false;
    };
    // What a placement writes, read before.
    struct Placement {
        float left = 0, top = 0, width = 0, height = 0;
        long position = 0; // stacking position of the old picture; 0: read it
        bool frameMarker = false;
        std::string tagText;
    };

    // Adds the pictures of the collection (a slide's shapes, a range) that
    // the job renews, in order. With cleanUp, pictures a job left pending
    // are resolved first (see ResolvePending); without, they are passed by.
    template <class Collection>
    void CollectBatchItems(const PptSlide& slide, const PptMaster& master, const Collection& shapes,
                           bool cleanUp, bool improve, bool force, std::vector<BatchItem>& items);
    // A picture placed by a job that ended before the old one was deleted:
    // deleted when the old one is still there (true), else it stays as the
    // renewed picture and loses its mark.
    bool ResolvePending(const PptShapes& shapes, const PptShape& shape, const std::string& oldId);
    // Renews the pictures in order; the count renewed.
    int RunBatch(std::vector<BatchItem>& items, bool improve, bool force);
    bool PrepareBatchPicture(const BatchItem& item, bool improve, PreparedPicture& prepared);
    void PrepareAhead(std::vector<BatchItem>& items, int index, int turn, bool improve,
                      PreparedPicture& prepared);
    bool PlaceBatchPicture(const BatchItem& item, const PreparedPicture& prepared,
                           const BatchPictureResult& made);
    // After the connection to the presentation broke: attaches again and
    // finds the pictures from `from` on again. False when that fails.
    bool Reconnect(std::vector<BatchItem>& items, std::size_t from);
    // The colour scheme and background a picture is made with: its slide's,
    // read once per job, or its master's, read each time (masters share the
    // slide index 0).
    struct SlideLook {
        std::vector<DmData::COLORREF> schemeColors;
        DmData::COLORREF background = 0;
    };
    SlideLook LookOf(const BatchItem& item);
    bool PlacePicture(PptShape& newShape, const PptSlide& slide, const PptMaster& master,
                      const std::string& file, int pictureType, bool complete, const Placement& placement);
    bool WantsRenewal(const PptShape& shape, bool improve, bool force);
    void NoteProblem(const std::string& name, long slideIndex, const std::string& reason);
    void ShowFailure(const std::exception& failure);

    std::string editedName_;
    bool editingExisting_ = false;
    PptShape editedShape_;
    long savedVisibility_ = -1;
    PptSlide targetSlide_;
    PptMaster targetMaster_;
    PptShape frameMarker_;
    // The hidden picture that an opened frame marker stands for; deleted
    // once the new picture is placed.
    PptShape hiddenOriginal_;
    Desktop::Point targetMove_; // screen pixels, see MoveTarget
    std::function<Desktop::Rect()> innerWindowRect_;

    std::vector<std::string> pictureProcess_;
    BatchObserver* observer_ = nullptr;
    // Read once per batch job: the slide size, each slide's scheme and
    // background.
    float jobSlideWidth_ = 0, jobSlideHeight_ = 0;
    std::map<long, SlideLook> jobLooks_;
    long viewSlide_ = 0;
    int batchIndex_ = 0;
    int batchTotal_ = 0;
    bool batchFailed_ = false;
    bool batchStopped_ = false;
    std::vector<std::string> batchProblems_;
};

// The first tagged picture of the presentation's selection; empty when none.
PptShape FindSelectedImageShape();
// The tagged pictures of the current slide: position to name.
std::map<long, std::string> CollectSlideImageShapes();

} // namespace DmRenderer
