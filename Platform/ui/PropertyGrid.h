#pragma once
#include "Platform/ui/PropertyGridItems.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QIcon;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {

// A property grid: categories of items in two columns (caption and value)
// over a help pane that shows the description of the current item. Every
// item is bound to a field: the grid shows the field's value and, when the
// user changes it, writes the new value into the field and then calls the
// change handler with the item's id. Choices and true/false items are
// combo boxes, numbers are typed (the text's leading number counts; a text
// without one puts the old value back), flags are check boxes under their
// item.
//
// Needs a QApplication; use from the thread that made it.
class PropertyGrid : public QWidget {
public:
    struct Colors {
        unsigned helpBackground = 0xFFFFFF; // 0xRRGGBB
        unsigned lines = 0xC0C0C0;
        unsigned itemBackground = 0xFFFFFF;
        unsigned text = 0x000000;
    };

    // Where the pictures of choices come from: a choice's image id to its
    // picture. Without a source, choices show their texts alone.
    static void SetImageSource(std::function<QIcon(int image)> source);

    explicit PropertyGrid(QWidget* parent = nullptr);
    ~PropertyGrid() override;

    // Replaces every category and item; categories are expanded. Not from
    // inside the change handler.
    void SetContents(const PropertyGridContents& contents);
    void Clear();
    // Shows the bound values again; calls no handler.
    void Refresh();
    void SetChangeHandler(std::function<void(int id)> handler) { handler_ = std::move(handler); }
    void SetColors(const Colors& colors);

    bool HasItem(int id) const;
    void SetItemReadOnly(int id, bool readOnly);
    bool IsItemReadOnly(int id) const;
    // The shown value; empty for an unknown id.
    std::string ItemText(int id) const;
    // The items' ids in the order shown, and the categories' captions.
    std::vector<int> ItemIds() const;
    std::vector<std::string> CategoryCaptions() const;
    const PropertyItem* FindItem(int id) const;

    // Changes an item as the user does, through its editor: a choice's or
    // a true/false item's text, a flag's text with its new state, or a
    // typed number. False when the item is unknown, read-only or the text
    // is not one it offers.
    bool ChooseText(int id, const std::string& text);
    bool SetFlag(int id, const std::string& flagText, bool on);
    bool TypeText(int id, const std::string& text);

    // The caption and description the help pane shows now.
    std::string HelpText() const;
    QTreeWidget* Tree() const { return tree_; }

private:
    struct Row;

    Row* FindRow(int id);
    const Row* FindRow(int id) const;
    void ShowValue(Row& row);
    void Changed(Row& row);
    void ShowHelp(QTreeWidgetItem* current);

    QTreeWidget* tree_ = nullptr;
    QLabel* help_ = nullptr;
    std::vector<PropertyCategory> categories_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::function<void(int)> handler_;
    // Set while the grid itself puts values into its editors.
    bool showing_ = false;
};

} // namespace Ui
