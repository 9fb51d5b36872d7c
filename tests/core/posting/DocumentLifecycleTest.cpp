/*
 * Runs saveDocument and deleteDocument on a made-up kind of document and checks that each save or
 * delete either stands whole or leaves the company as it was. fake() describes one document
 * through callbacks that name its locks, name its voucher and write its rows; the tests replace or
 * add callbacks to force refusals, failures and a deadlock. stored() then sums up in one string
 * what the tables hold, and the books are checked as a whole. The last test watches the SQL
 * statements to pin the order in which a change takes its locks.
 */
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::DbError;
using platform::Money;
using platform::Row;

namespace {

// A small kind of document: a header naming a customer, one line, and a voucher (type 5) of the
// amount to the customer against sales, with the customer's open item.
class DocumentLifecycleTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base set-up returns only from that method, so this one has to stop by
        // itself before it touches the company.
        if (IsSkipped())
            return;
        addAccount(2, 21, "DEBT", "Debtors");
        addAccount(40, 30, "SAL", "Sales");
        addParty(100, "C1", "Alba", 0, 2);
        addParty(200, "C2", "Brae", 0, 2);
        company().exec("CREATE TABLE FakeDoc (DOCNO BIGINT PRIMARY KEY, PRTYCODE BIGINT, AMOUNT "
                       "NUMERIC(19,4))");
        company().exec("CREATE TABLE FakeLine (DOCNO BIGINT, AMOUNT NUMERIC(19,4))");
    }

    // The defaults serve the deletes, which pass {}: party 100 and a zero amount.
    struct Version {
        qint64 party = 100;
        Money amount;
    };

    // The same description serves a new save, a change and a delete. The callbacks hold copies of
    // docNo and v, so the result may outlive the arguments, but they also hold the fixture itself.
    DocumentSave fake(qint64 docNo, const Version &v, bool change) {
        DocumentSave s;
        s.document = {QStringLiteral("FakeDoc"), {{"DOCNO", docNo}}, {QStringLiteral("FakeLine")}};
        s.change = change;
        s.locks.parties.insert(v.party);
        // The stored version's locks come from its header row, not from v: when a change moves the
        // document from party 200 to 100, this adds 200 to the 100 named above.
        s.storedLocks = [this](const Row &h) {
            SaveLocks l;
            l.parties.insert(h.integer(QStringLiteral("PRTYCODE")));
            l.receivables.insert({h.integer(QStringLiteral("DOCNO")), 5, year.yearId});
            return l;
        };
        s.voucher = VoucherHeader{.vrdate = QDate(2026, 6, 1), .vrno = docNo, .vrtype = 5};
        // Names the voucher the stored header had posted, so that its lines and items can be taken
        // back.
        s.posted = [](const Row &h) {
            return std::optional<PostedDocument>(
                PostedDocument{.vrtype = 5, .vrno = h.integer(QStringLiteral("DOCNO"))});
        };
        s.write = [this, docNo, v](DocumentWork &w) {
            writeHeader(
                w, {{"DOCNO", docNo}, {"PRTYCODE", v.party}, {"AMOUNT", v.amount.toVariant()}});
            platform::insertRow(w.db, QStringLiteral("FakeLine"),
                                {{"DOCNO", docNo}, {"AMOUNT", v.amount.toVariant()}});
            // Equal debit and credit keep the voucher balanced. The party line is added first,
            // which is why the open item below carries slno 1 and the same amount.
            w.session->addLine({.prtycode = v.party, .debit = v.amount});
            w.session->addLine({.naccode = 40, .credit = v.amount});
            w.session->addReceivableItem({.vrdate = QDate(2026, 6, 1),
                                          .slno = 1,
                                          .vrno = docNo,
                                          .vrtype = 5,
                                          .prtycode = v.party,
                                          .amount = v.amount,
                                          .balance = v.amount,
                                          .yearid = year.yearId});
        };
        return s;
    }

    // What is stored of a document: its header's amount, its lines, its voucher's sales credit
    // and its open items; "none" where nothing is.
    QString stored(qint64 docNo) {
        const auto h =
            company().row("SELECT PRTYCODE, AMOUNT FROM FakeDoc WHERE DOCNO = ?", {docNo});
        const QString header = h ? QStringLiteral("%1 %2")
                                       .arg(h->integer(QStringLiteral("PRTYCODE")))
                                       .arg(h->money(QStringLiteral("AMOUNT")).toString(2))
                                 : QStringLiteral("none");
        // SUM over no rows is NULL, which tells a voucher that is gone ("none") from one that
        // credits 0.00.
        const auto credit = company().scalar(
            "SELECT SUM(CRAMT) FROM QEL0013_2026 WHERE VRTYPE = 5 AND VRNO = ?", {docNo});
        return QStringLiteral("%1 / lines %2 / sales %3 / items %4")
            .arg(header)
            .arg(count("FakeLine", "DOCNO = ?", {docNo}))
            .arg(credit.isNull() ? QStringLiteral("none") : Money::fromVariant(credit).toString(2))
            .arg(count("TACR", "VRNO = ? AND VRTYPE = 5", {docNo}));
    }

    void store(qint64 docNo, const Version &v) {
        saveDocument(company(), year, fake(docNo, v, false));
    }
};

