// The passenger grid on its grid controller, without widgets: the names it keeps in the ticket,
// hotel, insurance and rail grids, the passenger count, the date-of-birth check, the key moves
// and the passenger type by name.
#include "core/session/MessageCatalogue.h"
#include "platform/Messages.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/FolderWindowFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;

namespace {

class PassengerGridTest : public test::FolderWindowFixture {
protected:
    core::STDGRID &pass() { return window->GrdPass; }
    // The user enters a cell and types into its editor.
    void type(int row, int col, const QString &text) {
        pass().StartEdit(row, col);
        pass().editorTextChanged(text);
    }
    void tick(int row, int col, bool on) {
        pass().StartEdit(row, col);
        pass().checkClicked(on);
    }
    void name(int row, const QString &last, const QString &first) {
        type(row, passCol::Last, last);
        type(row, passCol::FirstName, first);
    }
};

TEST_F(PassengerGridTest, NamesGoToTheTicketsAndTheCountOnLeaving) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    name(1, QStringLiteral("Smith"), QStringLiteral("John"));
    // While typing, the ticket of the same row follows.
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Pax), "John Smith");
    type(2, passCol::FirstName, QStringLiteral("Peter"));
    name(3, QStringLiteral("Jones"), QStringLiteral("Ann"));
    pass().leaveCell();
    EXPECT_EQ(w.box(QStringLiteral("txtNoofPass")), "2");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Pax), "John Smith");
    EXPECT_EQ(w.GrdAirTickets.Grd(2, ticketCol::Pax), "Ann Jones");

    // More passengers than ticket rows: the ticket grid grows.
    const int tickets = w.GrdAirTickets.Rows();
    pass().AddOptional(tickets + 1);
    for (int r = 4; r <= tickets + 1; ++r)
        pass().setGrd(r, passCol::Last, QStringLiteral("P%1").arg(r));
    w.countPassengers();
    EXPECT_EQ(w.GrdAirTickets.Rows(), tickets + 1);
    EXPECT_EQ(w.GrdAirTickets.Grd(tickets, ticketCol::Pax),
              QStringLiteral(" P%1").arg(tickets + 1));
}

TEST_F(PassengerGridTest, ServiceFlagsKeepHotelInsuranceAndRailInStep) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    name(1, QStringLiteral("Smith"), QStringLiteral("John"));
    name(2, QStringLiteral("Smith"), QStringLiteral("Mary"));
    w.rebuildNow();

    tick(1, 12, true);
    EXPECT_EQ(w.GrdPass.Grd(1, 12), "Y");
    EXPECT_TRUE(w.pricingRebuildPending());
    tick(2, 12, true);
    EXPECT_EQ(w.GrdRail.Grd(1, 23), "John Smith, Mary Smith");
    // Clearing a flag takes the traveller off the list.
    tick(1, 12, false);
    EXPECT_EQ(w.GrdPass.Grd(1, 12), "");
    EXPECT_EQ(w.GrdRail.Grd(1, 23), "Mary Smith");

    tick(2, 14, true);
    EXPECT_EQ(w.GrdInsurance.Grd(2, 0), "Mary Smith");
    tick(2, 14, false);
    EXPECT_EQ(w.GrdInsurance.Grd(2, 0), "");

    // Row 12 of a twelve-row hotel grid does not exist yet: the grid grows to hold it.
    ASSERT_EQ(w.GrdHotel.Rows(), 12);
    pass().AddOptional(12);
    name(12, QStringLiteral("Smith"), QStringLiteral("John"));
    tick(12, 9, true);
    EXPECT_EQ(w.GrdHotel.Rows(), 13);
    EXPECT_EQ(w.GrdHotel.Grd(12, 42), "John Smith");
    EXPECT_EQ(w.GrdPass.cells().alignment(9), Qt::AlignCenter);
    // A name typed while Hotel is ticked follows into the guest column; unticked it is emptied.
    type(12, passCol::FirstName, QStringLiteral("Jon"));
    EXPECT_EQ(w.GrdHotel.Grd(12, 42), "Jon Smith");
    tick(12, 9, false);
    type(12, passCol::FirstName, QStringLiteral("John"));
    EXPECT_EQ(w.GrdHotel.Grd(12, 42), "");
}

// A date of birth is never made up: an empty one stays empty, a bad one is said and left out.
TEST_F(PassengerGridTest, ABadOrEmptyDateOfBirthIsLeftEmpty) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    const QString message49 = core::messageText(system(), 49, QStringLiteral("EN"));
    struct Case {
        const char *typed, *stored;
        bool refused;
    };
    for (const Case &c : {Case{"31/Feb/2007", "", true}, Case{"", "", false},
                          Case{"5/apr/2006", "05/Apr/2006", false}}) {
        boxes.clear();
        pass().StartEdit(1, passCol::DOB);
        pass().editorTextChanged(QString::fromLatin1(c.typed));
        pass().StartEdit(1, passCol::Notes);
        EXPECT_EQ(pass().Grd(1, passCol::DOB), QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(boxes.texts(), c.refused ? QStringList{message49} : QStringList()) << c.typed;
    }
}

