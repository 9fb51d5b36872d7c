/*
 * Checks how the cheque register turns the values typed in its panel into a report run, and what
 * that run then lists. The first two tests need no database: chequeRegisterRun either gives a
 * selection formula with parameter fields or refuses with a message, title and box to focus. The
 * fixture then stores four cheques and feeds runs made the same way to the report engine, once as
 * a text dump and once through the shared print control into a PDF. The texts are searched for
 * cheque numbers, so a formula that is well formed but selects the wrong rows also fails.
 */
#include "accounts/masters/ChequeRegisterReport.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRunner.h"
#include "support/PostingFixture.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

// Leaves the other criteria at their defaults, so that a test sets only the ones it is about.
ChequeRegisterPanel panel(const char *status) {
    ChequeRegisterPanel p;
    p.status = status;
    return p;
}

TEST(ChequeRegisterFormula, EachGivenCriterionIsAppendedInItsOrder) {
    ChequeRegisterPanel range = panel("All");
    range.dateFrom = "01/Jan/2006";
    range.dateTo = "31/Jan/2006";
    // A first date without a last one does not count as a criterion under "All": this panel is
    // refused below with the same message as an empty one.
    ChequeRegisterPanel oneDate = panel("All");
    oneDate.dateFrom = "01/Jan/2006";
    // With all criteria given, the clauses follow in the order date range, slip number, document
    // number, bank code, date banked and status. The bank's name does not appear in the formula;
    // the bank is selected by its code, 500.
    ChequeRegisterPanel everything = panel("Cheque Register");
    everything.dateFrom = "01/Jan/2006";
    everything.dateTo = "31/Jan/2006";
    everything.payinslip = "12";
    everything.docNo = "7";
    everything.bankName = "High Street Bank";
    everything.bankCode = "500";
    everything.dateBanked = "05/Feb/2006";
    // A slip number of 0 adds no "= 0" clause. The formula is the same as for the status alone,
    // "{Payinslip.Payinslip}>0".
    ChequeRegisterPanel zeroSlip = panel("Pay-in-Slip");
    zeroSlip.payinslip = "0";
    const struct {
        ChequeRegisterPanel panel;
        const char *formula;
    } cases[] = {
        {range, "{Payinslip.CHQDATE} in Date(2006,01,01) to Date(2006,01,31)"},
        {panel("Pay-in-Slip"), "{Payinslip.Payinslip}>0"},
        {panel("Cheque Register"), "(isnull({Payinslip.Payinslip}) or {Payinslip.Payinslip}=0)"},
        {zeroSlip, "{Payinslip.Payinslip}>0"},
        {everything,
         "{Payinslip.CHQDATE} in Date(2006,01,01) to Date(2006,01,31) AND "
         "{Payinslip.Payinslip} = 12  AND {Payinslip.PISDocNo} = 7  AND {Payinslip.BNKCODE} = 500 "
         " AND {Payinslip.DATEBANK} = Date(2006,02,05)  AND (isnull({Payinslip.Payinslip}) or "
         "{Payinslip.Payinslip}=0)"},
    };
    for (const auto &c : cases) {
        const ChequeRegisterRun run = chequeRegisterRun(c.panel);
        ASSERT_EQ(run.outcome, ChequeRegisterRun::Outcome::Print) << c.formula;
        // The comparison is exact, spaces included. The number and bank date clauses end in a
        // space of their own, so two spaces stand before the AND that follows them, but one after
        // the date range.
        EXPECT_EQ(run.formula, QString(c.formula));
    }
    // The slip number of 0 still reaches its parameter; every parameter is passed as typed.
    const ChequeRegisterRun run = chequeRegisterRun(zeroSlip);
    // Each entry is a name, a value between single spaces and "true"; an empty value therefore
    // leaves two spaces. The order matters as much as the text, because the report takes these
    // fields by position.
    EXPECT_EQ(
        run.parameterFields,
        QStringList({" Payinslip; 0 ;true", " Header; Pay-in-Slip ;true", " DFrom;  ;true",
                     " DTo;  ;true", " BankName;  ;true", " DateBank;  ;true", " DocNo;  ;true"}));
    const ChequeRegisterRun single = chequeRegisterRun(oneDate);
    EXPECT_EQ(single.outcome, ChequeRegisterRun::Outcome::Refused);
    EXPECT_EQ(single.message, "Please Enter Criteria.....");
}

