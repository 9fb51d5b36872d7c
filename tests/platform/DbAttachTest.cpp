#include "platform/Db.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik::platform;

namespace {

// SQLite only: a file attached read-only is read through the connection, never written or
// locked by its transactions, and never made when missing.
TEST(DbAttachTest, ReadOnlyAttachmentReadsButNeverLocksOrCreates) {
    if (tarvik::test::TestDatabase::wantsPostgres())
        GTEST_SKIP() << "attaching database files is SQLite's";
    QTemporaryDir dir;
    // A path with characters that a URI name must escape.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Agency #1 ?100%"));
    const QString shared = QDir(dir.path()).filePath("Agency #1 ?100%/Shared.db");
    Db writer = Db::openSqlite(shared, "attachwriter");
    writer.exec("CREATE TABLE SHARED_T (ID BIGINT PRIMARY KEY, NAME VARCHAR(20))");
    writer.exec("INSERT INTO SHARED_T (ID, NAME) VALUES (1, 'one')");
    writer.exec("PRAGMA busy_timeout = 0");

    Db own = Db::openSqlite(QDir(dir.path()).filePath("Own.db"), "attachown");
    own.exec("CREATE TABLE OWN_T (ID BIGINT PRIMARY KEY)");
    own.attachSqlite(shared, "shared_db", Db::Attach::ReadOnly);
    EXPECT_EQ(toText(own.scalar("SELECT NAME FROM SHARED_T WHERE ID = 1")), "one");
    EXPECT_THROW(own.exec("INSERT INTO SHARED_T (ID, NAME) VALUES (2, 'two')"), DbError);

    {
        Transaction save(own);
        own.exec("INSERT INTO OWN_T (ID) VALUES (1)");
        // The attached file stays free for its own writers while the save is open.
        EXPECT_NO_THROW(writer.exec("INSERT INTO SHARED_T (ID, NAME) VALUES (3, 'three')"));
        save.commit();
    }
    EXPECT_EQ(toInteger(own.scalar("SELECT COUNT(*) FROM SHARED_T")), 2);

    const QString missing = QDir(dir.path()).filePath("Missing.db");
    EXPECT_THROW(own.attachSqlite(missing, "missing_db", Db::Attach::ReadOnly), DbError);
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