// Each case starts from document 7 stored for 100.00 (or not stored) and runs one save or delete.
TEST_F(DocumentLifecycleTest, SavesAndDeletesAreWholeOrNothing) {
    TARVIK_REQUIRE_DATABASE();
    const QString first = QStringLiteral("100 100.00 / lines 1 / sales 100.00 / items 1");
    const QString none = QStringLiteral("none / lines 0 / sales none / items 0");
    // The last argument is the SQLSTATE: 40P01 is PostgreSQL's deadlock, which the last case
    // expects to be run again, and 22001 a value too long, which has to reach the caller.
    const DbError deadlock(QStringLiteral("deadlock detected"), QString(), QStringLiteral("40P01"));
    const DbError broken(QStringLiteral("value too long"), QString(), QStringLiteral("22001"));
    struct Case {
        const char *name;
        bool storedBefore;
        std::function<void(qint64 docNo, int &writes)> run;
        QString refusal; // "" when it stands
        QString after;
    };
    const Case cases[] = {
        {"a change replaces the header in place, its lines, voucher and item", true,
         [&](qint64 n, int &) {
             saveDocument(company(), year, fake(n, {200, m("60")}, true));
         },
         "", "200 60.00 / lines 1 / sales 60.00 / items 1"},
        {"a delete takes back everything the document wrote", true,
         [&](qint64 n, int &) { EXPECT_TRUE(deleteDocument(company(), year, fake(n, {}, true))); },
         "", none},
        {"a refusal under the locks writes nothing", true,
         [&](qint64 n, int &) {
             // The hook expects the stored header to be loaded already when it throws. The 60.00
             // version must leave no trace, so the 100.00 one is expected back.
             DocumentSave s = fake(n, {100, m("60")}, true);
             s.refuse = [](DocumentWork &w) {
                 EXPECT_TRUE(w.stored);
                 throw platform::UserError(QStringLiteral("Already invoiced."));
             };
             saveDocument(company(), year, s);
         },
         "Already invoiced.", first},
        {"a failing write rolls back the take-back too", true,
         [&](qint64 n, int &) {
             DocumentSave s = fake(n, {100, m("60")}, true);
             // The callback is copied before it is replaced; calling s.write from inside the new
             // one would call itself without end.
             const auto write = s.write;
             s.write = [&, write](DocumentWork &w) {
                 // The real write runs before the throw, so both the removal of the 100.00 version
                 // and the rows of the 60.00 one have to be undone.
                 write(w);
                 throw broken;
             };
             saveDocument(company(), year, s);
         },
         "value too long", first},
        {"the change of a header deleted meanwhile is refused", false,
         [&](qint64 n, int &) {
             saveDocument(company(), year, fake(n, {100, m("60")}, true));
         },
         DocumentGoneError().message(), none},
        {"the delete of a missing header commits quietly", false,
         [&](qint64 n, int &) { EXPECT_FALSE(deleteDocument(company(), year, fake(n, {}, true))); },
         "", none},
        {"a new save that meets a deadlock runs again on the number it drew once", false,
         [&](qint64, int &writes) {
             // The number is drawn outside the save, so the second run reuses it: the series then
             // stands at drawn + 1, not drawn + 2. The document is stored under this number, so
             // the loop's own docNo still shows nothing.
             const qint64 drawn = *GetNextNumber(company(), year, QStringLiteral("NJRNLNO"));
             DocumentSave s = fake(drawn, {100, m("45")}, false);
             const auto write = s.write;
             s.write = [&, write](DocumentWork &w) {
                 // The first run fails after its rows are written. Unless they are rolled back,
                 // the second would meet its own header under the same primary key.
                 write(w);
                 if (++writes == 1)
                     throw deadlock;
             };
             saveDocument(company(), year, s);
             EXPECT_EQ(writes, 2);
             EXPECT_EQ(PeekNextNumber(company(), year, QStringLiteral("NJRNLNO")), drawn + 1);
             EXPECT_EQ(stored(drawn), "100 45.00 / lines 1 / sales 45.00 / items 1");
         },
         "", none},
    };
    qint64 docNo = 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A number of its own for each case, 1001 to 1007, keeps what an earlier case left out of
        // the next one's result.
        ++docNo;
        if (c.storedBefore)
            store(docNo, {100, m("100")});
        int writes = 0;
        // Stays empty when the run stands, which matches a case whose refusal is "". The "value
        // too long" case relies on DbError being caught as a UserError.
        QString refusal;
        try {
            c.run(docNo, writes);
        } catch (const platform::UserError &e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(stored(docNo), c.after);
        test::expectBooksAgree(company(), year);
    }
}

