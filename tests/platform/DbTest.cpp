#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <limits>
#include <optional>
#include <random>
#include <thread>

using namespace tarvik::platform;
using tarvik::test::DatabaseTest;

class DbTest : public DatabaseTest {};

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    const Db &db = company();
    db.exec("CREATE TABLE t_probe (ID BIGINT PRIMARY KEY, AMT NUMERIC(19,4), D DATE, NAME "
            "VARCHAR(20))");
    {
        Transaction tx(db);
        db.exec("INSERT INTO t_probe (ID, AMT, D, NAME) VALUES (?, ?, ?, ?)",
                {1, Money::parse("12.34").toVariant(), QDate(2026, 4, 1), "O'Neil"});
    }
    EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_probe")), 0);
    {
        Transaction tx(db);
        db.exec("INSERT INTO t_probe (ID, AMT, D, NAME) VALUES (?, ?, ?, ?)",
                {1, Money::parse("12.34").toVariant(), QDate(2026, 4, 1), "O'Neil"});
        {
            Transaction inner(db);
            db.exec("INSERT INTO t_probe (ID) VALUES (?)", {2});
        } // inner rolled back alone
        tx.commit();
    }
    auto rows = db.rows("SELECT * FROM t_probe");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].money("amt"), Money::parse("12.34"));
    EXPECT_EQ(rows[0].date("D"), QDate(2026, 4, 1));
    EXPECT_EQ(rows[0].text("Name"), QStringLiteral("O'Neil"));
    EXPECT_THROW(db.exec("INSERT INTO t_probe (ID) VALUES (?)", {1}), DbError);
}

// Savepoints nest: each case runs steps in an outer transaction that commits, then lists the
// rows that stayed. A savepoint with nothing in it, one whose statement failed and was rolled
// back to, one committed and then the outer rolled back, one holding a query run on the driver's
// connection; afterwards a new transaction works.
TEST_F(DbTest, SavepointsKeepOrUndoExactlyTheirOwnStatements) {
    const Db &db = company();
    db.exec("CREATE TABLE t_nest (ID BIGINT PRIMARY KEY)");
    const QString insert = "INSERT INTO t_nest (ID) VALUES (?)";
    const auto ids = [&] {
        QList<qint64> out;
        for (const Row &r : db.rows("SELECT ID FROM t_nest ORDER BY ID"))
            out << r.integer("ID");
        db.exec("DELETE FROM t_nest");
        return out;
    };
    struct Case {
        const char *what;
        std::function<void()> steps;
        QList<qint64> stay;
    };
    const std::vector<Case> cases{
        {"empty savepoints, committed and rolled back",
         [&] {
             {
                 Transaction a(db);
                 a.commit();
             }
             {
                 Transaction b(db);
                 Transaction c(db);
             }
             db.exec(insert, {1});
         },
         {1}},
        {"a failed statement rolled back to its savepoint",
         [&] {
             db.exec(insert, {1});
             Transaction inner(db);
             EXPECT_THROW(db.exec(insert, {1}), DbError);
         },
         {1}},
        {"a savepoint released, then one rolled back, both at one level",
         [&] {
             {
                 Transaction a(db);
                 db.exec(insert, {1});
                 a.commit();
             }
             {
                 Transaction b(db);
                 db.exec(insert, {2});
             }
             db.exec(insert, {3});
         },
         {1, 3}},
        {"three levels, the middle one rolled back after the inner committed",
         [&] {
             Transaction a(db);
             db.exec(insert, {1});
             {
                 Transaction b(db);
                 {
                     Transaction c(db);
                     db.exec(insert, {2});
                     c.commit();
                 }
             }
             a.commit();
         },
         {1}},
        {"a query of the driver's own in a savepoint rolled back",
         [&] {
             db.exec(insert, {1});
             Transaction inner(db);
             QSqlQuery q(db.database());
             EXPECT_TRUE(q.exec("INSERT INTO t_nest (ID) VALUES (2)"));
         },
         {1}},
        {"a savepoint whose first statement failed, then another that writes",
         [&] {
             {
                 Transaction a(db);
                 EXPECT_THROW(db.scalar("SELECT ID FROM t_nowhere WHERE ID = ?", {1}), DbError);
             }
             Transaction b(db);
             EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_nest WHERE ID > ?", {0})), 0);
             db.execAll({{insert, {4}}, {insert, {5}}});
             b.commit();
         },
         {4, 5}},
    };
    for (const Case &c : cases) {
        {
            Transaction outer(db);
            c.steps();
            outer.commit();
        }
        EXPECT_FALSE(db.inTransaction()) << c.what;
        EXPECT_EQ(ids(), c.stay) << c.what;
    }
    {
        Transaction outer(db);
        Transaction inner(db);
        db.exec(insert, {9});
        inner.commit();
    } // the outer rolls back what the inner kept
    EXPECT_EQ(ids(), QList<qint64>{});
}

TEST_F(DbTest, YearTablesComeFromTemplates) {
    const Db &db = company();
    EXPECT_THROW(dialect::yearTable("QEL0013_", "26"), UserError);
    EXPECT_THROW(dialect::yearTable("QEL0013_", "2026;x"), UserError);
    // A line end after the name or the year would have passed a pattern ending in '$'.
    EXPECT_THROW(dialect::yearTable("QEL0013_", "2026\n"), UserError);
    EXPECT_THROW(dialect::yearTable("1EL0013_", "2026"), UserError);
    EXPECT_EQ(dialect::yearTable("QEL0013_", "2026"), QStringLiteral("QEL0013_2026"));
    db.exec("CREATE TABLE TPROBE_ (ID BIGINT PRIMARY KEY, CODE BIGINT)");
    db.exec("CREATE INDEX TPROBE_CODE ON TPROBE_ (CODE)");
    EXPECT_TRUE(dialect::createYearTable(db, "TPROBE_", "2027"));
    EXPECT_FALSE(dialect::createYearTable(db, "TPROBE_", "2027"));
    db.exec("INSERT INTO TPROBE_2027 (ID, CODE) VALUES (1, 5)");
    EXPECT_THROW(db.exec("INSERT INTO TPROBE_2027 (ID, CODE) VALUES (1, 6)"), DbError);
    dialect::upsert(db, "TPROBE_2027", {"ID"}, {"ID", "CODE"}, {1, 9});
    EXPECT_EQ(toInteger(db.scalar("SELECT CODE FROM TPROBE_2027 WHERE ID = 1")), 9);
}

