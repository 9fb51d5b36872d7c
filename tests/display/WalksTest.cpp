// Walks of the program on a real display, each the steps a person takes, with real mouse and
// keys through the X server.
#include "display/RealDisplay.h"

#include "platform/Db.h"
#include "support/BooksAgree.h"
#include "support/Rows.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace tarvik::test::display {
namespace {

const QString GrdPass = QStringLiteral("GrdPass");
const QString GrdAirTickets = QStringLiteral("GrdAirTickets");
const QString GrdPricing = QStringLiteral("GrdPricing");
const QString GrdHotel = QStringLiteral("GrdHotel");
constexpr int Last = 0, FirstName = 1;
constexpr int TicketNo = 1, Payable = 6, Vendor = 7;
constexpr int HotelSupplier = 0, HotelName = 1, HotelPayable = 8;
constexpr int PricedType = 0, PricedBuy = 6, PricedSell = 8;
// The boxes of the header page that show a service's tab.
constexpr int AirBox = 0, HotelBox = 1;
constexpr int InvoiceButton = 5; // of the folder's document buttons

class Walk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(d.fault().isEmpty()) << d.fault().toStdString();
        ASSERT_NO_FATAL_FAILURE(prepare());
        ASSERT_TRUE(d.startProgram()) << d.fault().toStdString();
    }
    // Rows a walk needs beyond the demo's, written before the program starts.
    virtual void prepare() {}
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
        return d.eventually([&] { return d.cellText(grid, row, col); }, QString::fromUtf8(expected))
            .toStdString();
    }

    bool shows(const QString &name) {
        return d.widget(name).value(QStringLiteral("found")).toBool();
    }
    // A service's page of the folder, its box ticked on the header page first (once).
    void openService(int box, const QString &page, const QString &grid, int col) {
        d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("No:1")));
        const QJsonObject tick = d.shownMember(QStringLiteral("chkItinerary"), box);
        if (!tick.value(QStringLiteral("checked")).toBool())
            d.click(tick, 0.1);
        d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("Bookings")));
        d.click(d.tab(QStringLiteral("sstBuy"), QStringLiteral("Itinerary")));
        d.click(d.tab(QStringLiteral("SSItinerary"), page));
        d.settled([&] { return d.cell(grid, 1, col); });
    }
    void openTickets() {
        openService(AirBox, QStringLiteral("Air Tickets"), GrdAirTickets, TicketNo);
    }
    void openHotels() { openService(HotelBox, QStringLiteral("Hotel"), GrdHotel, HotelName); }
    // A ticket of that payable, its vendor the demo's one supplier taken from the list.
    void addTicket(const QString &payable) {
        openTickets();
        d.click(d.cell(GrdAirTickets, 1, TicketNo));
        d.type(QStringLiteral("1234567890"));
        d.click(d.cell(GrdAirTickets, 1, Payable));
        d.type(payable);
        d.key(QStringLiteral("Return"));
        d.click(d.shown(QStringLiteral("BtnHGrd")));
        d.settled([&] { return d.cell(QStringLiteral("GridSubList"), 1, 0); });
        d.key(QStringLiteral("Return"));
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

    // A hotel's name, from another cell: the caret between two of its letters, not at its end.
    openHotels();
    typeInto(GrdHotel, 1, HotelName, QStringLiteral("Grand Plaza"));
    ASSERT_EQ(cellText(GrdHotel, 1, HotelName, "Grand Plaza"), "Grand Plaza");
    d.doubleClick(RealDisplay::caretPoint(d.cell(GrdHotel, 1, HotelName, 3)));
    d.type(QStringLiteral("X"));
    EXPECT_EQ(cellText(GrdHotel, 1, HotelName, "GraXnd Plaza"), "GraXnd Plaza");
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

// An amount typed into the pricing editor and left with Tab is the line's, and the editor closes
// with its cell. A ticket entering the pricing later, as soon as its vendor is picked, takes the
// first line; a click on its Buy then leaves its Sell as priced, with no editor left over it.
TEST_F(Walk, APricingEditorLeftByTabClosesWithItsCell) {
    ASSERT_TRUE(newFolder());
    typeInto(GrdPass, 1, Last, QStringLiteral("Smith"));
    d.type(QStringLiteral("John"));
    d.key(QStringLiteral("Return"));
    // A hotel of the demo's one supplier.
    openHotels();
    d.click(d.cell(GrdHotel, 1, HotelSupplier));
    d.click(d.shown(QStringLiteral("BtnH2Hotel")));
    ASSERT_TRUE(d.settled([&] { return d.cell(QStringLiteral("GridSubList"), 1, 0); }));
    d.key(QStringLiteral("Return"));
    ASSERT_EQ(cellText(GrdHotel, 1, HotelSupplier, "BSP United Kingdom"), "BSP United Kingdom");
    typeInto(GrdHotel, 1, HotelPayable, QStringLiteral("180"));
    ASSERT_EQ(cellText(GrdHotel, 1, HotelPayable, "180.00"), "180.00");

    d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("Pricing")));
    ASSERT_EQ(cellText(GrdPricing, 1, PricedType, "Hotel"), "Hotel")
        << QJsonDocument(d.state()).toJson().toStdString();
    d.click(d.cell(GrdPricing, 1, PricedSell));
    ASSERT_TRUE(d.waitUntil([&] { return d.focusName() == QLatin1String("txtGrdPricing"); }));
    d.type(QStringLiteral("215"));
    d.key(QStringLiteral("Tab"));
    EXPECT_TRUE(d.waitUntil([&] { return !shows(QStringLiteral("txtGrdPricing")); }, 8000))
        << "the editor stays open over the cell it left";
    EXPECT_EQ(cellText(GrdPricing, 1, PricedSell, "215.00"), "215.00");

    // The ticket, its vendor picked: its line comes first.
    addTicket(QStringLiteral("310"));
    ASSERT_EQ(cellText(GrdAirTickets, 1, Vendor, "BSP United Kingdom"), "BSP United Kingdom");
    d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("Pricing")));
    ASSERT_EQ(cellText(GrdPricing, 1, PricedType, "Ticket"), "Ticket");
    ASSERT_EQ(cellText(GrdPricing, 1, PricedSell, "310.00"), "310.00");
    d.click(d.cell(GrdPricing, 1, PricedBuy));
    EXPECT_EQ(cellText(GrdPricing, 1, PricedSell, "310.00"), "310.00");
    EXPECT_EQ(cellText(GrdPricing, 2, PricedType, "Hotel"), "Hotel");
    EXPECT_EQ(cellText(GrdPricing, 2, PricedSell, "215.00"), "215.00");
    // An editor the click opened lies over the Buy it landed on, with the Buy in it.
    const QJsonObject editor = d.widget(QStringLiteral("txtGrdPricing"));
    if (editor.value(QStringLiteral("found")).toBool()) {
        const QJsonObject buy = d.cell(GrdPricing, 1, PricedBuy);
        const int middle = RealDisplay::at(editor).at.x();
        EXPECT_GE(middle, buy.value(QStringLiteral("x")).toInt());
        EXPECT_LT(middle,
                  buy.value(QStringLiteral("x")).toInt() + buy.value(QStringLiteral("w")).toInt());
        EXPECT_NE(editor.value(QStringLiteral("text")).toString().toStdString(), "215");
    }
}

