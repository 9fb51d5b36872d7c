#include "BspBillFixture.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "travel/supplier/AgencyMemos.h"
#include "travel/supplier/forms/FrmADM.h"
#include "travel/supplier/forms/FrmVoid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using travel::supplier::forms::FrmADM;
using travel::supplier::forms::FrmVoid;

namespace {

// The folder window as the frames see it: a ticket grid of five lines of 74 columns.
class FakeFolder : public QWidget, public core::FolderTicketHost {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::FolderTicketHost)
public:
    FakeFolder() {
        setObjectName(QStringLiteral("FFolder"));
        lines.resize(6, QStringList(74, QString()));
    }
    QString folderNumber() const override { return QStringLiteral("F1"); }
    int folderStatusIndex() const override { return 2; }
    bool folderEditable() const override { return editable; }
    QString folderPartyCode() const override { return QStringLiteral("2001"); }
    QString folderBookedBy() const override { return QStringLiteral("ann"); }
    QString folderBranch() const override { return QStringLiteral("B1"); }
    QString folderProfitCentre() const override { return QStringLiteral("P1"); }
    int currentTicketRow() const override { return current; }
    int ticketRows() const override { return int(lines.size()); }
    // Reading outside the lines throws, while setTicketLine below does not check its row, so
    // callers have to stay within 0 to 5.
    QStringList ticketLine(int row) const override { return lines.at(size_t(row)); }
    void setTicketLine(int row, const QStringList &cells) override { lines[size_t(row)] = cells; }
    void removeTicketLine(int row) override {
        lines.erase(lines.begin() + row);
        lines.push_back(QStringList(74, QString()));
    }
    // Only notes the folder number, so a test can see which folders were reloaded and how often.
    void fnSelectFolderDetails(const QString &FolderNo) override { reloaded << FolderNo; }

    std::vector<QStringList> lines;
    int current = 1;
    bool editable = true;
    QStringList reloaded;
};

class TicketFramesTest : public test::BspBillTest {
protected:
    void SetUp() override {
        BspBillTest::SetUp();
        if (IsSkipped())
            return;
        company().exec("UPDATE File SET NANAME = 'BSP Expense', BSPINANAME = 'BSP Income'");
        // Number and status must agree with what the fake reports, F1 and 2.
        folder("F1", 2);
        core::resetRunTimeState();
        auto &s = core::rt();
        s.voConSystem = system();
        s.voConData = company();
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = year.start;
        s.vdEDATE = year.end;
        core::FormRegistry::instance().registerForm(QStringLiteral("FFolder"),
                                                    [] { return new FakeFolder(); });
        // The cast gives null when the registered form is not the fake, so each test asserts host
        // before using it.
        host = qobject_cast<FakeFolder *>(
            core::FormRegistry::instance().form(QStringLiteral("FFolder")));
    }
    void TearDown() override {
        // The fake goes while the session state and the database still exist; host must not be
        // used after this.
        core::FormRegistry::instance().unloadForm(QStringLiteral("FFolder"));
        core::resetRunTimeState();
        BspBillTest::TearDown();
    }

    FakeFolder *host = nullptr;
    platform::ScriptedResponder messages;
};

