#pragma once
#include <QDialog>

#include <functional>
#include <string>

namespace DioramixPanel {

// Dialog 170: the online library could not be reached. Offers to update
// manually (opens the local library folder and the library update page), to
// try again, or to cancel.
class LibraryConnectionDlg : public QDialog {
    Q_OBJECT
public:
    LibraryConnectionDlg(QWidget* parent, const std::string& folder, const std::string& updatePage);
    bool TryAgain() const { return tryAgain_; }

    // Whether the library host answers, asking the user again after each
    // failed check. ping is the check; ask shows the dialog and says whether
    // the user chose to try again.
    static bool CheckLibraryHost(const std::function<bool()>& ping, const std::function<bool()>& ask);

private:
    void UpdateManually();

    std::string folder_;
    std::string updatePage_;
    bool tryAgain_ = false;
};

} // namespace DioramixPanel