class InvoiceWalk : public Walk {
protected:
    // The folder's customer: the demo has none.
    void prepare() override {
        ASSERT_FALSE(d.companyDatabase().isEmpty());
        platform::Db company =
            platform::Db::openSqlite(d.companyDatabase(), QStringLiteral("walk"));
        rows::addParty(company, 9001, QStringLiteral("ACME"), QStringLiteral("Acme Travel"),
                       Customer, Debtors);
        company.close();
    }
    // The books of the demo's year, after the program has saved.
    void expectBooksAgree() {
        platform::Db company =
            platform::Db::openSqlite(d.companyDatabase(), QStringLiteral("walk"));
        const auto year = company.row(
            QStringLiteral("SELECT YEARID, SDATE, EDATE FROM QEL0001 ORDER BY SDATE DESC"));
        ASSERT_TRUE(year);
        test::expectBooksAgree(company, {year->text(QStringLiteral("YEARID")),
                                         year->date(QStringLiteral("SDATE")),
                                         year->date(QStringLiteral("EDATE")),
                                         {}});
        company.close();
    }
    static constexpr int Customer = 0; // of a party's kinds
    static constexpr int Debtors = 2;  // the control account every company is seeded with
};

// The invoice window opened from a folder, saved, printed, and the preview closed with a click on
// its Close: the invoice window is the active window again and typed keys reach it, not the
// folder's search box behind it.
TEST_F(InvoiceWalk, AClosedPreviewGivesTheKeysBackToTheInvoiceWindow) {
    ASSERT_TRUE(newFolder());
    typeInto(GrdPass, 1, Last, QStringLiteral("Smith"));
    d.type(QStringLiteral("John"));
    d.key(QStringLiteral("Return"));
    d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("No:1")));
    d.click(d.shown(QStringLiteral("txtPartyUserCode")));
    d.type(QStringLiteral("ACME"));
    ASSERT_EQ(d.eventually(
                   [&] {
                       return d.widget(QStringLiteral("txtCustomerName"))
                           .value(QStringLiteral("text"))
                           .toString();
                   },
                   QStringLiteral("Acme Travel"))
                  .toStdString(),
              "Acme Travel");
    d.click(d.shown(QStringLiteral("txtDestination")));
    d.type(QStringLiteral("PAR"));
    addTicket(QStringLiteral("310"));
    ASSERT_EQ(cellText(GrdAirTickets, 1, Vendor, "BSP United Kingdom"), "BSP United Kingdom");
    d.click(d.tab(QStringLiteral("SSFolder"), QStringLiteral("Pricing")));
    ASSERT_EQ(cellText(GrdPricing, 1, PricedSell, "310.00"), "310.00");
    ASSERT_TRUE(d.fault().isEmpty()) << d.fault().toStdString();
    d.click(d.shownMember(QStringLiteral("cmdDocuments"), InvoiceButton));
    ASSERT_TRUE(d.waitUntil([&] { return shows(QStringLiteral("BtnFormat")); }))
        << QJsonDocument(d.state()).toJson().toStdString();
    const QString invoice = d.activeWindow();
    // The invoice saved first: only a saved invoice prints.
    d.click(d.shown(QStringLiteral("BtnSave")));
    ASSERT_TRUE(d.waitUntil([&] { return !d.messageBoxText().isEmpty(); }))
        << QJsonDocument(d.state()).toJson().toStdString();
    EXPECT_TRUE(d.messageBoxText().contains(QStringLiteral("The invoice has been saved")))
        << d.messageBoxText().toStdString();
    d.key(QStringLiteral("Return"));
    ASSERT_TRUE(d.waitUntil([&] { return d.messageBoxText().isEmpty(); }));
    ASSERT_TRUE(d.settled([&] { return d.widget(QStringLiteral("BtnFormat")); }))
        << QJsonDocument(d.state()).toJson().toStdString();
    d.click(d.shown(QStringLiteral("BtnFormat")));
    ASSERT_TRUE(d.waitUntil([&] { return shows(QStringLiteral("ReportPreview")); }))
        << QJsonDocument(d.state()).toJson().toStdString();
    d.click(d.shownAction(QStringLiteral("actClose")));
    ASSERT_TRUE(d.waitUntil([&] { return !shows(QStringLiteral("ReportPreview")); }));
    EXPECT_TRUE(d.waitUntil([&] { return d.activeWindow() == invoice; }, 8000))
        << d.activeWindow().toStdString();
    d.type(QStringLiteral("Z"));
    EXPECT_EQ(d.state()
                  .value(QStringLiteral("focus"))
                  .toObject()
                  .value(QStringLiteral("window"))
                  .toString()
                  .toStdString(),
              invoice.toStdString());
    EXPECT_EQ(d.widget(QStringLiteral("txtFolderSearch"))
                  .value(QStringLiteral("text"))
                  .toString()
                  .toStdString(),
              "");
    // The invoice command saved the folder first.
    expectBooksAgree();
}

} // namespace
} // namespace tarvik::test::display