// Statements with values are kept prepared: running one again while its rows are read, after
// a failure, after the table changed shape, inside a rolled-back transaction and after more
// texts than are kept all give the same results as a fresh statement.
TEST_F(DbTest, KeptStatementsGiveTheSameResultsAsFreshOnes) {
    const Db &db = company();
    db.exec("CREATE TABLE t_kept (ID BIGINT PRIMARY KEY, NAME VARCHAR(20))");
    const QString insert = "INSERT INTO t_kept (ID, NAME) VALUES (?, ?)";
    for (int i = 1; i <= 3; ++i)
        db.exec(insert, {i, QString("n%1").arg(i)});
    EXPECT_THROW(db.exec(insert, {1, "again"}), DbError);
    db.exec(insert, {4, "n4"});

    // The same text inside its own row loop (PostgreSQL's driver reads one result at a time).
    const QString byId = "SELECT NAME FROM t_kept WHERE ID >= ? ORDER BY ID";
    if (db.backend() == Backend::Sqlite) {
        QStringList pairs;
        db.forEach(byId, {3}, [&](const Row &outer) {
            for (const Row &inner : db.rows(byId, {4}))
                pairs << outer.text("NAME") + "/" + inner.text("NAME");
            return true;
        });
        EXPECT_EQ(pairs, (QStringList{"n3/n4", "n4/n4"}));
    }

    // Rolled back, the kept statements still run.
    {
        Transaction tx(db);
        db.exec(insert, {5, "n5"});
        EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_kept WHERE NAME = ?", {"n5"})), 1);
        EXPECT_THROW(db.exec(insert, {5, "n5"}), DbError);
    }
    EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_kept WHERE NAME = ?", {"n5"})), 0);
    EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_kept WHERE ID > ?", {0})), 4);

    // A new column shows in a kept SELECT *.
    const QString all = "SELECT * FROM t_kept WHERE ID = ?";
    EXPECT_EQ(db.row(all, {1})->size(), 2);
    db.exec("ALTER TABLE t_kept ADD COLUMN EXTRA INTEGER");
    EXPECT_EQ(db.row(all, {1})->size(), 3);

    // More texts than are kept: the first ones are prepared again when they come back.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(
            toInteger(db.scalar(QString("SELECT %1 + ID FROM t_kept WHERE ID = ?").arg(i), {2})),
            i + 2);
    EXPECT_EQ(db.row(byId, {4})->text("NAME"), "n4");
}

// SQLite runs most statements itself and hands long lists over as the driver's query: a value
// must bind, store and read back alike either way.
TEST_F(DbTest, ValuesBindAndReadAlikeThroughTheDriverAndSqliteItself) {
    if (db().backend() != Backend::Sqlite)
        GTEST_SKIP() << "PostgreSQL's own path has its test below";
    const Db &db = company();
    db.exec("CREATE TABLE t_types (ID BIGINT PRIMARY KEY, V NUMERIC(19,4), T VARCHAR(20))");
    const QList<QVariant> values{QVariant(),
                                 QVariant(QString()),
                                 QVariant(QString("")),
                                 QVariant(QString("Zoë's €")),
                                 QVariant(7),
                                 QVariant(true),
                                 QVariant(qint64(1) << 40),
                                 QVariant(2.5),
                                 QVariant(QByteArray("\x01\x00b", 3)),
                                 QVariant(QDate()),
                                 QVariant(QDate(2026, 12, 15)),
                                 Money::parse("-12.34").toVariant(),
                                 QVariant::fromValue(Money::parse("0.0001"))};
    for (int i = 0; i < values.size(); ++i) {
        const QString select = "SELECT ? AS P, typeof(?) AS K";
        const QVariantList params{values[i], values[i]};
        const Row own = *db.row(select, params);
        QVariantList driver;
        db.forEachRecord(select, params, [&](const QSqlQuery &q) {
            driver = {q.value(0), q.value(1)};
            return false;
        });
        ASSERT_EQ(driver.size(), 2) << i;
        EXPECT_EQ(own.at(0), driver[0]) << i;
        EXPECT_EQ(own.at(0).typeId(), driver[0].typeId()) << i;
        EXPECT_EQ(own.at(0).isNull(), driver[0].isNull()) << i;
        EXPECT_EQ(own.text("K"), driver[1].toString()) << i;

        // Stored through a column's affinity and read back through either path.
        db.exec("INSERT INTO t_types (ID, V, T) VALUES (?, ?, ?)", {i, values[i], values[i]});
        const QString stored = "SELECT V, T FROM t_types WHERE ID = ?";
        const Row back = *db.row(stored, {i});
        db.forEachRecord(stored, {i}, [&](const QSqlQuery &q) {
            for (int c = 0; c < 2; ++c) {
                EXPECT_EQ(back.at(c), q.value(c)) << i << "/" << c;
                EXPECT_EQ(back.at(c).typeId(), q.value(c).typeId()) << i << "/" << c;
            }
            return false;
        });
    }
    EXPECT_EQ(db.exec("UPDATE t_types SET T = ? WHERE ID >= ?", {"x", 10}), 3);
    EXPECT_EQ(db.columnNames("SELECT ID AS \"Quoted\", T FROM t_types WHERE ID = ?", {1}),
              (QStringList{"Quoted", "T"}));
    EXPECT_THROW(db.exec("SELECT 1; SELECT 2"), DbError);
    EXPECT_THROW(db.exec("SELECT * FROM t_missing WHERE ID = ?", {1}), DbError);
}