TEST_F(PassengerGridTest, KeysMoveByTheGridsOwnTable) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes; // leaving an empty date of birth
    FolderWindow &w = *window;
    const auto at = [&] { return std::pair{pass().Row(), pass().Col()}; };
    struct Case {
        int row, col, key;
        bool taken;
        std::pair<int, int> after;
    };
    const int last = pass().Rows() - 1;
    const Case cases[] = {
        {1, passCol::Notes, Qt::Key_Right, false, {1, passCol::Notes}}, // not to Profile ID
        {1, passCol::DOB, Qt::Key_Right, true, {1, passCol::Notes}},
        {1, passCol::Last, Qt::Key_Left, false, {1, passCol::Last}},
        {1, passCol::FirstName, Qt::Key_Left, true, {1, passCol::Last}},
        {1, passCol::Last, Qt::Key_Up, false, {1, passCol::Last}},
        {2, passCol::Telephone, Qt::Key_Up, true, {1, passCol::Telephone}},
        {1, passCol::Telephone, Qt::Key_Down, true, {2, passCol::Telephone}},
        {last, passCol::Telephone, Qt::Key_Down, true, {last, passCol::Telephone}},
        {1, passCol::ProfileId, Qt::Key_Return, true, {1, passCol::Air}},
        {1, 10, Qt::Key_Return, true, {1, 11}},
    };
    for (const Case &c : cases) {
        pass().StartEdit(c.row, c.col);
        EXPECT_EQ(w.txtGridPass_KeyDown(c.key), c.taken) << c.row << "," << c.col;
        EXPECT_EQ(at(), c.after) << c.row << "," << c.col << " key " << c.key;
    }
    // Enter on the last flag goes to the next row's last name, adding a row at the bottom.
    pass().StartEdit(last, passCol::Transfers);
    EXPECT_TRUE(w.chkGrid_KeyDown(Qt::Key_Return));
    EXPECT_EQ(pass().Rows(), last + 2);
    EXPECT_EQ(at(), (std::pair{last + 1, int(passCol::Last)}));
    EXPECT_TRUE(pass().editor().visible);

    // The lists move on Enter and sideways only.
    pass().StartEdit(1, passCol::Title);
    EXPECT_EQ(pass().editor().kind, core::GridEditor::Combo);
    EXPECT_TRUE(w.cmbPass_KeyDown(Qt::Key_Return));
    EXPECT_EQ(at(), (std::pair{1, int(passCol::Type)}));
    EXPECT_FALSE(w.cmbPass_KeyDown(Qt::Key_Down));
    EXPECT_TRUE(w.cmbPass_KeyDown(Qt::Key_Left));
    EXPECT_EQ(at(), (std::pair{1, int(passCol::Title)}));

    // The profile number takes no typing; a name opens the profile it links to.
    pass().setGrd(1, passCol::ProfileId, QStringLiteral("42"));
    pass().StartEdit(1, passCol::ProfileId);
    EXPECT_EQ(w.txtGridPass_KeyPress('4'), 0);
    EXPECT_EQ(w.txtGridPass_DblClick(), 0);
    pass().StartEdit(1, passCol::FirstName);
    EXPECT_EQ(w.txtGridPass_KeyPress('4'), '4');
    EXPECT_EQ(w.txtGridPass_DblClick(), 42);
    pass().StartEdit(2, passCol::FirstName);
    EXPECT_EQ(w.txtGridPass_DblClick(), 0);
}

TEST_F(PassengerGridTest, TypesTitlesAndTheLock) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    pass().StartEdit(1, passCol::Type);
    w.rebuildNow();
    pass().comboTextChanged(QStringLiteral("Child"));
    EXPECT_EQ(pass().Grd(1, passCol::Type), "Child");
    EXPECT_TRUE(w.pricingRebuildPending());
    pass().StartEdit(1, passCol::Title);
    EXPECT_EQ(pass().columnAt(passCol::Title).items,
              (QStringList{"MR", "MRS", "MS", "PROF", "DOCTOR"}));
    pass().comboTextChanged(QStringLiteral("SIR"));
    EXPECT_EQ(pass().Grd(1, passCol::Title), "SIR");

    // The type of a ticket's passenger, by "first last" or "first/last".
    pass().setGrd(2, passCol::Last, QStringLiteral("Smith"));
    pass().setGrd(2, passCol::FirstName, QStringLiteral("John"));
    pass().setGrd(2, passCol::Type, QStringLiteral("Adult"));
    pass().setGrd(3, passCol::Last, QStringLiteral("John"));
    pass().setGrd(3, passCol::FirstName, QStringLiteral("Smith"));
    pass().setGrd(3, passCol::Type, QStringLiteral("Infant"));
    EXPECT_EQ(w.FindPTypeFromPassGrid(QStringLiteral("John Smith")), "Adult");
    EXPECT_EQ(w.FindPTypeFromPassGrid(QStringLiteral("Smith/John")), "Infant");
    EXPECT_EQ(w.FindPTypeFromPassGrid(QStringLiteral("Ann")), "");

    // An invoiced folder opens no passenger editor.
    w.setStatus(int(FolderStatus::Invoiced));
    pass().StartEdit(2, passCol::Last);
    EXPECT_FALSE(pass().editor().visible);
    w.setStatus(int(FolderStatus::Saved));
    pass().StartEdit(2, passCol::FirstName);
    EXPECT_TRUE(pass().editor().visible);
}

} // namespace
