// The resolution dialog's window, off screen.
#include "Addin/ResolutionDialog.h"
#include "Addin/core/StringTable.h"
#include "Addin/core/frmResolution.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace DioramixAddIn;

namespace {

// Qt allows one QApplication per process, so it is a static made on first use. It keeps references
// to argc and argv, which must live as long, and it reads QT_QPA_PLATFORM while being constructed,
// so the variable is set first.
QApplication& App() {
    static int argc = 1;
    static char name[] = "addin_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Matches the whole text, with the & that marks the shortcut key. Returns null if no button has
// it.
QPushButton* ButtonNamed(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QStringList Texts(QWidget& w) {
    QStringList out;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        out << e->text();
    return out;
}

} // namespace

// The form holds pixels per 1000 points and the fields show pixels per inch or centimetre: 2000
// gives 2 x 72 = 144.00, or 2 x 28.35 = 56.70.
TEST(ResolutionDialog, ShowsConvertsRefusesAndConfirms) {
    App();
    StringTable strings;
    frmResolution form;
    form.BestQualityResolution_PixelsPer1000Points = 2000;
    ResolutionDialog dialog(form, strings);
    EXPECT_EQ("Image Resolution", dialog.windowTitle());
    EXPECT_EQ((QStringList{"50.40", "144.00", "90.00"}), Texts(dialog));
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("&Draft quality:"));
    EXPECT_TRUE(labels.contains("B&est quality for animated images:"));
    EXPECT_EQ(3, labels.count("screen pixels per inch"));

    // Centimetres, and back.
    auto* combo = dialog.findChild<QComboBox*>();
    ASSERT_NE(nullptr, combo);
    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it.
    emit combo->activated(1);
    EXPECT_EQ((QStringList{"19.85", "56.70", "35.44"}), Texts(dialog));
    EXPECT_TRUE(form.UseMetric);

    // A zero is refused with the message; the dialog stays open.
    dialog.findChildren<QLineEdit*>()[0]->setText("0");
    QString shown;
    // The message box blocks inside click() in its own event loop. The timer, queued beforehand,
    // fires in that loop, reads the text and closes the box.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    dialog.show();
    ButtonNamed(dialog, "OK")->click();
    EXPECT_EQ("The values are invalid.", shown);
    EXPECT_FALSE(form.SaveValues);
    EXPECT_EQ(dialog.result(), 0);

    ButtonNamed(dialog, "&Reset Values")->click();
    // Reset restores 2500 but keeps centimetres: 2.5 x 28.35 = 70.875, shown as 70.88.
    EXPECT_EQ((QStringList{"19.85", "70.88", "35.44"}), Texts(dialog));
    ButtonNamed(dialog, "OK")->click();
    EXPECT_TRUE(form.SaveValues);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(700, form.DraftQualityResolution_PixelsPer1000Points);
    EXPECT_EQ(2500, form.BestQualityResolution_PixelsPer1000Points);
}
