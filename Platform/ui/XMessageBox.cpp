/*
 * Shows a message and returns the chosen button, or returns a stored answer without asking. Show
 * looks for a stored answer first, then asks the process-wide prompter or, when none is set, the
 * Qt box, and stores the button if the user ticked the check box. The text's hash names the stored
 * value, so lookup and storage meet on the same text. Text with tabs goes through an HTML table on
 * its way into the Qt box.
 */
#include "Platform/ui/XMessageBox.h"

#include "Platform/registry/RegistryStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <mutex>

namespace Ui {

namespace {

std::mutex promptMutex;
MessageBoxPrompter& Prompter() {
    // Made at first use, so it exists even for a caller that runs during static initialisation.
    static MessageBoxPrompter prompter;
    return prompter;
}

// The default button is the first one, as the system's boxes have it.
MessageBoxAnswer AskWithQt(const MessageBoxRequest& request) {
    // No widget can be made without a QApplication, so the message goes to stderr and the most
    // declining button of the set is returned.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        switch (request.style & 0xF) {
        case MbOkCancel:
        case MbYesNoCancel:
            return {IdBoxCancel, false};
        case MbYesNo:
            return {IdBoxNo, false};
        default:
            return {IdBoxOk, false};
        }
    }
    // Owned by the active window, so that it stays above a topmost one.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(request.caption));
    if (const std::string table = MessageTextTable(request.text); !table.empty()) {
        box.setTextFormat(Qt::RichText);
        box.setText(QString::fromStdString(table));
    } else {
        // Set explicitly, because Qt would otherwise guess the format and could take a message
        // containing markup as rich text.
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromStdString(request.text));
    }
    // The style packs its parts into separate hex digits: 0x34 gives 4 (Yes and No) under the mask
    // 0xF and 0x30 (warning) here.
    switch (request.style & 0xF0) {
    case MbIconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case MbIconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MbIconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MbIconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    // The order matters: the first entry becomes the default button and the last is the fallback
    // answer.
    std::vector<Choice> choices;
    switch (request.style & 0xF) {
    case MbOkCancel:
        choices = {{QMessageBox::Ok, IdBoxOk}, {QMessageBox::Cancel, IdBoxCancel}};
        break;
    case MbYesNoCancel:
        choices = {
            {QMessageBox::Yes, IdBoxYes}, {QMessageBox::No, IdBoxNo}, {QMessageBox::Cancel, IdBoxCancel}};
        break;
    case MbYesNo:
        choices = {{QMessageBox::Yes, IdBoxYes}, {QMessageBox::No, IdBoxNo}};
        break;
    default:
        choices = {{QMessageBox::Ok, IdBoxOk}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(choices.front().button);
    QCheckBox* check = nullptr;
    if (request.style & MbDontShowAgain) {
        check = new QCheckBox(QObject::tr("Don't show again"));
        box.setCheckBox(check);
    }
    const int pressed = box.exec();
    MessageBoxAnswer answer;
    // Closing a box without a Cancel button chooses its last button (No),
    // the cautious one.
    answer.button = choices.back().id;
    for (const Choice& c : choices) {
        if (pressed == c.button)
            answer.button = c.id;
    }
    // Read while box is alive, since the check box belongs to it.
    answer.dontShowAgain = check && check->isChecked();
    return answer;
}

} // namespace

std::string MessageTextTable(const std::string& text) {
    if (text.find('\t') == std::string::npos)
        return {};
    const auto escaped = [](const std::string& part) {
        return QString::fromStdString(part).toHtmlEscaped().toStdString();
    };
    std::string html = "<table cellspacing=\"0\" cellpadding=\"0\">";
    std::size_t start = 0;
    // The <= gives an empty last line its row: "a\tb\n" has size 4, so start is 4 after the first
    // row, one empty row follows, and start becomes 5.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines may end in CR LF; only the LF was cut off by the search.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Leading spaces indent the row.
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            indent = line.size();
        std::string nbsp;
        for (std::size_t i = 0; i < indent; ++i)
            nbsp += "&nbsp;";
        line = line.substr(indent);
        const std::size_t tab = line.find('\t');
        html += "<tr>";
        if (tab == std::string::npos) {
            // A line of nothing but spaces is empty by now; the extra space keeps its row from
            // collapsing.
            html += "<td colspan=\"2\">" + nbsp + (line.empty() ? "&nbsp;" : escaped(line)) + "</td>";
        } else {
            std::string left = line.substr(0, tab);
            while (!left.empty() && left.back() == ' ')
                left.pop_back();
            // Skips the whole run of tabs and spaces, so "Size:\t\t 12" gives "Size:" and "12". It
            // is npos when nothing follows the tabs, which leaves the second cell empty.
            const std::size_t right = line.find_first_not_of("\t ", tab);
            // Runs of spaces inside a column are kept, as the text has them.
            QString key = QString::fromStdString(escaped(left));
            // Must come after the escaping, which would turn the & of each inserted entity into
            // text.
            key.replace(" ", "&nbsp;");
            html += "<td style=\"padding-right: 24px\">" + nbsp + key.toStdString() + "</td><td>" +
                    (right == std::string::npos ? std::string() : escaped(line.substr(right))) + "</td>";
        }
        html += "</tr>";
        start = end + 1;
    }
    return html + "</table>";
}

// store_ is a reference, so a store passed in must outlive this object.
XMessageBox::XMessageBox(std::string rememberKey, Registry::Store* store)
    : store_(store ? *store : Registry::CurrentUser()), rememberKey_(std::move(rememberKey)) {}

std::string XMessageBox::ValueName(const std::string& text) {
    // FNV-1a: stable across runs and builds.
    std::uint32_t hash = 2166136261u;
    // Bytes are taken unsigned: sign extension of those above 127 would alter the upper bits of
    // the hash and so the stored names.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    char name[16];
    std::snprintf(name, sizeof name, "%08x", static_cast<unsigned>(hash));
    return name;
}

int XMessageBox::RememberedAnswer(const std::string& text) const {
    if (rememberKey_.empty())
        return 0;
    const auto value = store_.GetValue(rememberKey_, ValueName(text));
    // A value of another type counts as no answer. 0 can mean "none" because no button has that
    // id.
    if (!value || value->type != Registry::ValueType::Dword)
        return 0;
    return static_cast<int>(value->dword);
}

int XMessageBox::Show(const std::string& text, const std::string& caption, unsigned style) {
    const bool remembers = (style & MbDontShowAgain) && !rememberKey_.empty();
    if (remembers) {
        if (const int answer = RememberedAnswer(text))
            return answer;
    }
    // Copied under the lock and called after its release, so a prompter may itself call
    // SetPrompter or show another box without a deadlock.
    MessageBoxPrompter prompter;
    {
        std::lock_guard lock(promptMutex);
        prompter = Prompter();
    }
    const MessageBoxRequest request{text, caption, style};
    const MessageBoxAnswer answer = prompter ? prompter(request) : AskWithQt(request);
    // Checks remembers again because a prompter can report the tick even for a box whose style has
    // no check box.
    if (remembers && answer.dontShowAgain)
        store_.SetDword(rememberKey_, ValueName(text), static_cast<std::uint32_t>(answer.button));
    return answer.button;
}

// A Show that has already taken its copy still uses the old prompter.
void XMessageBox::SetPrompter(MessageBoxPrompter prompter) {
    std::lock_guard lock(promptMutex);
    Prompter() = std::move(prompter);
}

} // namespace Ui
