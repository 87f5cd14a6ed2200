/*
 * Exercises item commands from three sides: run through the command history, wrapped by hand
 * around a direct change, and built from the current selection. The state being saved is one
 * number per item, kept in a map outside the items, so a memento is a copied int. A command
 * receives one memento as a prototype and asks it to create the others, which means the prototype
 * has to be set before a capture. The before capture must precede the change and the after capture
 * must follow it, because undo and redo are checked against those saved numbers.
 */
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/Context.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/CommandHistory.h"

#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/model/tests/support/TestItems.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using DmData::DisplayItem;
using DmData::Memento;
using DmView::ItemCommand;

namespace {

// Items of these tests are plain numbers, known by address; the mementos
// save and restore the number.
struct Items {
    // Only the addresses of these ints matter: they serve as map keys and must not be dereferenced
    // as items. An index has to be 0 to 3.
    int storage[4] = {};
    std::map<DisplayItem*, int> value;
    // Raised by the memento constructor and lowered by its destructor, so 0 at the end of a test
    // means that the prototype is gone too.
    int mementosAlive = 0;

    DisplayItem* operator[](int i) { return reinterpret_cast<DisplayItem*>(&storage[i]); }
};

class ValueMemento : public Memento {
public:
    ValueMemento(Items& items, int saved) : items_(items), saved_(saved) { ++items_.mementosAlive; }
    ~ValueMemento() override { --items_.mementosAlive; }
    // Ignores its own saved number and reads the item's current one, which lets one object serve
    // as prototype for all items. An item without an entry in the map gets one with the value 0.
    std::unique_ptr<Memento> CreateFor(DisplayItem* item) override {
        return std::make_unique<ValueMemento>(items_, items_.value[item]);
    }
    void RestoreTo(DisplayItem* item) override { items_.value[item] = saved_; }

private:
    // The destructor writes through this reference, so the Items object must outlive its mementos.
    // The tests declare it before the command or history that owns them.
    Items& items_;
    int saved_;
};

// Adds a fixed amount to each of its items; captures all of them.
class AddCmd : public ItemCommand {
public:
    AddCmd(Items& model, const DmData::ItemSet& set, int amount)
        : ItemCommand(nullptr, nullptr, set), model_(model), amount_(amount) {
        // The 0 is a placeholder, since CreateFor takes the number from the map.
        SetMementoMaker(std::make_unique<ValueMemento>(model, 0));
    }
    // Needed for any capture: the base class collects nothing, so without this override there
    // would be no mementos to undo with.
    void CollectItems(DmData::ItemSet& out) override { out.insert(items_.begin(), items_.end()); }
    // Adds each time it runs, so a second run is visible in the number, unlike a restore.
    void ApplyToItem(DisplayItem* item) override { model_.value[item] += amount_; }

private:
    Items& model_;
    int amount_;
};

TEST(ItemCommandTest, UndoAndRedoRoundTripThroughTheRecordedMementos) {
    Items items;
    items.value = {{items[0], 10}, {items[1], 20}};
    DmView::CommandHistory history;
    history.ExecuteAndRecord(std::make_unique<AddCmd>(items, DmData::ItemSet{items[0], items[1]}, 5), 3000);
    EXPECT_EQ(items.value[items[0]], 15);
    EXPECT_EQ(items.value[items[1]], 25);

    // The second round shows that undo and redo do not use up the mementos.
    for (int round = 0; round < 2; ++round) {
        history.Undo();
        EXPECT_EQ(items.value[items[0]], 10);
        EXPECT_EQ(items.value[items[1]], 20);
        history.Redo();
        EXPECT_EQ(items.value[items[0]], 15);
        EXPECT_EQ(items.value[items[1]], 25);
    }
    history.Clear();
    EXPECT_EQ(items.mementosAlive, 0);
}

TEST(ItemCommandTest, SnapshotAroundADirectChangeRedoesTheCapturedAfterState) {
    Items items;
    items.value = {{items[0], 1}, {items[1], 2}};
    // The 100 must never show up: if redo ran the command on the restored 1, the result would be
    // 101 and not 7.
    auto command = std::make_unique<AddCmd>(items, DmData::ItemSet{items[0], items[1]}, 100);
    command->CaptureBefore();
    items.value[items[0]] = 7; // the direct change
    items.value[items[1]] = 8;
    command->CaptureAfter();
    command->CaptureAfter(); // the first capture wins
    // Written after the first after-capture. If a later capture replaced it, redo would give 9.
    items.value[items[0]] = 9;
    command->CaptureAfter();

    DmView::CommandHistory history;
    // The change is already made, hence Record and not ExecuteAndRecord.
    history.Record(std::move(command), 3059);
    history.Undo();
    EXPECT_EQ(items.value[items[0]], 1);
    EXPECT_EQ(items.value[items[1]], 2);
    history.Redo(); // the captured state, not "add 100"
    EXPECT_EQ(items.value[items[0]], 7);
    EXPECT_EQ(items.value[items[1]], 8);
}

TEST(ItemCommandTest, PlainItemCommandWithoutMakerTakesNoMementos) {
    Items items;
    class Plain : public ItemCommand {
    public:
        explicit Plain(DisplayItem* item) : ItemCommand(nullptr, nullptr, DmData::ItemSet{item}) {}
    };
    auto command = std::make_unique<Plain>(items[0]);
    ItemCommand* raw = command.get();
    command->CaptureBefore();
    EXPECT_TRUE(raw->GetBeforeMementos().empty()); // the base collects nothing
    EXPECT_TRUE(raw->Contains(items[0]));
    EXPECT_FALSE(raw->Contains(items[1]));
    // Null is the normal answer without a maker, so callers have to allow for it.
    EXPECT_EQ(raw->TakeMemento(items[0]), nullptr);
}

TEST(ItemCommandTest, RootCommandOverAnEmptySelectionDoesNothingButIsListed) {
    DmTest::ContextFixture fixture;
    DmControl::Context& context = DmControl::Context::Instance();
    auto command = std::make_unique<DmView::RootCommand>(*context.GetSelection());
    EXPECT_TRUE(command->GetItemSet().empty());
    EXPECT_EQ(command->GetScene(), context.GetScene());
    EXPECT_EQ(command->GetSelection(), context.GetSelection());

    DmView::CommandHistory& history = *context.GetHistory();
    history.ExecuteAndRecord(std::move(command), 3000);
    history.Undo();
    history.Redo();
    // After the redo the command is back on the undo side, which the argument false selects.
    EXPECT_EQ(history.GetNames(false), (std::vector<std::string>{"Fill Color"}));
}

TEST(ItemCommandTest, RootCommandCapturesTheSelectedItems) {
    DmTest::ContextFixture fixture;
    DmControl::Context& context = DmControl::Context::Instance();
    Items items;
    // A real item this time, because it has to go through the selection. Its number still lives in
    // the map, keyed by address.
    DisplayItem* selected = DmTest::TestItem::Add(*context.GetScene());
    items.value = {{selected, 4}};
    context.GetSelection()->Select(selected, false);

    auto command = std::make_unique<DmView::RootCommand>(*context.GetSelection());
    command->SetMementoMaker(std::make_unique<ValueMemento>(items, 0));
    command->CaptureBefore();
    ASSERT_EQ(command->GetBeforeMementos().size(), 1u);
    EXPECT_TRUE(command->GetBeforeMementos().contains(selected));
    items.value[selected] = 5;
    // Undo needs only the before state here: the command was neither executed nor recorded, and 5
    // goes back to 4.
    command->Undo();
    EXPECT_EQ(items.value[selected], 4);
}

} // namespace