// A row read through Values gives what a Row gives, column by column, whatever a column holds:
// nothing, an integer, a date, an amount, a text (on SQLite a date stored as other text too).
TEST_F(DbTest, ValuesReadByPlaceAsARowReadsThem) {
    const Db &db = company();
    db.exec("CREATE TABLE t_read (ID BIGINT PRIMARY KEY, I BIGINT, D DATE, A NUMERIC(19,4), T "
            "VARCHAR(30))");
    const auto insert = [&](int id, const QVariantList &values) {
        db.exec("INSERT INTO t_read (ID, I, D, A, T) VALUES (?, ?, ?, ?, ?)",
                QVariantList{id} + values);
    };
    insert(1, {QVariant(), QVariant(), QVariant(), QVariant()});
    insert(2, {qint64(1) << 40, QDate(2026, 4, 5), Money::parse("-12.3456").toVariant(), "7"});
    insert(3, {-3, QDate(1999, 12, 31), Money::parse("0.0001").toVariant(), "2026-05-06"});
    if (db.backend() == Backend::Sqlite) {
        insert(4, {"12x", "2026-04-05 10:30:00", "1e3", "2026-02-30"});
        insert(5, {2.75, "2026/04/05", "abc", "05/Apr/2026"});
    }
    const QString sql = "SELECT ID, I, D, A, T FROM t_read ORDER BY ID";
    std::vector<Row> rows = db.rows(sql);
    size_t at = 0;
    db.forEachValues(sql, {}, [&](const Db::Values &v) {
        const Row &row = rows.at(at++);
        for (int c = 0; c < row.size(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << at << ", column " << c);
            EXPECT_EQ(v.value(c), row.at(c));
            EXPECT_EQ(v.integer(c), toInteger(row.at(c)));
            EXPECT_EQ(v.date(c), dates::fromVariant(row.at(c)));
            EXPECT_EQ(v.money(c), Money::fromVariant(row.at(c)));
        }
        return true;
    });
    EXPECT_EQ(at, rows.size());
    at = 0;
    db.forEachValues(sql, {}, [&](const Db::Values &) { return ++at < 2; });
    EXPECT_EQ(at, 2u);
}

// PostgreSQL runs statements through its own client library and hands long lists over as the
// driver's query: each type of column stores a value alike bound either way (the driver's row
// inserted through its query), and reads back with the same value and type either way.
TEST_F(DbTest, ValuesBindAndReadAlikeThroughTheDriverAndPostgresItself) {
    if (db().backend() != Backend::Postgres)
        GTEST_SKIP() << "SQLite's own path has its test above";
    const Db &db = company();
    const QDateTime stamp(QDate(2026, 12, 15), QTime(9, 30, 1, 250), Qt::UTC);
    struct Column {
        const char *type;
        QVariantList values;
    };
    const std::vector<Column> columns{
        {"BIGINT", {QVariant(), 7, qint64(1) << 40, -(qint64(1) << 40), QString("12")}},
        {"INTEGER", {QVariant(), 7, -3, QVariant(qint64(5))}},
        {"SMALLINT", {5, -5}},
        {"NUMERIC(19,4)",
         {QVariant(), Money::parse("-12.34").toVariant(),
          QVariant::fromValue(Money::parse("0.0001")), 2.5, QString("1.23456"), 0}},
        {"DOUBLE PRECISION", {2.5, 1e-7, 1.0 / 3, -0.0}},
        {"VARCHAR(20)",
         {QVariant(), QString(), QString(""), QString("Zoë's €"), QString("a\\b'\"?"), 7}},
        {"DATE", {QVariant(), QVariant(QDate()), QDate(2026, 12, 15), QString("2026-01-02")}},
        {"BOOLEAN", {true, false, QVariant()}},
        {"BYTEA", {QByteArray("\x01\x00b\\", 4), QByteArray(), QByteArray("")}},
        {"TIMESTAMP", {stamp, stamp.toOffsetFromUtc(3600), QDateTime()}},
        {"TIME", {QTime(9, 30, 1, 250), QTime()}},
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column &column = columns[c];
        db.exec(QString("CREATE TABLE t_alike%1 (ID BIGINT PRIMARY KEY, V %2)")
                    .arg(c)
                    .arg(column.type));
        const QString insert = QString("INSERT INTO t_alike%1 (ID, V) VALUES (?, ?)").arg(c);
        const QString select = QString("SELECT V FROM t_alike%1 WHERE ID = ?").arg(c);
        for (int i = 0; i < column.values.size(); ++i) {
            const QString what = QString("%1 #%2").arg(column.type).arg(i);
            const QVariant &value = column.values[i];
            EXPECT_EQ(db.exec(insert, {2 * i, value}), 1) << what.toStdString();
            db.forEachRecord(insert + " RETURNING ID", {2 * i + 1, value},
                             [](const QSqlQuery &) { return false; });
            for (int id : {2 * i, 2 * i + 1}) {
                const QVariant own = db.scalar(select, {id});
                QVariant driver;
                db.forEachRecord(select, {id}, [&](const QSqlQuery &q) {
                    driver = q.value(0);
                    return false;
                });
                EXPECT_EQ(own, driver) << what.toStdString() << " id " << id;
                EXPECT_EQ(own.typeId(), driver.typeId()) << what.toStdString() << " id " << id;
                EXPECT_EQ(own.isNull(), driver.isNull()) << what.toStdString() << " id " << id;
            }
            EXPECT_EQ(db.scalar(select, {2 * i}), db.scalar(select, {2 * i + 1}))
                << what.toStdString() << ": stored alike";
        }
        EXPECT_EQ(db.exec(QString("UPDATE t_alike%1 SET V = V WHERE ID >= ?").arg(c), {0}),
                  2 * column.values.size())
            << column.type;
    }
    // Both ways were taken: the server holds statements prepared by the client library itself.
    EXPECT_GT(toInteger(db.scalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE NOT from_sql "
                                  "AND statement LIKE ?",
                                  {"SELECT V FROM t_alike%"})),
              0);
    // Computed columns: counts, sums of NUMERIC, texts and a typed null.
    const auto own = *db.row("SELECT COUNT(*) AS N, SUM(V) AS S, 'x' || ? AS T, "
                             "CAST(NULL AS DATE) AS D FROM t_alike3 WHERE ID >= ?",
                             {"y", 0});
    db.forEachRecord("SELECT COUNT(*) AS N, SUM(V) AS S, 'x' || ? AS T, "
                     "CAST(NULL AS DATE) AS D FROM t_alike3 WHERE ID >= ?",
                     {"y", 0}, [&](const QSqlQuery &q) {
                         for (int i = 0; i < 4; ++i) {
                             EXPECT_EQ(own.at(i), q.value(i)) << i;
                             EXPECT_EQ(own.at(i).typeId(), q.value(i).typeId()) << i;
                             EXPECT_EQ(own.at(i).isNull(), q.value(i).isNull()) << i;
                         }
                         return false;
                     });
    EXPECT_EQ(db.columnNames("SELECT ID AS \"Quoted\", V FROM t_alike0 WHERE ID = ?", {1}),
              (QStringList{"Quoted", "v"}));
    EXPECT_THROW(db.exec("SELECT 1; SELECT 2"), DbError);
    EXPECT_THROW(db.exec("SELECT * FROM t_missing WHERE ID = ?", {1}), DbError);
    EXPECT_THROW(db.exec("INSERT INTO t_alike0 (ID, V) VALUES (?, ?)", {100, "abc"}), DbError);
    // A question mark inside quotes is text, not a value to bind.
    EXPECT_EQ(db.scalar("SELECT '?' || ? || \"v\" FROM t_alike5 WHERE ID = ?", {"!", 6}).toString(),
              "?!Zoë's €");
}

