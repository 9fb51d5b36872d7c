// Every catalogue message and right the code names is seeded: a message number missing from
// QMES100 shows its bare number in the box, and a right without its MODULES row is granted to no
// role but the full-rights one.
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

using namespace tarvik;

namespace {

// What the sources name, each with the first file that names it.
struct Named {
    std::map<qint64, QString> messages;
    std::map<QString, QString> rights;
};

Named namedInSources() {
    // A message number given literally to the catalogue or to a form's message helper.
    static const QRegularExpression message(
        QStringLiteral(R"((?:messageText\(\s*[\w.]+(?:\(\))?\s*,|showMessage\(|GetMessageText\()"
                       R"(|refuse\(|messageId\s*=)\s*([1-9]\d*)\b)"));
    // A rights code: two-digit parts from 01 to 29 (amounts such as "12.50" and times such as
    // "09.30" are not codes).
    static const QRegularExpression right(
        QStringLiteral(R"re("((?:0[1-9]|1\d|2\d)(?:\.(?:0[1-9]|1\d|2\d)){1,4})")re"));
    Named named;
    QDirIterator files(test::sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp"),
                                                                 QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(file.readAll());
        const QString name = path.mid(path.lastIndexOf(QStringLiteral("/src/")) + 1);
        for (auto it = message.globalMatch(text); it.hasNext();)
            named.messages.emplace(it.next().captured(1).toLongLong(), name);
        for (auto it = right.globalMatch(text); it.hasNext();)
            named.rights.emplace(it.next().captured(1), name);
    }
    return named;
}

class SeedCoverageTest : public test::DatabaseTest {};

TEST_F(SeedCoverageTest, EveryMessageAndRightTheCodeNamesIsSeeded) {
    TARVIK_REQUIRE_DATABASE();
    const Named named = namedInSources();
    ASSERT_FALSE(named.messages.empty());
    ASSERT_FALSE(named.rights.empty());
    std::set<qint64> messages;
    for (const auto &r : system().rows(QStringLiteral("SELECT ID FROM QMES100 WHERE LID = 'EN'")))
        messages.insert(r.integer(QStringLiteral("ID")));
    std::set<QString> modules;
    for (const auto &r : system().rows(QStringLiteral("SELECT MID FROM MODULES")))
        modules.insert(r.text(QStringLiteral("MID")).trimmed());

    QStringList missing;
    for (const auto &[id, file] : named.messages)
        if (!messages.count(id))
            missing << QStringLiteral("message %1 (%2)").arg(id).arg(file);
    for (const auto &[code, file] : named.rights)
        if (!modules.count(code))
            missing << QStringLiteral("right %1 (%2)").arg(code, file);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    // The record form builds its party rights from a prefix the scan does not see.
    for (const char *code : {"02.02.01", "02.02.02", "03.02.01", "03.02.02"})
        EXPECT_TRUE(modules.count(QString::fromLatin1(code))) << code;
}

} // namespace
