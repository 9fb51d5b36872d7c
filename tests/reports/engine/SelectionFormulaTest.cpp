/*
 * Checks the two parsers that take text from report forms: one splits a parameter field into name
 * and value, the other turns a selection formula into an SQL condition with its values bound
 * apart. Formulas pass through toWhere together with a resolver, which decides what fields may be
 * named, and a report name, which error messages quote. Accepted formulas are compared by exact
 * SQL and by the value and type of each bound item. Refused ones must throw a UserError whose text
 * names the fault, and that includes nesting past the depth limit.
 */
#include "reports/engine/SelectionFormula.h"
#include "platform/Errors.h"
#include "reports/engine/ReportData.h"

#include <gtest/gtest.h>

using namespace tarvik::reports::engine;

namespace {

// The fields a test report exposes, keyed as the engine keys them.
QString resolve(const QString &key) {
    // The spelling here is the one that reaches the SQL, whatever case the formula uses:
    // {qpopdetails_2006.pmcode} comes out as QPOPDetails_2006.PMCODE.
    static const QStringList exposed = {"Vat_2006.BDATE",
                                        "Vat_2006.MODE",
                                        "FolderPriceDetails.PMCODE",
                                        "Invoice.INVDATE",
                                        "FolderMaster.STATUS",
                                        "CCReStmt.RECONCILED",
                                        "QPOPDetails_2006.POSTEDYN",
                                        "QEL0002.PRTYCODE",
                                        "QPOPDetails_2006.PMCODE"};
    for (const QString &f : exposed)
        if (fieldKey(f) == key)
            return f;
    // An empty result means the field is not exposed, which toWhere reports as "is not a field".
    return {};
}

struct ParameterCase {
    const char *text;
    const char *name;
    const char *value;
};

// In "Note; a;b ;true" the first semicolon ends the name and the last one starts the flag, leaving
// " a;b ", which is trimmed to "a;b". With a single semicolon, as in "Head;plain", all that
// follows it is the value. Line breaks inside a value are kept.
TEST(ParameterFieldTest, NameBeforeFirstSemicolonValueUpToTheLast) {
    const ParameterCase cases[] = {
        {" Name; value ;true", "Name", "value"},
        {"Frm; value;true", "Frm", "value"},
        {"1;APR;true", "1", "APR"},
        {"dtpFrom; 01/Apr/2006  ; true", "dtpFrom", "01/Apr/2006"},
        {" Address; 1 High Street\nLondon ;true", "Address", "1 High Street\nLondon"},
        {" Header; TOP 10 CUSTOMERS ;true", "Header", "TOP 10 CUSTOMERS"},
        {" ReturnDueDate;  ;true", "ReturnDueDate", ""},
        {"Note; a;b ;true", "Note", "a;b"},
        {"Head;plain", "Head", "plain"},
    };
    for (const ParameterCase &c : cases) {
        const ParameterField p = parseParameterField(QString::fromUtf8(c.text));
        EXPECT_EQ(p.name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(p.value, QString::fromUtf8(c.value)) << c.text;
    }
}

// The SQL holds one "?" for each value, and the values stand in the order of those marks, so a
// range takes two.
struct FormulaCase {
    const char *formula;
    const char *sql;
    QVariantList values;
};

// Literals never appear in the SQL: whole numbers are bound as 64-bit integers, -2.5 as a double
// and Date(...) as a QDate. A chain of ANDs groups from the left, so a AND b AND c gives ((a AND
// b) AND c). A doubled quote inside a text stands for one quote, and a blank formula gives no
// condition and no values.
TEST(SelectionFormulaTest, FormulasOfTheReportFormsBecomeBoundConditions) {
    const QDate apr1(2006, 4, 1), mar31(2007, 3, 31), jan1(2007, 1, 1);
    const FormulaCase cases[] = {
        {"{Vat_2006.BDATE} in Date(2006,04,01) to Date(2007,03,31) or {Vat_2006.MODE}='H'",
         "((Vat_2006.BDATE BETWEEN ? AND ?) OR (Vat_2006.MODE = ?))",
         {apr1, mar31, QStringLiteral("H")}},
        {"{FolderPriceDetails.PMCODE} = 1 And {Invoice.INVDATE} in Date(2007,01,01) to "
         "Date(2007,03,31) AND {FolderMaster.STATUS}<>4",
         "(((FolderPriceDetails.PMCODE = ?) AND (Invoice.INVDATE BETWEEN ? AND ?)) AND "
         "(FolderMaster.STATUS <> ?))",
         {qlonglong(1), jan1, mar31, qlonglong(4)}},
        {"{CCReStmt.RECONCILED} <>'Y' AND {CCReStmt.RECONCILED} <>'D'",
         "((CCReStmt.RECONCILED <> ?) AND (CCReStmt.RECONCILED <> ?))",
         {QStringLiteral("Y"), QStringLiteral("D")}},
        {"{QPOPDetails_2006.POSTEDYN}='' AND{QEL0002.PRTYCODE} = 12",
         "((QPOPDetails_2006.POSTEDYN = ?) AND (QEL0002.PRTYCODE = ?))",
         {QString(""), qlonglong(12)}},
        {"{qpopdetails_2006.pmcode} IN 5 To 9 and ({folderMaster.status} >= -2.5 OR "
         "{FolderMaster.STATUS}<=DATE(2006,4,1))",
         "((QPOPDetails_2006.PMCODE BETWEEN ? AND ?) AND ((FolderMaster.STATUS >= ?) OR "
         "(FolderMaster.STATUS <= ?)))",
         {qlonglong(5), qlonglong(9), -2.5, apr1}},
        {"{Vat_2006.MODE} = 'O''Brien''s' or {Vat_2006.MODE} > \"say \"\"hi\"\"\"",
         "((Vat_2006.MODE = ?) OR (Vat_2006.MODE > ?))",
         {QStringLiteral("O'Brien's"), QStringLiteral("say \"hi\"")}},
        {"(isnull({Vat_2006.MODE}) or {Vat_2006.MODE}='') AND ISNULL( {Vat_2006.BDATE} )",
         "(((Vat_2006.MODE IS NULL) OR (Vat_2006.MODE = ?)) AND (Vat_2006.BDATE IS NULL))",
         {QString("")}},
        {"   ", "", {}},
    };
    for (const FormulaCase &c : cases) {
        const WhereClause w =
            SelectionFormula::toWhere(QString::fromUtf8(c.formula), resolve, "Test.rpt");
        EXPECT_EQ(w.sql, QString::fromUtf8(c.sql)) << c.formula;
        // Stops here on a mismatch, since the loop below indexes both lists by the same position.
        ASSERT_EQ(w.values.size(), c.values.size()) << c.formula;
        for (int i = 0; i < w.values.size(); ++i) {
            EXPECT_EQ(w.values[i], c.values[i]) << c.formula << " value " << i;
            // QVariant can call two numbers of different types equal, so the type is checked
            // separately from the value.
            EXPECT_EQ(w.values[i].typeId(), c.values[i].typeId()) << c.formula << " value " << i;
        }
    }
}

TEST(SelectionFormulaTest, AnEmptyTextIsBoundAsEmptyTextNotNull) {
    // A NULL would make "<> ''" false for every row.
    const WhereClause w = SelectionFormula::toWhere(
        "{Vat_2006.MODE} <> '' or {Vat_2006.MODE} = \"\"", resolve, "Test.rpt");
    // Without this check an empty list would pass the loop below unexamined. The two values come
    // from the two quote styles, '' and "".
    ASSERT_EQ(w.values.size(), 2);
    for (const QVariant &v : w.values) {
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toString(), QString(""));
    }
}

// Each pair holds a formula and a fragment its error must contain. Positions count from 1: in
// "{Vat_2006.MODE} = H" the field fills 1 to 15 and the "=" stands at 17, so H is at 19.
TEST(SelectionFormulaTest, RefusesWhatItCannotUseWithAMessageNamingTheFault) {
    const std::pair<const char *, const char *> cases[] = {
        {"{FolderMaster.PASSWORD} = 'x'", "the field {FolderMaster.PASSWORD} is not a field"},
        {"{Secret} = 1", "must read {Table.Column}"},
        {"{Vat_2006.BDATE} in Date(2006,13,01) to Date(2007,03,31)", "Date(2006,13,1)"},
        {"{Vat_2006.BDATE} in Date(2006,02,30) to Date(2007,03,31)", "not a valid date"},
        {"{Vat_2006.BDATE} >= Date(abc)", "must hold a year, a month and a day"},
        {"{Vat_2006.BDATE} >= Date(2006,04)", "must hold a year, a month and a day"},
        {"{Vat_2006.MODE} = 'H", "is not closed"},
        {"{Vat_2006.MODE} = 'H'; DROP TABLE Vat_2006", "the character \";\""},
        {"{Vat_2006.MODE} = 'H' -- comment", "unexpected \"-\""},
        {"{Vat_2006.MODE} = - 'H'", "a number expected after \"-\""},
        {"{Vat_2006.BDATE} in 1 2", "\"to\" expected"},
        {"{Vat_2006.MODE} 'H'", "a comparison"},
        {"{Vat_2006.MODE} = 'H' AND", "a field or a value expected"},
        {"({Vat_2006.MODE} = 'H'", "\")\" expected"},
        {"{Vat_2006.MODE} = 'H' {Vat_2006.MODE}", "unexpected"},
        {"{Vat_2006.MODE} = H", "\"H\" at position 19 is not understood"},
        {"{Vat_2006.MODE = 'H'", "no closing \"}\""},
        {"isnull('H')", "isnull at position 1 takes one field"},
        {"isnull({Vat_2006.MODE}", "\")\" expected"},
        {"isnull {Vat_2006.MODE}", "\"(\" expected"},
        {"isnull({FolderMaster.PASSWORD})", "is not a field"},
    };
    for (const auto &[formula, fault] : cases) {
        try {
            // The result is dropped because only the exception matters; reaching the next line
            // means the formula was accepted.
            SelectionFormula::toWhere(QString::fromUtf8(formula), resolve, "AirTicket.rpt");
            ADD_FAILURE() << "accepted: " << formula;
        } catch (const tarvik::platform::UserError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(fault)))
                << e.message().toStdString();
            // The report name passed to toWhere must come back in each message, so that a user can
            // tell which report was refused.
            EXPECT_TRUE(e.message().contains("\"AirTicket.rpt\"")) << e.message().toStdString();
        }
    }
}