// A change takes its locks in the documented order: the parties (new and stored), then the
// stored version's items, then its header, the running rows, and what the kind keeps of them last.
TEST_F(DocumentLifecycleTest, AChangeTakesItsLocksInTheDocumentedOrder) {
    TARVIK_REQUIRE_DATABASE();
    // Stored for party 200 and changed to 100 below, so the change has two different parties to
    // lock.
    store(7, {200, m("100")});
    QStringList taken;
    company().observeStatements([&](const QString &sql, const QVariantList &) {
        // Repeats in a row count once: locking two parties one after the other gives a single
        // "party", while a return to an earlier step shows up again.
        const auto mark = [&](const char *what) {
            if (taken.isEmpty() || taken.last() != QLatin1String(what))
                taken << QString::fromLatin1(what);
        };
        // Statements are known by their text, so rewording the SQL can break this test. The space
        // after the table name keeps longer names such as QEL0014M from counting as running rows.
        if (sql.contains(u"FROM QEL0002 WHERE PRTYCODE") && sql.contains(u"FOR UPDATE"))
            mark("party");
        else if (sql.contains(u"FROM TACR WHERE") && sql.contains(u"FOR UPDATE"))
            mark("item");
        else if (sql.startsWith(u"SELECT * FROM FakeDoc"))
            mark("header");
        else if (sql.contains(u"UPDATE QEL0014 ") || sql.contains(u"UPDATE QEL0022 "))
            mark("running row");
    });
    DocumentSave s = fake(7, {100, m("70")}, true);
    // Added without mark, so a hook that ran twice would show twice.
    s.afterPost = [&](DocumentWork &) { taken << QStringLiteral("after post"); };
    saveDocument(company(), year, s);
    // The observer refers to local variables of this test and must not outlive them; the checks
    // below also run statements of their own.
    company().observeStatements({});
    // With row locks the header is read twice: first to learn which party and items to lock, then
    // again once those are held.
    const bool rowLocks = company().backend() == platform::Backend::Postgres;
    // SQLite's write lock holds everything: it reads the header and moves the running rows only.
    const QStringList expected =
        rowLocks ? QStringList{"header", "party", "item", "header", "running row", "after post"}
                 : QStringList{"header", "running row", "after post"};
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(stored(7), "100 70.00 / lines 1 / sales 70.00 / items 1");
    test::expectBooksAgree(company(), year);
}

} // namespace