// A server started in another zone than UTC (here one whose sessions start in Auckland's) keeps
// a moment as it was written, on a connection opened again too: bound by the driver or by the
// client library into a column without a time zone, it reads back the same either way.
TEST_F(DbTest, MomentsReadAsWrittenWhateverZoneTheServerRunsIn) {
    if (db().backend() != Backend::Postgres)
        GTEST_SKIP() << "an SQLite file has no session zone";
    // libpq hands PGOPTIONS to the server as the session's first settings.
    const QByteArray before = qgetenv("PGOPTIONS");
    qputenv("PGOPTIONS", "-c TimeZone=Pacific/Auckland");
    const auto restore = qScopeGuard([&] {
        if (before.isNull())
            qunsetenv("PGOPTIONS");
        else
            qputenv("PGOPTIONS", before);
    });
    Db other = db().openCompanyAgain("auckland");
    other.exec("CREATE TABLE t_moment (ID BIGINT PRIMARY KEY, V TIMESTAMP)");
    const QDateTime stamp(QDate(2026, 12, 15), QTime(9, 30, 1, 250), Qt::UTC);
    const QString insert = "INSERT INTO t_moment (ID, V) VALUES (?, ?)";
    const QString select = "SELECT V FROM t_moment WHERE ID = ?";
    for (const int round : {0, 1}) {
        SCOPED_TRACE(round == 0 ? "first session" : "session opened again");
        const int own = 2 * round, driver = 2 * round + 1;
        other.exec(insert, {own, stamp.toOffsetFromUtc(3600)});
        other.forEachRecord(insert + " RETURNING ID", {driver, stamp.toOffsetFromUtc(3600)},
                            [](const QSqlQuery &) { return false; });
        for (const int id : {own, driver}) {
            EXPECT_EQ(other.scalar(select, {id}).toDateTime(), stamp) << id;
            QVariant read;
            other.forEachRecord(select, {id}, [&](const QSqlQuery &q) {
                read = q.value(0);
                return false;
            });
            EXPECT_EQ(read.toDateTime(), stamp) << id;
        }
        db().endSession(other);
        other.scalar("SELECT 1"); // a read opens the session again
    }
    other.close();
}

