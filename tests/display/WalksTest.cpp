// Walks of the program on a real display, each the steps a person takes, with real mouse and
// keys through the X server.
#include "display/RealDisplay.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace tarvik::test::display {
namespace {

class Walk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(d.fault().isEmpty()) << d.fault().toStdString();
        ASSERT_TRUE(d.startProgram()) << d.fault().toStdString();
    }
    void TearDown() override { EXPECT_TRUE(d.fault().isEmpty()) << d.fault().toStdString(); }

    // A new folder from the easy menu, as the first start shows it.
    bool newFolder() {
        d.click(d.shownAction(QStringLiteral("Folder")));
        // The keys go to it once it is the active window, and a click finds its cells once the
        // window manager has done with its size.
        return d.waitUntil([&] {
            return d.activeWindow().contains(QStringLiteral("Folder Master"));
        }) && d.settled([&] { return d.cell(QStringLiteral("GrdPass"), 1, 0); });
    }
    // Types into a cell after a click on it, and leaves it with Return.
    void typeInto(const QString &grid, int row, int col, const QString &text) {
        d.click(d.cell(grid, row, col));
        d.type(text);
        d.key(QStringLiteral("Return"));
    }
    std::string cellText(const QString &grid, int row, int col, const char *expected) {
        return d.eventually([&] { return d.cellText(grid, row, col); },
                            QString::fromUtf8(expected))
            .toStdString();
    }

    RealDisplay d;
};

const QString GrdPass = QStringLiteral("GrdPass");
constexpr int Last = 0, FirstName = 1;

// A double-click between two letters of a passenger's name puts the caret there, whether the
// click comes from another cell, lands on the current cell with its editor closed, or lands in
// the editor a click opened; a capital typed then (Shift first, as a keyboard sends it) goes in
// there.
TEST_F(Walk, ADoubleClickInAPassengerNamePutsTheCaretWhereItLands) {
    ASSERT_TRUE(newFolder());
    typeInto(GrdPass, 1, Last, QStringLiteral("Smith"));
    d.type(QStringLiteral("John"));
    d.key(QStringLiteral("Return"));
    ASSERT_EQ(cellText(GrdPass, 1, FirstName, "John"), "John")
        << QJsonDocument(d.state()).toJson().toStdString();

    // From another cell (the title list has the keyboard now).
    d.doubleClick(RealDisplay::caretPoint(d.cell(GrdPass, 1, FirstName, 2)));
    d.type(QStringLiteral("X"));
    EXPECT_EQ(cellText(GrdPass, 1, FirstName, "JoXhn"), "JoXhn");

    // Inside the editor a click opened.
    d.click(d.cell(GrdPass, 1, Last));
    d.doubleClick(RealDisplay::caretPoint(d.shown(QStringLiteral("txtGridPass"), {}, 2)));
    d.type(QStringLiteral("X"));
    EXPECT_EQ(cellText(GrdPass, 1, Last, "SmXith"), "SmXith");

    // On the current cell with its editor closed: Esc takes the cell back and closes it.
    d.key(QStringLiteral("Escape"));
    ASSERT_EQ(cellText(GrdPass, 1, Last, "Smith"), "Smith");
    d.doubleClick(RealDisplay::caretPoint(d.cell(GrdPass, 1, Last, 3)));
    d.type(QStringLiteral("Y"));
    EXPECT_EQ(cellText(GrdPass, 1, Last, "SmiYth"), "SmiYth");
}

} // namespace
} // namespace tarvik::test::display