TEST(SelectionFormulaTest, NestingIsBoundedSoThatNoFormulaCanExhaustTheStack) {
    // Wraps one comparison in the given number of balanced parentheses, so that depth is the only
    // thing that varies.
    const auto nested = [](int levels) {
        return QString(levels, '(') + "{Vat_2006.MODE} = 'H'" + QString(levels, ')');
    };
    // The limit itself is still accepted; one level more is the first case refused below.
    const WhereClause deepest =
        SelectionFormula::toWhere(nested(SelectionFormula::MaxDepth), resolve, "AirTicket.rpt");
    // Redundant parentheses leave no trace in the SQL: the single pair here is the one a lone
    // comparison gets anyway.
    EXPECT_EQ(deepest.sql, "(Vat_2006.MODE = ?)");
    EXPECT_EQ(deepest.values, QVariantList{QStringLiteral("H")});

    // Past the limit, however deep and whether closed or not, a message and never a crash.
    const QString deepChain = QString("{Vat_2006.MODE} = 'H' and (").repeated(150) + "1 = 1";
    // The last two formulas never close their parentheses, yet the depth error must win over the
    // missing ")", so the limit has to act on the way in. In the chain each repetition opens one
    // level, so its 150 pass the limit though every level holds a comparison of its own.
    for (const QString &formula : {nested(SelectionFormula::MaxDepth + 1), nested(1'000'000),
                                   QString(1'000'000, '('), deepChain}) {
        try {
            SelectionFormula::toWhere(formula, resolve, "AirTicket.rpt");
            // Prints the length, not the formula, which can run to two million characters.
            ADD_FAILURE() << "accepted a formula of " << formula.size() << " characters";
        } catch (const tarvik::platform::UserError &e) {
            EXPECT_TRUE(e.message().contains("the parentheses nest deeper than 100 levels at "
                                             "position "))
                << e.message().left(200).toStdString();
        }
    }
}

} // namespace
