#pragma once

#include "core/posting/NumberSeries.h"
#include "platform/Db.h"
#include "support/Rows.h"
#include "support/TestDatabase.h"
#include "travel/import/BookingFileWriter.h"
#include "travel/import/UploadRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvik::test {

// A company with its year row (so UPLOADNO can be drawn), an upload and an archive directory.
class ImportFixture : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        rows::addYear(company(), QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31));
        ASSERT_TRUE(QDir(folders_.path()).mkpath(QStringLiteral("upload")));
        ASSERT_TRUE(QDir(folders_.path()).mkpath(QStringLiteral("archive")));
    }

    QString uploadDir() const { return folders_.filePath(QStringLiteral("upload")); }
    QString archiveDir() const { return folders_.filePath(QStringLiteral("archive")); }
    QString uploadPath(const QString &name) const { return QDir(uploadDir()).filePath(name); }
    QString archivePath(const QString &name) const { return QDir(archiveDir()).filePath(name); }

    void put(const QString &name, const QByteArray &bytes) {
        QFile f(uploadPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The next upload number the series would give.
    qint64 nextUploadNo() {
        return core::PeekNextNumber(company(), {QStringLiteral("2026")},
                                    QStringLiteral("UPLOADNO"));
    }

    // The company's upload numbers as the program draws them: with each file's rows where the
    // back end can.
    travel::import::UploadNumbers uploadNumbers() {
        return {[this] {
                    return core::drawNumber(company(), {QStringLiteral("2026")},
                                            QStringLiteral("UPLOADNO"));
                },
                [this](int count) {
                    return core::numbersDrawnWithStatements(company(), {QStringLiteral("2026")},
                                                            QStringLiteral("UPLOADNO"), count);
                }};
    }

    // A reader drawing the company's upload numbers, run over the upload directory.
    template <typename Reader> travel::import::UploadReport runFolder() {
        Reader reader(company(), uploadNumbers());
        return travel::import::uploadFolder(reader, {uploadDir(), archiveDir()});
    }

    qint64 count(const QString &table, const QString &where = {}, const QVariantList &params = {}) {
        return rows::count(company(), table, where, params);
    }
    // Every staging row of the table, columns in table order, as text (the upload number, the
    // file name and the row order left out, so other files of the same bookings compare), rows in
    // the order they were written.
    QList<QStringList> stagedRows(const QString &table) {
        QList<QStringList> out;
        for (const platform::Row &row : company().rows(QStringLiteral("SELECT * FROM ") + table)) {
            QStringList values;
            for (int i = 1; i < row.size(); ++i)
                if (row.columnName(i).compare(QStringLiteral("FNAME"), Qt::CaseInsensitive) &&
                    row.columnName(i).compare(QStringLiteral("SEQNO"), Qt::CaseInsensitive))
                    values << (row.at(i).isNull() ? QStringLiteral("<null>")
                                                  : platform::toText(row.at(i)));
            out << values;
        }
        return out;
    }
    platform::Row onlyRow(const QString &table) {
        const auto rows = company().rows(QStringLiteral("SELECT * FROM ") + table);
        EXPECT_EQ(rows.size(), 1u) << table.toStdString();
        return rows.empty() ? platform::Row() : rows.front();
    }

    // Makes the database refuse a row of the table whose column holds the value.
    void refuseRow(const QString &table, const QString &column, const QString &value) {
        if (db().backend() == platform::Backend::Sqlite) {
            company().exec(QStringLiteral("CREATE TRIGGER Refuse%1 BEFORE INSERT ON %1 WHEN NEW.%2 "
                                          "= '%3' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                               .arg(table, column, value));
            return;
        }
        company().exec(QStringLiteral("CREATE FUNCTION Refuse%1() RETURNS trigger AS $$ BEGIN IF "
                                      "NEW.%2 = '%3' THEN RAISE EXCEPTION 'refused'; END IF; "
                                      "RETURN NEW; END $$ LANGUAGE plpgsql")
                           .arg(table, column, value));
        company().exec(QStringLiteral("CREATE TRIGGER Refuse%1 BEFORE INSERT ON %1 FOR EACH ROW "
                                      "EXECUTE FUNCTION Refuse%1()")
                           .arg(table));
    }

    QTemporaryDir folders_;
};

inline const QStringList galileoTables{"GalHeader1", "GalHeader2",   "GalHeader3",    "GalHeader4",
                                       "GalHeader5", "GalPassenger", "GalPassenger1", "GalA03",
                                       "GalA04",     "GalA07",       "GalA08",        "GalA09",
                                       "GalA12",     "GalA14",       "GalA15"};
inline const QStringList sabreTables{"SabreHeader", "SabreM0", "SabreM1", "SabreM2", "SabreM3",
                                     "SabreM4",     "SabreM5", "SabreM6", "SabreM7", "SabreM9"};

} // namespace tarvik::test
