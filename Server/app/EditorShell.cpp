#include "Server/app/EditorShell.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/windows/TitledWindow.h"
#include "Platform/windows/WindowFunctions.h"
#include "Server/app/CDmApp.h"
#include "Server/app/ChartCommands.h"
#include "Server/app/EditTimes.h"
#include "Server/app/HeadlessMessageBoxService.h"
#include "Server/editor/dialogs/SignUpDlg.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/session/EndSignalWatcher.h"
#include "Server/editor/session/LinkSession.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/FileVersion.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/WindowHelpers.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace DmControl {

namespace {

constexpr std::uint32_t kShowWindow = 0x0018; // sent by a start that hands over
// Posted by the presentation program when its frame window moved or changed
// state, and when it came to the front.
constexpr std::uint32_t kFrameChanged = Windows::WM_APP;
constexpr std::uint32_t kFrameFocused = Windows::WM_APP + 3;
// How often the editor looks whether the presentation host is still there.
constexpr int kHostCheckMs = 1000;
constexpr int kSplashMs = 2500;
constexpr int kSplashWidth = 420;
constexpr int kSplashHeight = 160;

int sessionNumber = 0;
bool splashShown = false;

// The splash picture: a box in three shades beside the product's name, and
// its version and build lines in the text area. Warm shades: the splash
// stands over the picture for a moment and is never taken for an item
// drawn in the items' default blue.
QPixmap SplashPicture() {
    QPixmap picture(kSplashWidth, kSplashHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSplashHeight);
    sky.setColorAt(0.0, QColor(252, 251, 248));
    sky.setColorAt(1.0, QColor(238, 228, 210));
    painter.fillRect(picture.rect(), sky);
    // An extruded box seen from above and the right.
    const QPointF top[] = {{30, 50}, {80, 30}, {130, 50}, {80, 70}};
    const QPointF left[] = {{30, 50}, {80, 70}, {80, 130}, {30, 110}};
    const QPointF right[] = {{80, 70}, {130, 50}, {130, 110}, {80, 130}};
    painter.setPen(QPen(QColor(92, 52, 20), 1.5));
    painter.setBrush(QColor(246, 190, 110));
    painter.drawPolygon(top, 4);
    painter.setBrush(QColor(222, 140, 52));
    painter.drawPolygon(left, 4);
    painter.setBrush(QColor(170, 96, 30));
    painter.drawPolygon(right, 4);
    painter.setPen(QColor(92, 52, 20));
    painter.setFont(QFont("Verdana", 20, QFont::Bold));
    painter.drawText(QRect(160, 18, 250, 36), Qt::AlignLeft | Qt::AlignVCenter, "Dioramix");
    painter.setPen(Qt::black);
    painter.setFont(QFont("Verdana", 10));
    const std::string text = "Dioramix " + DmData::GetFileVersionText() + "\n" + LoadResourceString(2011) +
                             DmData::GetFileVersionText() + "\n\n3D pictures for your slides";
    painter.drawText(QRect(160, 60, 250, 90), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
    painter.setPen(QPen(QColor(92, 52, 20), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

// Closes the splash at the user's first click or key anywhere in the
// program: the edit has begun, and the splash must not stand in its way.
class SplashCloser : public QObject {
public:
    explicit SplashCloser(QSplashScreen* splash) : QObject(splash), splash_(splash) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel)
            QMetaObject::invokeMethod(splash_, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

private:
    QSplashScreen* splash_;
};

} // namespace

int GetSessionNumber() {
    return sessionNumber;
}

void ShowSplash() {
    ++sessionNumber;
    const UserOptions* options = Context::Instance().GetUserOptions();
    if (splashShown || (options && options->GetNoSplash()) || !qApp)
        return;
    // Clicks go through it to the editor, and it takes no keys from it.
    auto* splash =
        new QSplashScreen(SplashPicture(), Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                                               Qt::WindowDoesNotAcceptFocus);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    new SplashCloser(splash);
    splash->show();
    splash->repaint();
    QTimer::singleShot(kSplashMs, splash, &QWidget::close);
    splashShown = true;
}

int RunInteractiveEditor(const CDmCommandLineInfo&) {
    if (!qApp) {
        std::fprintf(stderr, "Dioramix1: the interactive editor is not available without a display\n");
        return 1;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    auto* link = dynamic_cast<DmRenderer::LinkRenderer*>(Context::Instance().GetPPTRenderer());
    DmView::DmDoc document;
    document.OnNewDocument();
    std::unique_ptr<DmView::LinkSession> session;
    if (link)
        session = std::make_unique<DmView::LinkSession>(*link);
    DmView::MainFrame frame(document);
    NoteEditTime("frame");
    InstallChartCommands(frame.GetCommands(), &frame);
    InstallChartEditHooks(frame.GetView(), &frame);
    frame.GetView().SetSessionLink(session.get());
    // The first picture and the first refined one of each edit are noted
    // (the view may show a later picture of the edit first).
    int noted = 0;
    frame.GetView().SetEditStartNotice([&noted] {
        NoteEditTime("edit opened");
        noted = 0;
        ShowSplash();
    });
    frame.GetView().SetPictureShownNotice([&noted](long picture) {
        if (picture >= 2 && noted < 2)
            NoteEditTime("first picture");
        if (picture >= 3 && noted < 3)
            NoteEditTime("refined picture");
        noted = std::max(noted, static_cast<int>(std::min(picture, 3L)));
    });
    // Ends at once unless something outside the editor asked for it.
    DmView::SignUpDlg().exec();

    // The frame as other processes see it: a later start finds it by class
    // and posts it WM_SHOWWINDOW; the add-in sends WM_CLOSE.
    // Its rectangle is the picture area: a start that hands over moves it
    // over the next picture before showing it.
    Windows::TitledWindow registered(FrameWindowClass, "Dioramix Editor", frame.GetInnerWindowRect(), false);
    QPointer<DmView::MainFrame> target(&frame);
    // Set once the add-in has closed the editor: the host is quitting, and
    // its going is no news to tell the user.
    bool closing = false;
    auto drain = [&registered, target, &closing] {
        while (std::optional<Windows::Message> m = registered.PeekMessage()) {
            if (!target)
                return;
            if (m->message == kShowWindow && m->wParam != 0) {
                Desktop::Rect area;
                if (!target->isVisible() && Windows::GetWindowRect(registered.GetHandle(), area))
                    target->PlaceOver(area);
                target->show();
                target->raise();
                target->activateWindow();
            } else if (m->message == kFrameChanged) {
                target->OnPresentationFrameChanged();
            } else if (m->message == kFrameFocused) {
                target->OnPresentationFrameFocused();
            } else if (m->message == Windows::WM_CLOSE) {
                // The add-in closes the editor as the host quits: the host
                // may be gone before the edit has put the picture back.
                // Nobody is left to answer a box: what fails goes to stderr.
                closing = true;
                if (target->isVisible()) {
                    MessageBoxService& boxes = GetMessageBoxService();
                    HeadlessMessageBoxService unattended;
                    SetMessageBoxService(&unattended);
                    try {
                        target->GetView().DiscardChanges();
                    } catch (const Automation::Exception& e) {
                        DmData::TraceException(e);
                    }
                    SetMessageBoxService(&boxes);
                }
                // Not quit(): a frame still shown would hold that back.
                QApplication::exit(0);
            }
        }
    };
    registered.SetArrivalNotify(
        [&frame, drain] { QMetaObject::invokeMethod(&frame, drain, Qt::QueuedConnection); });

    // The host gone mid-edit: the edit ends without writing and the editor
    // ends with it.
    QTimer hostCheck;
    const Windows::Handle handle = registered.GetHandle();
    QObject::connect(&hostCheck, &QTimer::timeout, &frame, [&frame, handle, &session, &closing] {
        if (closing || !handle || Windows::IsWindow(handle))
            return;
        const bool editing = frame.isVisible();
        frame.GetView().SetSessionLink(nullptr);
        session.reset();
        if (editing) {
            frame.GetView().DiscardChanges();
            GetMessageBoxService().ShowMessage(LoadResourceString(2018), MbOk | MbIconError);
        }
        QApplication::quit();
    });
    hostCheck.start(kHostCheckMs);

    // Ended by a signal (a logout, a kill): the edit ends as Discard ends
    // it, so the deck is left as it was, and the editor ends.
    DmView::EndSignalWatcher endSignals([target](int) {
        if (target && target->isVisible())
            target->GetView().DiscardChanges();
        QApplication::quit();
    });

    // The frame follows visibility in the broker, so that FindWindow tells
    // the truth about a resident editor.
    frame.SetVisibilityNotice([handle](bool visible) {
        if (handle)
            Windows::ShowWindow(handle, visible);
    });
    frame.SetMovedNotice([handle, &frame] {
        if (handle)
            Windows::MoveWindow(handle, frame.GetInnerWindowRect());
    });
    frame.show();
    NoteEditTime("shown");
    const int code = QApplication::exec();
    frame.SetVisibilityNotice({});
    frame.SetMovedNotice({});
    frame.GetView().SetSessionLink(nullptr);
    frame.GetView().SetPictureShownNotice({});
    return code;
}

} // namespace DmControl