// The typed values become part of the formula's text, so each is checked first, and a refused run
// leaves the formula empty.
TEST(ChequeRegisterFormula, OnlyCheckedValuesEnterTheFormula) {
    // February has no 31st day. A bad last date is reported as such even though the first date is
    // empty, so the date check comes before the complaint about missing criteria.
    ChequeRegisterPanel badDate = panel("All");
    badDate.dateTo = "31/Feb/2006";
    ChequeRegisterPanel badSlip = panel("All");
    // Joined to the formula as it stands, this text would add a condition that is true for all
    // rows; only a plain number may pass.
    badSlip.payinslip = "1 or 1=1";
    ChequeRegisterPanel badDoc = panel("All");
    badDoc.docNo = "7)";
    // A name with no bank code means that no bank was picked from the list, and there is no code
    // to select by.
    ChequeRegisterPanel typedBank = panel("All");
    typedBank.bankName = "Typed by hand";
    const struct {
        ChequeRegisterPanel panel;
        const char *message, *title, *focus;
    } cases[] = {
        {panel("All"), "Please Enter Criteria.....", "Travel Report", ""},
        {badDate, "Invalid Date", "Travel Report", "TxtChqReStmtDateTo"},
        {badSlip, "Invalid Number", "Travel Report", "TxtChqRePayinslip"},
        {badDoc, "Invalid Number", "Travel Report", "TxtChqReDocNo"},
        {typedBank, "Please select the Bank", "Travel Report", "txtChqReStmtBankName"},
    };
    for (const auto &c : cases) {
        const ChequeRegisterRun run = chequeRegisterRun(c.panel);
        EXPECT_EQ(run.outcome, ChequeRegisterRun::Outcome::Refused) << c.message;
        EXPECT_EQ(run.message, QString(c.message));
        EXPECT_EQ(run.title, QString(c.title));
        EXPECT_EQ(run.focus, QString(c.focus)) << c.message;
        EXPECT_TRUE(run.formula.isEmpty());
    }
}

// Keeps a bank, two parties and four cheques in the company database, and the run-time state and
// message responder that printing uses.
class ChequeRegisterReportTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        addAccount(500, 19, "500", "High Street Bank", "B");
        addParty(601, "C1", "Ann Slip", 0, 2);
        addParty(602, "C2", "Bob Waiting", 0, 2);
        // Two cheques on slip 77, one waiting, one paid out (never listed).
        const struct {
            // An empty slip is stored as NULL, the case that the isnull part of the "Cheque
            // Register" formula selects.
            qint64 doc, party;
            const char *chqNo, *status, *amount;
            QVariant slip;
            int paymth;
        } cheques[] = {{1, 601, "CHQ-A", "RB", "100", qint64(77), 1},
                       {2, 601, "CHQ-B", "RB", "50", qint64(77), 1},
                       {3, 602, "CHQ-WAIT", "R", "30", QVariant(), 1},
                       {4, 602, "CHQ-PAID", "P", "20", QVariant(), 1}};
        // The slip number goes into both PAYINSLIP and PISDocNo, and a banking date is stored only
        // with a slip: 12 May 2026 for CHQ-A and CHQ-B, NULL for the other two.
        for (const auto &c : cheques)
            company().exec(
                "INSERT INTO QEL0019 (NBNKVRNO, VRTYPE, CHQNO, CHQDATE, PRTYCODE, CHQAMT, "
                "BNKCODE, PAYMTH, BDOCNO, YEARID, STATUS, PAYINSLIP, PISDocNo, DATEBANK) VALUES "
                "(1, 31, ?, ?, ?, ?, 500, ?, ?, '2026', ?, ?, ?, ?)",
                {c.chqNo, QDate(2026, 5, 10), c.party, m(c.amount).toVariant(), c.paymth, c.doc,
                 c.status, c.slip, c.slip,
                 c.slip.isNull() ? QVariant() : QVariant(QDate(2026, 5, 12))});
        // The reset comes before the connection is set, so that the connection goes into a fresh
        // state.
        core::resetRunTimeState();
        core::rt().voConData = company();
        messages = std::make_unique<platform::ScriptedResponder>();
    }
    // Undoes SetUp in reverse: the shared state, which was given the company's connection, is
    // reset before the base fixture ends.
    void TearDown() override {
        messages.reset();
        core::resetRunTimeState();
        PostingTest::TearDown();
    }
    // Renders the report for one status straight to text, without the print control. Parameters
    // keep their position in the list as their key, and the fixed report date keeps the output the
    // same from day to day.
    QString shown(const char *status) {
        const ChequeRegisterRun run = chequeRegisterRun(panel(status));
        reports::engine::ReportInput input;
        for (int i = 0; i < run.parameterFields.size(); ++i)
            input.parameterFields[i] = run.parameterFields[i];
        input.selectionFormula = run.formula;
        return reports::engine::textDump(reports::engine::ReportRunner::render(
            company(), test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)),
            ChequeRegisterReportFile, input, QDate(2026, 6, 1)));
    }
    std::unique_ptr<platform::ScriptedResponder> messages;
};

