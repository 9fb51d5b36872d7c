/*
 * Runs TicketVoid::Void and TicketVoid::DeleteVoid on a company database and checks both the
 * returned VoidOutcome and the stored rows. Three tables carry the effects: AirTicketDetails holds
 * a folder's ticket numbers, QBSP200 the "TKT" and "VTKT" lines, and QATR200 one status and folder
 * per registered number. A test seeds these through small helpers, makes the call, then reads the
 * tables back, so a refusal has to show in the data as well as in its message. Steps within a test
 * build on each other, since later calls work on the rows that earlier ones left behind. The last
 * test first puts an older table layout in place and upgrades it before voiding.
 */
#include "BspBillFixture.h"

#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "travel/supplier/TicketVoid.h"

using namespace tarvik;
using namespace tarvik::travel::supplier;

namespace {

class TicketVoidTest : public test::BspBillTest {
protected:
    // A stored ticket of the folder; bsp 1 for a BSP ticket.
    void ticket(const QString &folderNo, const QString &number, int bsp) {
        // The passenger is the same name that input() sends, so a stored ticket and the request to
        // void it agree on it.
        company().exec("INSERT INTO AirTicketDetails (FOLDERNO, PASSNAME, TICKETNO, BSP) VALUES "
                       "(?, 'Ann Lee', ?, ?)",
                       {folderNo, number, bsp});
    }
    // FolderNo starts as NULL, so a folder that mark() shows later was written by the call under
    // test.
    void inRegister(qint64 number, const char *status = "I") {
        company().exec("INSERT INTO QATR200 (LotId, TicketNo, Status, FolderNo) VALUES (1, ?, ?, "
                       "NULL)",
                       {number, status});
    }
    // Joins status and folder into one value, such as "V/F2". Without a row the result is a null
    // QString, which differs from the bare "/" that a row with both fields blank would give.
    QString mark(qint64 number) {
        const auto r =
            company().row("SELECT Status, FolderNo FROM QATR200 WHERE TicketNo = ?", {number});
        return r ? r->text("Status") + "/" + r->text("FolderNo") : QString();
    }
    // Name and date are fixed, so a Void and a DeleteVoid built here for the same folder and
    // number refer to the same line. With reg left false, a void goes through even for a number
    // that QATR200 lacks, as the 555 case further down shows.
    static VoidInput input(const QString &folderNo, const QString &voided, const QString &fresh,
                           bool reg = false) {
        return {folderNo, voided, fresh, QStringLiteral("Ann Lee"), d(9), reg};
    }
    qint64 voidLines(const QString &where = {}) {
        // The extra condition is pasted in as SQL text after AND, so the caller has to supply its
        // own quotes around values.
        return count("QBSP200", QStringLiteral("TTYPE = 'VTKT' AND Remarks = 'CANX'") +
                                    (where.isEmpty() ? QString() : " AND " + where));
    }
    QStringList folderTickets(const QString &folderNo) {
        QStringList out;
        // Sorted so that the whole list can be compared; one comparison then shows that the new
        // number is in and the old one is gone.
        for (const auto &r : company().rows(
                 "SELECT TICKETNO FROM AirTicketDetails WHERE FOLDERNO = ? ORDER BY TICKETNO",
                 {folderNo}))
            out << r.text("TICKETNO");
        return out;
    }
};

// A folder without a row counts as Open: only the void line and the 'V' mark, the new number may
// be blank; the folder is not loaded again.
TEST_F(TicketVoidTest, AnOpenOrMissingFolderGetsTheVoidLineAndTheVoidMarkOnly) {
    TARVIK_REQUIRE_DATABASE();
    folder("F2", 0);
    inRegister(111);
    inRegister(222);
    // F9 is deliberately never created. Each folder voids its own register number, so the mark of
    // one pass can't satisfy the check of the other.
    for (const char *f : {"F2", "F9"}) {
        SCOPED_TRACE(f);
        const qint64 number = QString::fromLatin1(f) == "F2" ? 111 : 222;
        const VoidOutcome o =
            TicketVoid::Void(company(), input(f, QString::number(number), " ", true));
        EXPECT_TRUE(o.messages.empty());
        EXPECT_TRUE(o.close && o.written);
        EXPECT_FALSE(o.reloadFolder);
        EXPECT_EQ(mark(number), QStringLiteral("V/") + f);
    }
    const auto line = company().row("SELECT * FROM QBSP200 WHERE FOLDER = 'F9'");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text("TTYPE"), "VTKT");
    EXPECT_EQ(line->text("Remarks"), "CANX");
    EXPECT_EQ(line->text("Status"), "GR");
    EXPECT_EQ(line->text("PASSNAME"), "Ann Lee");
    EXPECT_EQ(line->date("TKTDTE"), d(9));
    EXPECT_EQ(line->integer("INVNO"), 0);
    // SELC is "R" or "H" once a bill has the line, so blank here means that the new void line is
    // on no bill yet.
    EXPECT_EQ(line->text("SELC"), "");
    for (const char *c : {"FARE", "TAX", "COMM", "PO", "PAYB"})
        EXPECT_TRUE(line->money(c).isZero()) << c;
}

