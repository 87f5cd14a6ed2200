/*
 * Tests the width and height logic of the image size dialog, first on plain text without a window
 * and then through the real dialog. Leaving an edit may scale the other field, while OK takes both
 * texts as they stand, and a text that is no integer yields no result. The dialog tests queue
 * their user actions before DoModal, since that call blocks until the dialog ends.
 */
#include "Platform/ui/Dialog.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/render/tests/PictureJobFakes.h"
#include "Server/render/windows/ImageSizeFields.h"
#include "Server/render/windows/SaveAsImageSizeDlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using DmRenderer::ImageSizeFields;
using Field = ImageSizeFields::Field;

namespace {

TEST(ImageSizeFieldsTest, LeavingAnEditKeepsTheAspectRatio) {
    struct Case {
        int width, height; // fields before
        ImageSizeFields::Controls typed;
        bool leaveWidth;
        // The field left behind scales the other from the old pair: width 400 gives 600 * 400 /
        // 800 = 300. In the last case 600 * 2000000000 / 1 does not fit an int and stops at the
        // largest one.
        int newWidth, newHeight; // fields after
    } cases[] = {
        {800, 600, {"400", "600", true}, true, 400, 300},
        {800, 600, {"333", "600", true}, true, 333, 249}, // 249.75 truncated
        {800, 600, {"800", "300", true}, false, 400, 300},
        {800, 600, {" +400 ", "600", true}, true, 400, 300},
        {800, 600, {"400", "600", false}, true, 400, 600}, // ratio not kept
        {800, 600, {"800", "100", false}, false, 800, 100},
        {0, 600, {"400", "600", true}, true, 400, 600}, // old width 0: nothing to scale by
        {800, 600, {"-400", "600", true}, true, -400, -300},
        {1, 600, {"2000000000", "600", true}, true, 2000000000, 2147483647}, // kept inside int
    };
    for (const Case& c : cases) {
        ImageSizeFields fields(c.width, c.height);
        EXPECT_TRUE(c.leaveWidth ? fields.LeaveWidth(c.typed) : fields.LeaveHeight(c.typed));
        EXPECT_EQ(fields.width, c.newWidth) << c.typed.width << " x " << c.typed.height;
        EXPECT_EQ(fields.height, c.newHeight) << c.typed.width << " x " << c.typed.height;
        // The text written back must show the scaled and limited value, not what was typed.
        EXPECT_EQ(fields.Write().height, std::to_string(c.newHeight));
    }
}

TEST(ImageSizeFieldsTest, TextThatIsNotAnIntegerIsRefused) {
    for (const char* text : {"", "abc", "12px", "1.5", "99999999999", " "}) {
        ImageSizeFields fields(800, 600);
        Field bad = Field::None;
        EXPECT_FALSE(fields.LeaveWidth({text, "600", true}, &bad)) << text;
        EXPECT_EQ(bad, Field::Width);
        EXPECT_EQ(fields.height, 600);
        // The width is valid here, so this shows that one bad field is enough to hold back the
        // whole result.
        EXPECT_FALSE(fields.Accept({"400", text, true}, &bad)) << text;
        EXPECT_EQ(bad, Field::Height);
        EXPECT_EQ(fields.resultWidth, 0); // no result: the dialog stays open
    }
}

TEST(ImageSizeFieldsTest, OkTakesTheSizeAsTyped) {
    // Enter while the width edit has the focus: the height is not scaled.
    ImageSizeFields fields(800, 600);
    // The ratio box is ticked, yet 600 stays: scaling belongs to leaving an edit, not to
    // accepting.
    ASSERT_TRUE(fields.Accept({"400", "600", true}));
    EXPECT_EQ(fields.resultWidth, 400);
    EXPECT_EQ(fields.resultHeight, 600);
}

using ImageSizeDialogTest = QtAppTest;

TEST_F(ImageSizeDialogTest, LeavingTheWidthEditThenOk) {
    using DmRenderer::SaveAsImageSizeDlg;
    SaveAsImageSizeDlg dlg(800, 600);
    Ui::Dialog& d = dlg.Dialog();
    EXPECT_EQ(d.Title(), "Image Size");
    EXPECT_EQ(d.Text(SaveAsImageSizeDlg::kWidthEdit), "800");
    EXPECT_TRUE(d.IsChecked(SaveAsImageSizeDlg::kKeepAspectRatio));
    // Queued, so that the actions run inside the event loop that DoModal starts; called directly
    // they would run before the dialog is modal.
    QMetaObject::invokeMethod(
        d.Widget(),
        [&] {
            d.SetText(SaveAsImageSizeDlg::kWidthEdit, "400");
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            // Takes the first line edit among the children, so the test depends on the width edit
            // being created before the height edit. The focus event is sent by hand and needs no
            // real keyboard focus.
            auto* edit = d.Widget()->findChildren<QLineEdit*>().value(0);
            QCoreApplication::sendEvent(edit, &out);
            d.SendCommand(Ui::IdOk);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(dlg.DoModal(), Ui::IdOk);
    EXPECT_EQ(d.Text(SaveAsImageSizeDlg::kHeightEdit), "300");
    EXPECT_EQ(dlg.Fields().resultWidth, 400);
    EXPECT_EQ(dlg.Fields().resultHeight, 300);
}

TEST_F(ImageSizeDialogTest, BadTextKeepsTheDialogOpen) {
    using DmRenderer::SaveAsImageSizeDlg;
    ScriptedBoxes boxes;
    // Collects message boxes instead of showing them, which would block the test. The service is
    // reset before the test ends because boxes is a local object.
    DmControl::SetMessageBoxService(&boxes);
    SaveAsImageSizeDlg dlg(800, 600);
    Ui::Dialog& d = dlg.Dialog();
    QMetaObject::invokeMethod(
        d.Widget(),
        [&] {
            d.SetText(SaveAsImageSizeDlg::kHeightEdit, "tall");
            d.SendCommand(Ui::IdOk);
            EXPECT_TRUE(d.IsVisible());
            // The refused OK left the dialog running, so something has to end it or DoModal would
            // not return.
            d.SendCommand(Ui::IdCancel);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(dlg.DoModal(), Ui::IdCancel);
    DmControl::SetMessageBoxService(nullptr);
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Please enter an integer."}));
}

} // namespace
