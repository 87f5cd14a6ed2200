/*
 * Turns a frame's command bars into bytes and back. Save walks the bars once and appends the main
 * window's own docking state. For that format, Load first has Parse read the whole stream into
 * plain records, so the frame is untouched until the stream has proved complete. It then works in
 * a fixed order: make missing bars and set controls, remove extra bars, restore docking, and last
 * set visibility and tool tips. The tool-tip choice is a property on the frame, read by an
 * application-wide event filter.
 */
#include "Platform/ui/CommandBarsState.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QEvent>
#include <QIODevice>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <optional>

namespace Ui {

namespace {

constexpr quint32 kMagic = 0x444D4342; // "DMCB"
constexpr quint8 kWithControls = 1, kToolTipsOff = 2;
constexpr quint8 kCustomBar = 1, kVisibleBar = 2;
// Sanity limits against damaged counts.
constexpr quint32 kMostBars = 1000, kMostControls = 10000;
constexpr const char* kToolTipsOffProperty = "dmToolTipsOff";
constexpr const char* kToolTipFilterName = "dmToolTipFilter";

struct BarRecord {
    int id = 0;
    QString title;
    quint8 flags = 0;
    std::vector<int> controls;
    // The bar's first contents when the record was written.
    std::vector<int> original;
};

struct Layout {
    quint8 flags = 0;
    std::vector<BarRecord> bars;
    QByteArray docking;
};

// The count is checked before the loop, so a damaged one cannot make it run for billions of
// rounds. A read past the end yields zero and sets the status, which the last line tests once for
// the whole list.
bool ReadCommands(QDataStream& in, std::vector<int>& commands) {
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > kMostControls)
        return false;
    for (quint32 c = 0; c < count; ++c) {
        qint32 command = 0;
        in >> command;
        commands.push_back(command);
    }
    return in.status() == QDataStream::Ok;
}

void WriteCommands(QDataStream& out, const std::vector<int>& commands) {
    out << quint32(commands.size());
    for (int command : commands)
        out << qint32(command);
}

std::optional<Layout> Parse(const QByteArray& data) {
    QDataStream in(data);
    // Strings and byte arrays are encoded according to this version, so it must equal the one set
    // in Save.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    Layout layout;
    in >> magic >> version >> layout.flags >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != CommandBarsState::kVersion ||
        count > kMostBars)
        return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        BarRecord bar;
        qint32 id = 0;
        in >> id >> bar.title >> bar.flags;
        bar.id = id;
        if (layout.flags & kWithControls)
            if (!ReadCommands(in, bar.controls) || !ReadCommands(in, bar.original))
                return std::nullopt;
        if (in.status() != QDataStream::Ok || id <= 0)
            return std::nullopt;
        layout.bars.push_back(std::move(bar));
    }
    in >> layout.docking;
    // Bytes left over after the docking state also reject the layout.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return layout;
}

// Hides the tool tips of the bars of frames that turned them off.
class ToolTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        // Climbs from the widget that got the event to its toolbar, whose parent is still the
        // frame while it floats. Returning true swallows the tip.
        for (QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget())
            if (auto* bar = qobject_cast<QToolBar*>(w))
                if (QWidget* frame = bar->parentWidget())
                    return frame->property(kToolTipsOffProperty).toBool();
        return false;
    }
};

} // namespace

std::vector<std::uint8_t> CommandBarsState::Save(const QMainWindow& frame, bool withControls) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    const std::vector<QToolBar*> bars = CommandBars::Bars(frame);
    quint8 flags = withControls ? kWithControls : 0;
    if (!ToolTipsShown(frame))
        flags |= kToolTipsOff;
    out << kMagic << kVersion << flags << quint32(bars.size());
    for (QToolBar* bar : bars) {
        quint8 barFlags = 0;
        if (CommandBars::IsCustom(*bar))
            barFlags |= kCustomBar;
        // isHidden reflects the bar's own state, so a shown bar counts as visible even while its
        // frame is not on screen.
        if (!bar->isHidden())
            barFlags |= kVisibleBar;
        out << qint32(CommandBars::Id(*bar)) << bar->windowTitle() << barFlags;
        if (withControls) {
            WriteCommands(out, CommandBars::Controls(*bar));
            WriteCommands(out, CommandBars::Original(*bar));
        }
    }
    out << frame.saveState();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

bool CommandBarsState::Load(QMainWindow& frame, const std::vector<std::uint8_t>& bytes, bool withControls,
                            const BarControlMaker& maker) {
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // Layouts written before the bars' own records: the docking state alone,
    // which starts with its own marker.
    if (data.startsWith(QByteArray("\0\0\0\xff", 4)))
        return frame.restoreState(data);
    const std::optional<Layout> layout = Parse(data);
    if (!layout)
        return false;
    // Bytes saved without controls leave the records' lists empty; applying those could empty the
    // user's bars.
    const bool controls = withControls && (layout->flags & kWithControls);
    for (const BarRecord& record : layout->bars) {
        QToolBar* bar = CommandBars::Find(frame, record.id);
        if (!bar && (record.flags & kCustomBar))
            bar = CommandBars::AddCustom(frame, record.title, record.id);
        if (!bar)
            continue;
        if (CommandBars::IsCustom(*bar))
            bar->setWindowTitle(record.title);
        // A bar the program has since changed keeps its new contents.
        if (controls && CommandBars::Original(*bar) == record.original &&
            CommandBars::Controls(*bar) != record.controls)
            CommandBars::SetControls(*bar, record.controls, maker);
    }
    if (controls) {
        for (QToolBar* bar : CommandBars::Bars(frame)) {
            const int id = CommandBars::Id(*bar);
            const bool kept = std::any_of(layout->bars.begin(), layout->bars.end(),
                                          [id](const BarRecord& r) { return r.id == id; });
            if (!kept && CommandBars::IsCustom(*bar)) {
                // removeToolBar only hides the bar and takes it out of the layout. It stays a
                // child of the frame, where Bars would still find it, until it is deleted.
                frame.removeToolBar(bar);
                delete bar;
            }
        }
    }
    // restoreState matches toolbars by object name, so the bars made again above must exist by
    // now.
    if (!layout->docking.isEmpty())
        frame.restoreState(layout->docking);
    // restoreState sets visibility too, so the recorded flags are applied after it and win.
    for (const BarRecord& record : layout->bars)
        if (QToolBar* bar = CommandBars::Find(frame, record.id))
            bar->setVisible(record.flags & kVisibleBar);
    ShowToolTips(frame, !(layout->flags & kToolTipsOff));
    return true;
}

// A frame that was never given the property reads as false, so tips show by default.
bool CommandBarsState::ToolTipsShown(const QMainWindow& frame) {
    return !frame.property(kToolTipsOffProperty).toBool();
}

void CommandBarsState::ShowToolTips(QMainWindow& frame, bool shown) {
    frame.setProperty(kToolTipsOffProperty, !shown);
    // Turning tips on removes nothing, since the filter asks the property at each tip. The search
    // by name keeps it to one filter per frame, and as the frame's child it is destroyed with it.
    if (shown || !qApp || frame.findChild<QObject*>(kToolTipFilterName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ToolTipFilter(&frame);
    filter->setObjectName(kToolTipFilterName);
    qApp->installEventFilter(filter);
}

} // namespace Ui