// 150.00 is the sum of the two cheques on slip 77, 100 and 50. CHQ-PAID has no slip either, so the
// "Cheque Register" formula alone would let it through; its absence shows that something besides
// the formula keeps it out.
TEST_F(ChequeRegisterReportTest, EachStatusListsItsCheques) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        const char *status;
        std::vector<const char *> listed, absent;
    } cases[] = {
        {"Pay-in-Slip", {"CHQ-A", "CHQ-B", "150.00", "Ann Slip"}, {"CHQ-WAIT", "CHQ-PAID"}},
        {"Cheque Register", {"CHQ-WAIT", "30.00", "Bob Waiting"}, {"CHQ-A", "CHQ-PAID"}}};
    for (const auto &c : cases) {
        const QString text = shown(c.status);
        for (const char *s : c.listed)
            EXPECT_TRUE(text.contains(s)) << c.status << " lacks " << s << "\n"
                                          << text.toStdString();
        for (const char *s : c.absent)
            EXPECT_FALSE(text.contains(s)) << c.status << " shows " << s;
    }
}

TEST_F(ChequeRegisterReportTest, TheChequeRegisterPrintsToPdfOnlyTheChequesOnNoSlip) {
    TARVIK_REQUIRE_DATABASE();
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) is needed to read the PDF back";
    const ChequeRegisterRun run = chequeRegisterRun(panel("Cheque Register"));
    // The print control is one object shared by its users, so settings left from an earlier print
    // are dropped before the new ones are made.
    auto &crpt = reports::engine::reportControl();
    crpt.reset();
    for (int i = 0; i < run.parameterFields.size(); ++i)
        crpt.setParameterField(i, run.parameterFields[i]);
    crpt.setSelectionFormula(run.formula);
    // The template as it is installed: in the program folder's Reports/SQL.
    const QDir reports(QDir(platform::programFolder()).filePath("Reports/SQL"));
    ASSERT_TRUE(reports.mkpath("."));
    // QFile::copy does not overwrite, so a template left by an earlier run would make the copy
    // fail. The result is ignored because there may be nothing to remove.
    QFile::remove(reports.filePath(ChequeRegisterReportFile));
    ASSERT_TRUE(QFile::copy(QDir(test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)))
                                .filePath(ChequeRegisterReportFile),
                            reports.filePath(ChequeRegisterReportFile)));
    crpt.setReportFileName(ChequeRegisterReportFile);
    const QString pdf = QDir(db().folder()).filePath("cheques.pdf");
    crpt.setDestination(reports::engine::Destination::File);
    crpt.setPrintFileName(pdf);
    // The action prints with the settings made above, so it has to come last. On failure the
    // messages shown meanwhile are printed to tell why.
    ASSERT_TRUE(crpt.setAction(1)) << messages->texts().join('\n').toStdString();
    QProcess p;
    // "-layout" keeps the columns of the page, and the last "-" sends the text to standard output,
    // where it is read back.
    p.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("CHQ-WAIT")) << text.toStdString();
    EXPECT_TRUE(text.contains("Cheque Register")) << text.toStdString();
    EXPECT_FALSE(text.contains("CHQ-A"));
    EXPECT_FALSE(text.contains("CHQ-PAID"));
}

} // namespace
