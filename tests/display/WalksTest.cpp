// Walks of the program on a real display, each the steps a person takes, with real mouse and
// keys through the X server.
#include "display/RealDisplay.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace tarvik::test::display {
namespace {

const QString GrdPass = QStringLiteral("GrdPass");
const QString GrdAirTickets = QStringLiteral("GrdAirTickets");
const QString GrdPricing = QStringLiteral("GrdPricing");
constexpr int Last = 0, FirstName = 1;
constexpr int TicketNo = 1, Payable = 6, Vendor = 7;
constexpr int PricedType = 0, PricedSell = 8;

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

    bool shows(const QString &name) {
        return d.widget(name).value(QStringLiteral("found")).toBool();
    }
    // The folder's air tickets page, its Air box ticked on the header page first.
    void openTickets() {
        d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("No:1")));
        d.click(d.shown(QStringLiteral("chkItinerary")), 0.1);
        d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("Bookings")));
        d.click(d.tab(QStringLiteral("sstBuy"), QStringLiteral("Itinerary")));
        d.click(d.tab(QStringLiteral("SSItinerary"), QStringLiteral("Air Tickets")));
        d.settled([&] { return d.cell(GrdAirTickets, 1, TicketNo); });
    }

    RealDisplay d;
};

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

// Esc with the keyboard on a cell's pick button (the Vendor cell that Return opened) takes back
// that cell only: no question about closing the folder, the folder stays with its ticket.
TEST_F(Walk, EscOnAPickButtonTakesBackTheCellOnly) {
    ASSERT_TRUE(newFolder());
    openTickets();
    d.click(d.cell(GrdAirTickets, 1, TicketNo));
    d.type(QStringLiteral("1234567890"));
    d.click(d.cell(GrdAirTickets, 1, Payable));
    d.type(QStringLiteral("120"));
    d.key(QStringLiteral("Return"));
    ASSERT_TRUE(d.waitUntil([&] { return d.focusName() == QLatin1String("BtnHGrd"); }))
        << QJsonDocument(d.state()).toJson().toStdString();
    d.key(QStringLiteral("Escape"));
    ASSERT_TRUE(d.waitUntil([&] { return !shows(QStringLiteral("BtnHGrd")); }));
    EXPECT_EQ(d.messageBoxText().toStdString(), "");
    EXPECT_EQ(cellText(GrdAirTickets, 1, TicketNo, "1234567890"), "1234567890");
    EXPECT_EQ(cellText(GrdAirTickets, 1, Payable, "120.00"), "120.00");
    EXPECT_TRUE(d.activeWindow().contains(QStringLiteral("Folder Master")));
}

// A ticket enters the pricing as soon as its vendor is picked; an amount typed into the pricing
// editor and left with Tab is the line's, and the editor closes with its cell.
TEST_F(Walk, APricingEditorLeftByTabClosesWithItsCell) {
    ASSERT_TRUE(newFolder());
    typeInto(GrdPass, 1, Last, QStringLiteral("Smith"));
    d.type(QStringLiteral("John"));
    d.key(QStringLiteral("Return"));
    openTickets();
    d.click(d.cell(GrdAirTickets, 1, TicketNo));
    d.type(QStringLiteral("1234567890"));
    d.click(d.cell(GrdAirTickets, 1, Payable));
    d.type(QStringLiteral("310"));
    d.key(QStringLiteral("Return"));
    d.click(d.shown(QStringLiteral("BtnHGrd")));
    // The supplier list: the demo's one supplier, taken with Return.
    ASSERT_TRUE(d.settled([&] { return d.cell(QStringLiteral("GridSubList"), 1, 0); }));
    d.key(QStringLiteral("Return"));
    ASSERT_EQ(cellText(GrdAirTickets, 1, Vendor, "BSP United Kingdom"), "BSP United Kingdom");

    d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("Pricing")));
    EXPECT_EQ(cellText(GrdPricing, 1, PricedType, "Ticket"), "Ticket");
    ASSERT_EQ(cellText(GrdPricing, 1, PricedSell, "310.00"), "310.00");
    d.click(d.cell(GrdPricing, 1, PricedSell));
    ASSERT_TRUE(d.waitUntil([&] { return d.focusName() == QLatin1String("txtGrdPricing"); }));
    d.type(QStringLiteral("215"));
    d.key(QStringLiteral("Tab"));
    EXPECT_TRUE(d.waitUntil([&] { return !shows(QStringLiteral("txtGrdPricing")); }, 8000))
        << "the editor stays open over the cell it left";
    EXPECT_EQ(cellText(GrdPricing, 1, PricedSell, "215.00"), "215.00");
}

} // namespace
} // namespace tarvik::test::display