TEST_F(TicketVoidTest, BlankNumbersRefuseAndKeepTheDialogOpen) {
    TARVIK_REQUIRE_DATABASE();
    folder("F1", 1);
    folder("F2", 0);
    ticket("F1", "100", 0);
    struct Case {
        VoidInput in;
        bool close;
    };
    // All four give the same message, and only close tells them apart: blank input leaves the
    // dialog open for correction, while a filled-in number that the folder doesn't hold closes it.
    // The third case is refused because F1 is saved; an open folder accepts a blank new number.
    const Case cases[] = {{input("F2", " ", "300"), false},
                          {input(" ", "100", "300"), false},
                          {input("F1", "100", " "), false},
                          {input("F1", "555", "300"), true}}; // not a ticket of the folder
    for (const Case &c : cases) {
        const VoidOutcome o = TicketVoid::Void(company(), c.in);
        EXPECT_EQ(o.messages, std::vector<QString>({"invalid Entry!"}));
        EXPECT_EQ(o.close, c.close);
        EXPECT_FALSE(o.written);
    }
    EXPECT_EQ(folderTickets("F1"), QStringList({"100"}));
    EXPECT_EQ(count("QBSP200"), 0);
}

// Saved: the folder's ticket takes the new number, a BSP ticket also gets its void line. Invoiced:
// a BSP ticket's "TKT" register line is renumbered too; a non-BSP ticket only in the folder.
TEST_F(TicketVoidTest, AStoredTicketMovesToTheNewNumberByFolderStatus) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *folder;
        int status, bsp;
        qint64 tkt; // register lines of the ticket ("TKT")
        qint64 voidLines;
    };
    // F3, for example, is invoiced (2) with a BSP ticket: its one "TKT" line must move to the new
    // number and one void line must appear. F2 has the same ticket kind but is only saved (1), so
    // it gains the void line without having a "TKT" line to renumber.
    const Case cases[] = {
        {"F1", 1, 0, 0, 0}, {"F2", 1, 1, 0, 1}, {"F3", 2, 1, 1, 1}, {"F4", 2, 0, 0, 0}};
    qint64 number = 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        folder(c.folder, c.status);
        // The first pass voids 1001 in favour of 1501, the last 1004 in favour of 1504. The gap of
        // 500 keeps old and new numbers from meeting across the passes, which share the same
        // tables.
        const QString voided = QString::number(++number);
        const QString fresh = QString::number(number + 500);
        ticket(c.folder, voided, c.bsp);
        if (c.tkt)
            reg({.folder = c.folder, .ticket = voided, .date = d(3)});
        inRegister(number);
        // The new number starts as "N", so the "I" checked below proves that the void issued it.
        inRegister(number + 500, "N");
        const VoidOutcome o = TicketVoid::Void(company(), input(c.folder, voided, fresh, true));
        EXPECT_TRUE(o.messages.empty());
        EXPECT_TRUE(o.close && o.reloadFolder && o.written);
        EXPECT_EQ(folderTickets(c.folder), QStringList({fresh}));
        EXPECT_EQ(count("QBSP200", "TTYPE = 'TKT' AND TKTNO = ?", {fresh}), c.tkt);
        // The void line stays under the old number, while the "TKT" line above is looked up under
        // the new one.
        EXPECT_EQ(voidLines("TKTNO = '" + voided + "'"), c.voidLines);
        EXPECT_EQ(mark(number), QStringLiteral("V/") + c.folder);
        EXPECT_EQ(mark(number + 500), QStringLiteral("I/") + c.folder);
    }
}