// Statements sent together run all or none, inside a transaction or outside one: a refused
// row, a statement the server cannot prepare, a text sent twice; kept statements and the
// driver's own queries run as before after each, and statements waiting for a transaction's
// next statement go with it.
TEST_F(DbTest, StatementsSentTogetherRunAllOrNone) {
    const Db &db = company();
    db.exec("CREATE TABLE t_batch (ID BIGINT PRIMARY KEY, NAME VARCHAR(20))");
    const QString one = "INSERT INTO t_batch (ID, NAME) VALUES (?, ?)";
    const QString two = "INSERT INTO t_batch (ID, NAME) VALUES (?, ?), (?, ?)";
    const auto count = [&] { return toInteger(db.scalar("SELECT COUNT(*) FROM t_batch")); };
    const auto names = [&] {
        QStringList out;
        db.forEachRecord("SELECT NAME FROM t_batch ORDER BY ID", {}, [&](const QSqlQuery &q) {
            out << q.value(0).toString();
            return true;
        });
        return out;
    };

    db.execAll({{one, {1, "a"}}, {two, {2, "b", 3, "c"}}, {one, {4, "d"}}});
    EXPECT_EQ(names(), (QStringList{"a", "b", "c", "d"}));

    struct Case {
        const char *what;
        std::vector<tarvik::platform::BoundStatement> batch;
    };
    const std::vector<Case> failing{
        {"a refused row after good ones", {{one, {5, "e"}}, {two, {6, "f", 1, "again"}}}},
        {"a statement that cannot be prepared",
         {{one, {5, "e"}}, {"INSERT INTO t_nowhere (ID) VALUES (?)", {7}}, {one, {8, "h"}}}},
        {"a NUL in a statement", {{one, {5, "e"}}, {QString("SELECT 1") + QChar(0), {}}}},
    };
    for (bool inTransaction : {false, true})
        for (const Case &c : failing) {
            const std::string what =
                std::string(c.what) + (inTransaction ? " (in a transaction)" : "");
            {
                std::optional<Transaction> tx;
                if (inTransaction)
                    tx.emplace(db);
                // In a transaction the failure may wait for its commit.
                EXPECT_ANY_THROW({
                    db.execAll(c.batch);
                    if (tx)
                        tx->commit();
                }) << what;
            }
            EXPECT_EQ(count(), 4) << what;
            EXPECT_FALSE(db.inTransaction()) << what;
        }
    try {
        db.execAll({{one, {5, "e"}}, {one, {1, "again"}}});
        FAIL() << "a duplicate key went in";
    } catch (const DbError &e) {
        EXPECT_EQ(e.statement(), one);
        EXPECT_FALSE(e.message().isEmpty());
    }

    {
        Transaction tx(db);
        db.execAll({{one, {5, "e"}}, {two, {6, "f", 7, "g"}}});
        EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_batch WHERE ID > ?", {4})), 3);
        db.execAll({{one, {8, "h"}}});
        {
            Transaction rolledBack(db);
            db.execAll({{one, {10, "j"}}});
        }
        {
            Transaction kept(db);
            db.execAll({{one, {11, "k"}}});
            kept.commit();
        }
        tx.commit();
    }
    EXPECT_EQ(names(), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "k"}));
    {
        Transaction tx(db);
        db.execAll({{one, {12, "l"}}});
        EXPECT_THROW(
            {
                db.execAll({{one, {1, "again"}}});
                tx.commit();
            },
            DbError);
    }
    EXPECT_FALSE(db.inTransaction());
    db.exec("DELETE FROM t_batch WHERE ID > ?", {8});
    db.execAll({});
    db.execAll({{one, {9, "i"}}});
    EXPECT_EQ(count(), 9);
}

// A query and the statements after it go all or none, the query's rows back; on PostgreSQL a value
// the query works out reaches the later statements on the server, and only those of its own
// transaction.
TEST_F(DbTest, AQueryAndTheStatementsAfterItRunAllOrNoneWithTheQuerysRowsBack) {
    const Db &db = company();
    db.exec("CREATE TABLE t_counter (N BIGINT)");
    db.exec("INSERT INTO t_counter (N) VALUES (10)");
    db.exec("CREATE TABLE t_then (ID BIGINT PRIMARY KEY, N BIGINT NOT NULL)");
    const BoundStatement draw{"UPDATE t_counter SET N = N + ? RETURNING N - ? AS KeptValue",
                              {2, 2}};
    const auto kept = tarvik::platform::dialect::keepForTransaction(db, "t_then_n", draw, "BIGINT");
    EXPECT_EQ(kept.has_value(), db.backend() == Backend::Postgres);
    // The drawn value from the server where it can be kept there, else bound by the test.
    const auto insert = [&](qint64 id, qint64 offset, qint64 drawn) -> BoundStatement {
        if (kept)
            return {"INSERT INTO t_then (ID, N) VALUES (?, " + kept->value + " + ?)", {id, offset}};
        return {"INSERT INTO t_then (ID, N) VALUES (?, ?)", {id, drawn + offset}};
    };
    const QString query = kept ? kept->keep.sql : draw.sql;
    const QVariantList params = kept ? kept->keep.params : draw.params;
    const auto counter = [&] { return toInteger(db.scalar("SELECT N FROM t_counter")); };
    const auto sum = [&] { return toInteger(db.scalar("SELECT COALESCE(SUM(N), 0) FROM t_then")); };

    const std::vector<Row> drawn = db.rowsThen(query, params, {insert(1, 0, 10), insert(2, 1, 10)});
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().integer("KeptValue"), 10);
    EXPECT_EQ(counter(), 12);
    EXPECT_EQ(sum(), 10 + 11);

    // A refused statement after the query undoes the query too, in or out of a transaction.
    for (bool inTransaction : {false, true}) {
        {
            std::optional<Transaction> tx;
            if (inTransaction)
                tx.emplace(db);
            EXPECT_THROW(
                {
                    db.rowsThen(query, params, {insert(3, 0, 12), insert(1, 1, 12)});
                    if (tx)
                        tx->commit();
                },
                DbError)
                << inTransaction;
        }
        EXPECT_EQ(counter(), 12) << inTransaction;
        EXPECT_EQ(sum(), 10 + 11) << inTransaction;
        EXPECT_FALSE(db.inTransaction());
    }
    {
        Transaction tx(db);
        db.rowsThen(query, params, {insert(3, 0, 12)});
        tx.commit();
    }
    EXPECT_EQ(counter(), 14);
    EXPECT_EQ(sum(), 10 + 11 + 12);
    // A later transaction that kept nothing cannot read the value kept before.
    if (kept)
        EXPECT_THROW(db.exec(insert(4, 0, 0).sql, insert(4, 0, 0).params), DbError);
    EXPECT_EQ(sum(), 10 + 11 + 12);
    // Nor can a statement of the same transaction after a second query that found nothing to
    // keep: it would take the first query's value again.
    if (kept) {
        Transaction tx(db);
        EXPECT_EQ(db.rowsThen(query, params, {}).size(), 1u);
        db.exec("DELETE FROM t_counter");
        EXPECT_TRUE(db.rowsThen(query, params, {}).empty());
        EXPECT_THROW(db.exec(insert(5, 0, 0).sql, insert(5, 0, 0).params), DbError);
    }
    EXPECT_EQ(counter(), 14);
    EXPECT_EQ(sum(), 10 + 11 + 12);
}

