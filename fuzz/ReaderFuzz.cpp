// Any bytes as a booking file: the reader must neither crash nor have a row refused (SQLite
// takes every value), and must stage no more rows than the file has records (two an "AA" line).

#include "platform/Db.h"
#include "platform/Schema.h"
#include "travel/import/GalileoReader.h"
#include "travel/import/SabreReader.h"

#include <QCoreApplication>
#include <cstdlib>

using namespace tarvik;
using namespace tarvik::travel::import;

namespace {

#ifdef FUZZ_SABRE
using Reader = SabreReader;
#else
using Reader = GalileoReader;
#endif

struct Fuzzed {
    platform::Db db;
    qint64 uploadNo = 0;
    int runs = 0;
    std::unique_ptr<Reader> reader;
    Fuzzed() {
        db = platform::Db::openSqlite(QStringLiteral(":memory:"), QStringLiteral("fuzz"));
        platform::schema::createCompanyDatabase(db, QStringLiteral("2026"));
        reader = std::make_unique<Reader>(db, [this] { return ++uploadNo; });
    }
};

Fuzzed &fuzzed() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fuzzed f;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzzed &f = fuzzed();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StagedFile staged = f.reader->stage(bytes, QStringLiteral("FUZZ"));
    if (staged.result == StagedFile::Result::Refused)
        std::abort();
    // A file refused as incomplete stages nothing and draws no number.
    if (staged.result == StagedFile::Result::Incomplete &&
        (staged.rows != 0 || !staged.uploadNumbers.isEmpty()))
        std::abort();
    if (staged.rows > 2 * int(splitRecords(bytes).size()))
        std::abort();
    if (++f.runs % 1000 == 0)
        for (const char *table :
             {"GalHeader1",   "GalHeader2",    "GalHeader3", "GalHeader4", "GalHeader5",
              "GalPassenger", "GalPassenger1", "GalA04",     "GalA07",     "GalA08",
              "GalA09",       "GalA12",        "GalA14",     "GalA15",     "SabreHeader",
              "SabreM0",      "SabreM1",       "SabreM2",    "SabreM3",    "SabreM4",
              "SabreM5",      "SabreM6",       "SabreM7",    "SabreM9"})
            f.db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    return 0;
}