// An invoiced BSP ticket whose register line a bill holds takes no void; one without a register
// line under the folder changes nothing and says nothing.
TEST_F(TicketVoidTest, AnInvoicedBspTicketOnABillOrWithoutARegisterLineIsLeftAlone) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *folder;
        const char *selc; // null: no register line
        const char *message;
    };
    const Case cases[] = {
        {"F1", "R", "You can't void this ticket.Ticket Already Reconciled."},
        {"F2", "H", "You can't void this ticket.Ticket Already Held for Reconciliation."},
        {"F3", nullptr, nullptr}};
    // All passes use ticket 700. When F3 runs, F1 and F2 already have register lines for that
    // number, so finding none for F3 depends on matching the folder as well as the ticket.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        folder(c.folder, 2);
        ticket(c.folder, "700", 1);
        if (c.selc)
            reg({.folder = c.folder, .ticket = "700", .date = d(3), .invno = 5, .selc = c.selc});
        const VoidOutcome o = TicketVoid::Void(company(), input(c.folder, "700", "701"));
        EXPECT_EQ(o.messages,
                  c.message ? std::vector<QString>({c.message}) : std::vector<QString>());
        // The folder is reloaded although nothing was written, unlike the refusal for a refunded
        // or cancelled folder.
        EXPECT_TRUE(o.close && o.reloadFolder);
        EXPECT_FALSE(o.written);
        EXPECT_EQ(folderTickets(c.folder), QStringList({"700"}));
    }
    EXPECT_EQ(voidLines(), 0);
    EXPECT_EQ(count("QBSP200", "TKTNO = '701'"), 0);
}

TEST_F(TicketVoidTest, ARefundedOrCancelledFolderTakesNoVoid) {
    TARVIK_REQUIRE_DATABASE();
    for (int status : {3, 4, 5}) {
        const QString f = QStringLiteral("F%1").arg(status);
        folder(f, status);
        // A BSP ticket is used because that kind would otherwise get a void line, which makes the
        // empty QBSP200 at the end meaningful.
        ticket(f, "800", 1);
        const VoidOutcome o = TicketVoid::Void(company(), input(f, "800", "801"));
        EXPECT_EQ(o.messages, std::vector<QString>(
                                  {"You can't Void this ticket. Folder already Refunded/Deleted"}));
        EXPECT_TRUE(o.close);
        EXPECT_FALSE(o.written || o.reloadFolder);
    }
    EXPECT_EQ(count("QBSP200"), 0);
    EXPECT_EQ(count("AirTicketDetails", "TICKETNO = '801'"), 0);
}

// With the register in use, a void needs one of its two numbers there.
TEST_F(TicketVoidTest, TheRegisterRefusesAVoidOnlyWhenItHoldsNeitherNumber) {
    TARVIK_REQUIRE_DATABASE();
    folder("F1", 1);
    ticket("F1", "900", 1);
    const VoidOutcome refused = TicketVoid::Void(company(), input("F1", "900", "901", true));
    // One message per missing number, the voided one first. The refusal must leave 900 in the
    // folder, because the second call voids the same ticket.
    EXPECT_EQ(refused.messages, std::vector<QString>({"Ticket No '900'is not found in Register",
                                                      "Ticket No '901'is not found in Register"}));
    EXPECT_FALSE(refused.written);
    EXPECT_TRUE(refused.reloadFolder && refused.close);
    EXPECT_EQ(folderTickets("F1"), QStringList({"900"}));
    EXPECT_EQ(voidLines(), 0);

    // Only the new number is entered; 900 is still absent, and the void now passes.
    inRegister(901, "N");
    const VoidOutcome done = TicketVoid::Void(company(), input("F1", "900", "901", true));
    EXPECT_TRUE(done.messages.empty());
    EXPECT_EQ(folderTickets("F1"), QStringList({"901"}));
    EXPECT_EQ(mark(901), "I/F1");
    EXPECT_EQ(voidLines(), 1);
}