// A read error after some rows must not pass for the end of the rows. ABS of the smallest
// BIGINT fails on both back ends as the row holding it is read.
TEST_F(DbTest, AReadErrorAfterAnyRowRaises) {
    const Db &db = company();
    db.exec("CREATE TABLE t_read (ID BIGINT PRIMARY KEY, V BIGINT)");
    {
        Transaction tx(db);
        for (int id = 1; id <= 300; ++id)
            db.exec("INSERT INTO t_read (ID, V) VALUES (?, ?)", {id, id});
        tx.commit();
    }
    const QString sql = "SELECT ID, ABS(V) AS A FROM t_read ORDER BY ID";
    for (const int bad : {1, 150, 300}) {
        db.exec("UPDATE t_read SET V = ID");
        db.exec("UPDATE t_read SET V = ? WHERE ID = ?", {std::numeric_limits<qint64>::min(), bad});
        EXPECT_THROW(db.rows(sql), DbError) << bad;
        int seen = 0;
        EXPECT_THROW(db.forEach(sql, {},
                                [&](const Row &) {
                                    ++seen;
                                    return true;
                                }),
                     DbError)
            << bad;
        EXPECT_LT(seen, bad) << bad;
    }
}

// A damaged page in the middle of a table: the rows before it come out, then the read fails.
TEST_F(DbTest, ADamagedPageFailsTheReadInsteadOfEndingIt) {
    if (db().backend() != Backend::Sqlite)
        GTEST_SKIP() << "a damaged database file is SQLite's own";
    const QString path = db().folder() + "/damaged.db";
    constexpr int rowCount = 20041;
    {
        Db file = Db::openSqlite(path, "damaged");
        file.exec("PRAGMA journal_mode=DELETE");
        file.exec("CREATE TABLE t_big (ID INTEGER PRIMARY KEY, NAME VARCHAR(60))");
        Transaction tx(file);
        for (int id = 1; id <= rowCount; ++id)
            file.exec("INSERT INTO t_big (ID, NAME) VALUES (?, ?)",
                      {id, QString("Passenger %1 of the tour party").arg(id)});
        tx.commit();
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pageSize = 4096;
        const qint64 middlePage = f.size() / pageSize / 2;
        ASSERT_TRUE(f.seek(middlePage * pageSize));
        f.write(QByteArray(int(pageSize), '\xff'));
    }
    Db file = Db::openSqlite(path, "damaged");
    int seen = 0;
    EXPECT_THROW(file.forEach("SELECT ID, NAME FROM t_big ORDER BY ID", {},
                              [&](const Row &) {
                                  ++seen;
                                  return true;
                              }),
                 DbError);
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, rowCount);
    EXPECT_THROW(file.scalar("SELECT COUNT(*) FROM t_big"), DbError);
}

// The log's writes are gathered in memory until commit. A copy of the files taken while the
// connection is still open, as a crash would leave them, must hold every committed row: a small
// commit, one large enough to spill pages before it commits and read them back, and one written
// after the log starts over.
TEST_F(DbTest, CommittedWorkIsInTheFilesWhileTheConnectionIsStillOpen) {
    if (db().backend() != Backend::Sqlite)
        GTEST_SKIP() << "the write-ahead log is SQLite's own";
    const QString path = db().folder() + "/gathered.db";
    const QString copyPath = db().folder() + "/gathered-copy.db";
    constexpr int rowCount = 1500;
    const QByteArray rewritten(4000, 'z');
    Db file = Db::openSqlite(path, "gathered");
    file.exec("PRAGMA cache_size=50"); // spills dirty pages into the log before commit
    file.exec("CREATE TABLE t_body (ID INTEGER PRIMARY KEY, BODY BLOB)");
    file.exec("INSERT INTO t_body (ID, BODY) VALUES (?, ?)", {0, QByteArray("first")});
    {
        Transaction tx(file);
        for (int id = 1; id <= rowCount; ++id)
            file.exec("INSERT INTO t_body (ID, BODY) VALUES (?, ?)",
                      {id, QByteArray(4000, char('a' + id % 25))});
        // Spilled pages come back out of the log to be changed again.
        file.exec("UPDATE t_body SET BODY = ? WHERE ID % 2 = 0 AND ID > 0", {rewritten});
        tx.commit();
    }
    file.exec("INSERT INTO t_body (ID, BODY) VALUES (?, ?)", {rowCount + 1, QByteArray("last")});

    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        QFile::remove(copyPath + suffix);
        ASSERT_TRUE(QFile::copy(path + suffix, copyPath + suffix)) << suffix.toStdString();
    }
    Db copy = Db::openSqlite(copyPath, "gathered-copy");
    EXPECT_EQ(copy.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM t_body").toLongLong(), rowCount + 2);
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM t_body WHERE BODY = ?", {rewritten}).toLongLong(),
              rowCount / 2);
    EXPECT_EQ(copy.scalar("SELECT BODY FROM t_body WHERE ID = ?", {1}).toByteArray(),
              QByteArray(4000, 'b'));
    EXPECT_EQ(copy.scalar("SELECT BODY FROM t_body WHERE ID = ?", {rowCount + 1}).toByteArray(),
              QByteArray("last"));
}

