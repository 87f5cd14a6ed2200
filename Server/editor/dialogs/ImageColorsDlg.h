#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace DmView {

// Asks whether a picture keeps the presentation's colours or takes back its
// own (a library image's original colours, or the colours it was saved
// with before the presentation's scheme changed). Modeless: a choice hides
// it; the view keeps it (a QPointer, cleared when it goes) until the edit
// ends.
class ImageColorsDlg : public QDialog {
public:
    static constexpr int IdCurrentColors = 1205;
    static constexpr int IdOriginalColors = 1206;
    static constexpr int IdAlwaysUse = 1207;

    // library: a library image; stored: passed to the scene when its stored
    // colours are restored.
    ImageColorsDlg(QWidget* parent, bool library, bool stored);

    void OnCurrentColors();
    void OnOriginalColors();
    QWidget* Control(int id) const;
    QString Question() const;

private:
    // Remembers the choice when "always" is ticked and says where to change it.
    void Remember(bool schemeColors);

    bool library_;
    bool stored_;
    QLabel* question_;
    QPushButton* current_;
    QPushButton* original_;
    QCheckBox* alwaysUse_;
};

} // namespace DmView