// Delete void removes the line written with the same date and only then puts 'N' back; a number
// the register lacks is refused.
TEST_F(TicketVoidTest, DeleteVoidTakesOutTheMatchingLineAndOnlyThenFreesTheNumber) {
    TARVIK_REQUIRE_DATABASE();
    inRegister(321);
    // F7 has no folder row, so it counts as open and needs no new number. The register flag is on
    // here so that 321 gets the "V" which the deletion later has to undo.
    ASSERT_TRUE(TicketVoid::Void(company(), input("F7", "321", "", true)).written);
    EXPECT_EQ(mark(321), "V/F7");

    VoidInput other = input("F7", "321", "");
    other.ticketDate = d(10);
    const VoidOutcome missed = TicketVoid::DeleteVoid(company(), other);
    // A date that matches no line closes the dialog without writing, whereas the refused input
    // below keeps it open.
    EXPECT_TRUE(missed.close);
    EXPECT_FALSE(missed.written);
    EXPECT_EQ(voidLines(), 1);
    EXPECT_EQ(mark(321), "V/F7");

    const VoidOutcome removed = TicketVoid::DeleteVoid(company(), input("F7", "321", ""));
    EXPECT_TRUE(removed.written && removed.close);
    EXPECT_EQ(voidLines(), 0);
    // The status returns to "N" even though this input leaves the register flag off, and the
    // folder number stays on the register row.
    EXPECT_EQ(mark(321), "N/F7");

    // 999 has neither a register row nor a void line. 555 further down lacks only the register
    // row, and its deletion is accepted.
    for (const VoidInput &bad :
         {input("F7", "999", ""), input(" ", "321", ""), input("F7", " ", "")}) {
        const VoidOutcome o = TicketVoid::DeleteVoid(company(), bad);
        EXPECT_EQ(o.messages, std::vector<QString>({"invalid Entry!"}));
        EXPECT_FALSE(o.close);
    }

    // A void written for a number the register lacks is taken out again; the register gets no
    // row for it.
    ASSERT_TRUE(TicketVoid::Void(company(), input("F7", "555", "")).written);
    EXPECT_EQ(voidLines("TKTNO = '555'"), 1);
    const VoidOutcome unlisted = TicketVoid::DeleteVoid(company(), input("F7", "555", ""));
    EXPECT_TRUE(unlisted.messages.empty());
    EXPECT_TRUE(unlisted.written && unlisted.close);
    EXPECT_EQ(voidLines(), 0);
    EXPECT_EQ(mark(555), QString());
}

// A company whose register was made with a three-letter row kind, under a view that reads it,
// takes the void line's 'VTKT' after the upgrade, and the view reads the register again.
TEST_F(TicketVoidTest, AnOlderCompanysRegisterTakesTheVoidRowKind) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The views go before the table they read, since engines such as PostgreSQL refuse to drop a
    // table that a view still depends on.
    for (const char *view : {"BSPTrial", "QAgentBillingAnalysis", "BSPStmt"})
        co.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
    platform::dialect::dropTable(co, "QBSP200");
    // TTYPE holds three characters here, enough for 'TKT' but one short for 'VTKT'.
    co.exec("CREATE TABLE QBSP200 (FOLDER VARCHAR(20), PASSNAME VARCHAR(100), TKTDTE DATE, TKTNO "
            "VARCHAR(20), FARE NUMERIC(19,4) DEFAULT 0, TAX NUMERIC(19,4) DEFAULT 0, COMM "
            "NUMERIC(19,4) DEFAULT 0, CC VARCHAR(30), PO NUMERIC(19,4) DEFAULT 0, PAYB "
            "NUMERIC(19,4) DEFAULT 0, TYPE VARCHAR(20), IATANO VARCHAR(20), PRTYCODE BIGINT, "
            "VairlineAIRWAYSCODE BIGINT, BRID VARCHAR(10), PCID VARCHAR(10), TTYPE VARCHAR(3), "
            "INVNO BIGINT DEFAULT 0, SELC VARCHAR(1) DEFAULT '', Status VARCHAR(2), Remarks "
            "VARCHAR(255), MODE VARCHAR(20))");
    // This view selects TTYPE itself, so the upgrade has to widen a column that a view is using.
    // The other two views stay absent until the upgrade.
    co.exec("CREATE VIEW QAgentBillingAnalysis AS SELECT r.TKTNO AS TICKETNO, r.TTYPE AS TTYPE "
            "FROM QBSP200 r");
    co.exec("INSERT INTO QBSP200 (FOLDER, TKTNO, TTYPE) VALUES ('F1', '101', 'TKT')");
    // Records the company at schema 51, so that the upgrade call still has steps to run.
    platform::schema::stamp(co, platform::schema::Family::Company, 51);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    ASSERT_TRUE(TicketVoid::Void(co, input("F1", "102", "")).written);
    EXPECT_EQ(co.scalar("SELECT TTYPE FROM QBSP200 WHERE TKTNO = '102'").toString(), "VTKT");
    EXPECT_EQ(co.scalar("SELECT COUNT(*) FROM QAgentBillingAnalysis WHERE TTYPE = 'VTKT'").toInt(),
              1);
    EXPECT_EQ(co.scalar("SELECT COUNT(*) FROM BSPStmt").toInt(), 2);
    EXPECT_EQ(co.scalar("SELECT COUNT(*) FROM BSPTrial").toInt(), 2);
}

} // namespace