// PostgreSQL cannot store a NUL, and its driver cut the statement short at one.
TEST_F(DbTest, NulCharactersAreTakenOutOfValuesAndRefusedInStatements) {
    const Db &db = company();
    db.exec("CREATE TABLE t_nul (ID BIGINT PRIMARY KEY, NAME VARCHAR(20))");
    const QString typed = QString("AB") + QChar(0) + "CD" + QChar(0);
    db.exec("INSERT INTO t_nul (ID, NAME) VALUES (?, ?)", {1, typed});
    EXPECT_EQ(db.scalar("SELECT NAME FROM t_nul WHERE ID = 1").toString(), "ABCD");
    EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_nul WHERE NAME = ?", {typed})), 1);

    const QString statement =
        QString("INSERT INTO t_nul (ID, NAME) VALUES (2, 'X") + QChar(0) + "')";
    try {
        db.exec(statement);
        FAIL() << "a statement with a NUL ran";
    } catch (const UserError &e) {
        EXPECT_EQ(e.message(), "The statement contains a NUL character; it was not run.");
    }
    EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_nul")), 1);
    // The same statements run again, kept: their values lose their NULs just the same.
    db.exec("INSERT INTO t_nul (ID, NAME) VALUES (?, ?)", {3, QChar(0) + typed});
    EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_nul WHERE NAME = ?", {typed + QChar(0)})),
              2);
}

// A PostgreSQL session that ends under the program (a restarted server, a dropped network).
class LostConnectionTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        if (db().backend() != Backend::Postgres)
            GTEST_SKIP() << "only a server connection can be lost";
        other = db().openCompanyAgain("lost");
        company().exec("CREATE TABLE t_lost (ID BIGINT PRIMARY KEY)");
    }
    void TearDown() override {
        other.close();
        DatabaseTest::TearDown();
    }
    qint64 rowsSaved() { return toInteger(company().scalar("SELECT COUNT(*) FROM t_lost")); }
    static QString messageOf(const std::function<void()> &step) {
        try {
            step();
        } catch (const ConnectionLostError &e) {
            return e.message();
        }
        return "no ConnectionLostError";
    }
    Db other;
};

TEST_F(LostConnectionTest, AReadOrANewTransactionOpensTheConnectionAgain) {
    const qint64 before = toInteger(other.scalar("SELECT pg_backend_pid()"));
    db().endSession(other);
    // The search path comes back with the session: a company table is found unqualified.
    EXPECT_EQ(toInteger(other.scalar("SELECT COUNT(*) FROM t_lost")), 0);
    EXPECT_NE(toInteger(other.scalar("SELECT pg_backend_pid()")), before);

    db().endSession(other);
    {
        Transaction tx(other);
        other.exec("INSERT INTO t_lost (ID) VALUES (1)");
        tx.commit();
    }
    EXPECT_EQ(rowsSaved(), 1);
}

// A server session compiles no statement to machine code, on the connection opened again too:
// the compiling cost seconds on screens that read a few hundred rows.
TEST_F(LostConnectionTest, NoSessionCompilesStatementsNotEvenOneOpenedAgain) {
    const QString jit = "SELECT current_setting('jit')";
    EXPECT_EQ(company().scalar(jit).toString(), "off");
    EXPECT_EQ(other.scalar(jit).toString(), "off");
    db().endSession(other);
    EXPECT_EQ(other.scalar(jit).toString(), "off");
}

TEST_F(LostConnectionTest, WorkInProgressIsReportedLostAndTheConnectionWorksAfter) {
    {
        Transaction tx(other);
        other.exec("INSERT INTO t_lost (ID) VALUES (1)");
        db().endSession(other);
        const QString message =
            messageOf([&] { other.exec("INSERT INTO t_lost (ID) VALUES (2)"); });
        EXPECT_TRUE(message.startsWith("The connection to the database ")) << message.toStdString();
        EXPECT_TRUE(message.contains("was lost")) << message.toStdString();
        EXPECT_TRUE(message.contains("the work in progress was not saved"))
            << message.toStdString();
        EXPECT_THROW(tx.commit(), ConnectionLostError);
    }
    EXPECT_EQ(rowsSaved(), 0);
    other.exec("INSERT INTO t_lost (ID) VALUES (3)");
    EXPECT_EQ(rowsSaved(), 1);

    // A single change outside a transaction is not run twice on a guess.
    db().endSession(other);
    const QString message = messageOf([&] { other.exec("INSERT INTO t_lost (ID) VALUES (4)"); });
    EXPECT_TRUE(message.contains("may not have been saved")) << message.toStdString();
    EXPECT_EQ(rowsSaved(), 1);
}