// Typing the amounts keeps Payable in step (a commission typed after the rate wins); Save fills
// the folder's current line and closes; Delete takes the line out, the grid keeps its lines.
TEST_F(TicketFramesTest, TheMemoFrameComputesSavesIntoTheGridAndDeletes) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(host);
    FrmADM frame;
    frame.show();
    // A line other than the default 1 shows that the save goes to the current line and not simply
    // to the first.
    host->current = 2;
    frame.CmbAType->setCurrentText(QStringLiteral("ACM"));
    frame.DtpAIDate->setDate(d(10));
    QTest::keyClicks(frame.txtADocno, QStringLiteral("45a6"));
    EXPECT_EQ(frame.txtADocno->text(), "456");
    QTest::keyClicks(frame.txtAFare, QStringLiteral("100"));
    QTest::keyClicks(frame.txtATax, QStringLiteral("20"));
    QTest::keyClicks(frame.txtACoRate, QStringLiteral("10"));
    EXPECT_EQ(frame.txtACoAmt->text(), "10.00");
    // The rate of 10 applies to the fare alone: 100 plus 20 tax less 10 commission is 110.00. With
    // 15 typed as commission it becomes 105.00.
    EXPECT_EQ(frame.txtAPayable->text(), "110.00");
    // Typed keys are added to the text already there, so the computed 10.00 is removed first.
    frame.txtACoAmt->clear();
    QTest::keyClicks(frame.txtACoAmt, QStringLiteral("15"));
    EXPECT_EQ(frame.txtAPayable->text(), "105.00");

    QTest::mouseClick(frame.CmdASave, Qt::LeftButton);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("; ").toStdString();
    EXPECT_FALSE(frame.isVisible());
    const QStringList &line = host->lines[2];
    EXPECT_EQ(line[memoCol::Type], "ACM");
    EXPECT_EQ(line[memoCol::DocNo], "456");
    EXPECT_EQ(line[memoCol::Payable], "105.00");
    EXPECT_GT(line[memoCol::Grni].toLongLong(), 0);
    // The grid shows the credit memo as 105.00, but the table stores it with a minus sign.
    EXPECT_EQ(count("QBSP200", "TKTNO = '456' AND TTYPE = 'ACM' AND PO = -105"), 1);

    // Closing only hid the frame, so the same object is shown again and deletes the line that is
    // still current.
    frame.show();
    QTest::mouseClick(frame.CmdADelete, Qt::LeftButton);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(host->lines.size(), 6u);
    EXPECT_TRUE(host->lines[2][memoCol::Type].isEmpty());
    EXPECT_EQ(count("QBSP200"), 0);
    EXPECT_EQ(count("AirTicketDetails"), 0);
    test::expectBooksAgree(company(), year);
}

TEST_F(TicketFramesTest, AFolderTheUserMayNotEditTakesNoMemo) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(host);
    host->editable = false;
    FrmADM frame;
    frame.show();
    QTest::keyClicks(frame.txtADocno, QStringLiteral("77"));
    QTest::keyClicks(frame.txtAFare, QStringLiteral("10"));
    // Number, fare and payable are all filled, so the missing right to edit is the only reason for
    // a message.
    frame.txtAPayable->setText(QStringLiteral("10"));
    QTest::mouseClick(frame.CmdASave, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList({"Permission Denied!"}));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(count("AirTicketDetails"), 0);
    EXPECT_TRUE(host->lines[1][memoCol::Type].isEmpty());
}

// A void of an invoiced folder's ticket loads the folder again; a refusal keeps the dialog.
TEST_F(TicketFramesTest, TheVoidFrameReloadsTheFolderItChanged) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(host);
    company().exec(
        "INSERT INTO AirTicketDetails (FOLDERNO, TICKETNO, BSP) VALUES ('F1', '100', 0)");
    FrmVoid frame;
    frame.show();
    QTest::keyClicks(frame.txtFolder, QStringLiteral("F1"));
    QTest::keyClicks(frame.txtTickNo, QStringLiteral("100"));
    // The new ticket number is still empty, so this first click is refused and the frame keeps the
    // other two entries for the second try.
    QTest::mouseClick(frame.cmdVoidVoid, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList({"invalid Entry!"}));
    EXPECT_TRUE(frame.isVisible());

    QTest::keyClicks(frame.txtTickNoNew, QStringLiteral("200"));
    QTest::mouseClick(frame.cmdVoidVoid, Qt::LeftButton);
    EXPECT_EQ(host->reloaded, QStringList({"F1"}));
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(count("AirTicketDetails", "TICKETNO = '200'"), 1);
}

} // namespace

#include "FrmADMTest.moc"