// A BEGIN that waits for the next statement opens nothing on the server until that statement
// goes; work begun so on a lost connection is reported lost as any statement of a transaction is.
TEST_F(LostConnectionTest, ABeginSentWithTheNextStatementOpensNothingUntilThen) {
    const auto withNext = Transaction::Begin::WithNextStatement;
    const QString insert = "INSERT INTO t_lost (ID) VALUES (?)";
    const auto stateOf = [&](const QVariant &pid) {
        return company()
            .scalar("SELECT state FROM pg_stat_activity WHERE pid = ?", {pid})
            .toString()
            .toStdString();
    };
    const QVariant pid = other.scalar("SELECT pg_backend_pid()");
    {
        Transaction tx(other, withNext);
        EXPECT_EQ(stateOf(pid), "idle");
        other.exec(insert, {1});
        EXPECT_EQ(stateOf(pid), "idle in transaction");
        tx.commit();
    }
    { Transaction untouched(other, withNext); }
    {
        Transaction undone(other, withNext);
        other.exec(insert, {2});
    }
    EXPECT_EQ(stateOf(pid), "idle");
    EXPECT_EQ(rowsSaved(), 1);

    db().endSession(other);
    {
        Transaction tx(other, withNext);
        const QString message = messageOf([&] { other.exec(insert, {3}); });
        EXPECT_TRUE(message.contains("the work in progress was not saved"))
            << message.toStdString();
        EXPECT_THROW(tx.commit(), ConnectionLostError);
    }
    {
        Transaction tx(other, withNext);
        other.exec(insert, {4});
        tx.commit();
    }
    EXPECT_EQ(rowsSaved(), 2);
}

// Statements sent together, alone or waiting in a transaction for its commit.
TEST_F(LostConnectionTest, StatementsSentTogetherOnALostConnectionAreReportedLost) {
    const QString insert = "INSERT INTO t_lost (ID) VALUES (?)";
    for (bool inTransaction : {true, false}) {
        std::optional<Transaction> tx;
        if (inTransaction)
            tx.emplace(other);
        db().endSession(other);
        const QString message = messageOf([&] {
            other.execAll({{insert, {1}}, {insert, {2}}});
            if (tx)
                tx->commit();
        });
        EXPECT_TRUE(message.contains("was lost")) << message.toStdString();
        EXPECT_TRUE(message.contains("may not have been saved") ||
                    message.contains("the work in progress was not saved"))
            << message.toStdString();
    }
    EXPECT_EQ(rowsSaved(), 0);
    other.execAll({{insert, {1}}, {insert, {2}}});
    EXPECT_EQ(rowsSaved(), 2);
}

// The session ends while a long batch is on its way to the server: each batch is saved whole or
// reported lost, and the same connection saves again at once.
TEST_F(LostConnectionTest, ASessionEndedWhileABatchIsSentLeavesTheConnectionUsable) {
    company().exec("CREATE TABLE t_lost_batch (ID BIGINT PRIMARY KEY, BODY TEXT)");
    const QString insert = "INSERT INTO t_lost_batch (ID, BODY) VALUES (?, ?)";
    const QString body(4096, QLatin1Char('x'));
    const int batchSize = 2000; // about 8 MB: more than the socket takes at once
    PGconn *admin = PQconnectdb(qgetenv("TARVIK_TEST_PG").constData());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    std::mt19937 random(105);
    qint64 nextId = 1;
    int lostRounds = 0;
    for (int round = 0; round < 12; ++round) {
        const QByteArray pid = other.scalar("SELECT pg_backend_pid()").toString().toLatin1();
        const int delayMicroseconds = int(random() % 40000);
        std::thread ender([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
            const QByteArray sql = "SELECT pg_terminate_backend(" + pid + ", 60000)";
            PQclear(PQexec(admin, sql.constData()));
        });
        std::vector<BoundStatement> batch;
        for (int i = 0; i < batchSize; ++i)
            batch.push_back({insert, {nextId++, body}});
        const QString message = messageOf([&] { other.execAll(batch); });
        ender.join();
        if (message != "no ConnectionLostError") {
            ++lostRounds;
            EXPECT_TRUE(message.contains("was lost")) << message.toStdString();
        }
        // Whatever became of the batch, the next save on this connection goes through.
        Transaction tx(other);
        other.exec(insert, {-(round + 1), QStringLiteral("after")});
        tx.commit();
        const qint64 saved =
            toInteger(company().scalar("SELECT COUNT(*) FROM t_lost_batch WHERE ID > 0"));
        EXPECT_EQ(saved % batchSize, 0) << "a batch was saved in part in round " << round;
    }
    PQfinish(admin);
    EXPECT_EQ(toInteger(company().scalar("SELECT COUNT(*) FROM t_lost_batch WHERE ID < 0")), 12);
    RecordProperty("lostRounds", lostRounds);

    // A connection a broken send left in pipeline mode, with a result still due, is taken as
    // lost and opened again, never used as it is.
    PGconn *conn = *static_cast<PGconn *const *>(other.database().driver()->handle().constData());
    ASSERT_EQ(PQenterPipelineMode(conn), 1);
    ASSERT_EQ(PQsendQueryParams(conn, "SELECT 1", 0, nullptr, nullptr, nullptr, nullptr, 0), 1);
    const QString message = messageOf([&] {
        other.execAll({{insert, {nextId, body}}, {insert, {nextId + 1, body}}});
    });
    EXPECT_TRUE(message.contains("was lost")) << message.toStdString();
    Transaction tx(other);
    other.exec(insert, {nextId + 2, QStringLiteral("after")});
    tx.commit();
    EXPECT_EQ(other.scalar("SELECT BODY FROM t_lost_batch WHERE ID = ?", {nextId + 2}).toString(),
              "after");
}

TEST_F(LostConnectionTest, AConnectionThatCannotBeOpenedAgainIsNamedInEveryError) {
    QSqlDatabase handle = other.database();
    handle.setPort(1); // nothing listens there
    db().endSession(other);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString message = messageOf([&] { other.scalar("SELECT 1"); });
        EXPECT_TRUE(message.startsWith("The connection to the database ")) << message.toStdString();
        EXPECT_TRUE(message.contains("could not be opened again")) << message.toStdString();
    }
}
