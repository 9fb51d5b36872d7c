/*
 * Checks, saves, loads and deletes passenger profiles, a QTP100 row with its documents in QTP200,
 * and decides which document files may be opened. The caller runs checkPassengerProfile before
 * savePassengerProfile, which repeats none of its checks. One list of column names drives both
 * reading and writing of the text fields, and one reading of document numbers serves both the
 * check and the save. A new profile gets its number only while being saved, so the number to use
 * afterwards is the one returned.
 */
#include "travel/reference/PassengerProfiles.h"

#include "core/posting/NumberSeries.h"
#include "core/session/ProgramTitle.h"
#include "platform/RowWriter.h"

#include <QFileInfo>
#include <QSet>

namespace tarvik::travel::reference {

using platform::Db;
using platform::UserError;

namespace {

// Set during static initialisation, so familyTitle must not rely on anything that main sets up. It
// titles the refusals about the profile itself; those about documents use programTitle.
const QString morvane = core::familyTitle();

// The whole number a cell's text begins with (blanks skipped); 0 when it begins with none.
qint64 leadingInteger(const QString &text) {
    const QString t = text.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit())
        ++i;
    // "12A" gives 12, while "A12" and "-5" give 0 because no digit comes first. A number too large
    // for qint64 also gives 0, as toLongLong fails.
    return t.left(i).toLongLong();
}

bool hasText(const QString &text) {
    return !text.trimmed().isEmpty();
}

} // namespace

// These names are the columns of QTP100 and also the keys of a profile's fields. Saving deletes
// and reinserts the row, so a text column missing from this list would lose its content at the
// next save.
const QStringList &profileTextColumns() {
    static const QStringList columns{
        QStringLiteral("Title"),    QStringLiteral("FirstName"), QStringLiteral("LastName"),
        QStringLiteral("PAddress"), QStringLiteral("PHTel"),     QStringLiteral("POTel"),
        QStringLiteral("PMTel"),    QStringLiteral("PFTel"),     QStringLiteral("PHMail"),
        QStringLiteral("POMail"),   QStringLiteral("PMMail"),    QStringLiteral("CName"),
        QStringLiteral("CAddress"), QStringLiteral("CHTel"),     QStringLiteral("COTel"),
        QStringLiteral("CMTel"),    QStringLiteral("CFTel"),     QStringLiteral("CHMail"),
        QStringLiteral("COMail"),   QStringLiteral("CMMail"),    QStringLiteral("EmpNo"),
        QStringLiteral("CC"),       QStringLiteral("CPay"),      QStringLiteral("Notes"),
        QStringLiteral("Smoking"),  QStringLiteral("Seat"),      QStringLiteral("Meal"),
        QStringLiteral("AMI"),      QStringLiteral("Others"),    QStringLiteral("HRP"),
        QStringLiteral("RandP")};
    return columns;
}

// The meal is saved as plain text, and checkPassengerProfile does not compare it with these
// choices.
const QStringList &mealChoices() {
    static const QStringList meals{QStringLiteral("No pref"), QStringLiteral("Veg"),
                                   QStringLiteral("Non-veg"), QStringLiteral("Special")};
    return meals;
}

// Returns the first refusal found, so the order of the tests decides which message the user sees.
// After the names, a stored profile has its added documents checked, while for a new one only the
// profile number is looked up.
std::optional<ProfileRefusal> checkPassengerProfile(const Db &db, const PassengerProfile &profile,
                                                    bool stored) {
    if (!hasText(profile.field(QStringLiteral("FirstName"))))
        return ProfileRefusal{QStringLiteral("Please Specify First Name"), morvane,
                              ProfileFocus::FirstName};
    if (!hasText(profile.field(QStringLiteral("LastName"))))
        return ProfileRefusal{QStringLiteral("Please Specify Last Name"), morvane,
                              ProfileFocus::LastName};
    if (stored) {
        for (const PassengerDocument &d : profile.documents) {
            // A document loaded from the table would find its own row in the lookup below and be
            // refused as a duplicate.
            if (d.stored)
                continue;
            const bool numbered = hasText(d.docNo), withPath = hasText(d.path);
            // The lookup uses the number as it would be saved: with document 12 on file, a new
            // line "12A" is refused as well. Only documents of this profile count; another profile
            // may use the same number.
            if (numbered && withPath &&
                db.row(QStringLiteral("SELECT PPID FROM QTP200 WHERE DOCNO = ? AND PPID = ?"),
                       {leadingInteger(d.docNo), profile.ppid}))
                return ProfileRefusal{
                    QStringLiteral("Document no already exists.Please try another."),
                    core::programTitle(), ProfileFocus::DocumentNumber, d.gridRow};
            // Catches an empty number as well as "0" or "A7", which both read as 0. A line without
            // a path passes whatever its number, because it is not saved.
            if (withPath && leadingInteger(d.docNo) == 0)
                return ProfileRefusal{QStringLiteral("Please enter Document no"),
                                      core::programTitle(), ProfileFocus::DocumentNumber,
                                      d.gridRow};
        }
        return std::nullopt;
    }
    if (db.row(QStringLiteral("SELECT PPID FROM QTP100 WHERE PPID = ?"), {profile.ppid}))
        return ProfileRefusal{QStringLiteral("ID is Already Exists!"), morvane,
                              ProfileFocus::ProfileNumber};
    return std::nullopt;
}

// For a new profile profile.ppid is ignored and the number drawn here is returned. For a stored
// one the number stays, and its rows are replaced.
qint64 savePassengerProfile(const Db &db, const core::YearContext &year,
                            const PassengerProfile &profile, bool stored, qint64 userId,
                            const QDate &today) {
    qint64 ppid = profile.ppid;
    if (!stored) {
        // Drawn before the transaction below begins, so rolling that one back does not undo the
        // draw.
        ppid = core::drawNumber(db, year, QStringLiteral("QTPNO"));
    }
    platform::Transaction tx(db);
    // All document rows go too, so the profile passed in must carry the stored documents along
    // with the added ones; those left out are lost.
    if (stored) {
        db.exec(QStringLiteral("DELETE FROM QTP100 WHERE PPID = ?"), {ppid});
        db.exec(QStringLiteral("DELETE FROM QTP200 WHERE PPID = ?"), {ppid});
    }
    platform::RowValues row;
    row.set(QStringLiteral("PPID"), ppid);
    for (const QString &column : profileTextColumns())
        row.set(column, profile.field(column).trimmed());
    row.set(QStringLiteral("UID"), userId);
    row.set(QStringLiteral("LUPDATE"), today);
    platform::insertRow(db, QStringLiteral("QTP100"), row);
    // A line without a path is dropped, so clearing the path of a stored document removes it. The
    // number is saved as its leading digits only.
    for (const PassengerDocument &d : profile.documents) {
        if (!hasText(d.path))
            continue;
        platform::insertRow(db, QStringLiteral("QTP200"),
                            {{QStringLiteral("PPID"), ppid},
                             {QStringLiteral("DOCNO"), leadingInteger(d.docNo)},
                             {QStringLiteral("DESCRIPTION"), d.description.trimmed()},
                             {QStringLiteral("PATH"), d.path.trimmed()}});
    }
    tx.commit();
    return ppid;
}

// Covers both tables, so a document added or changed elsewhere counts as a change to the profile.
// It has to be read before readPassengerProfile, or a change between the two reads would be
// missed.
platform::StoredCopy passengerProfileCopy(const platform::Db &db, qint64 ppid) {
    const platform::RowValues key{{"PPID", ppid}};
    return platform::StoredCopy::read(
        db, {{QStringLiteral("QTP100"), key}, {QStringLiteral("QTP200"), key}});
}

std::optional<PassengerProfile> readPassengerProfile(const Db &db, qint64 ppid) {
    const auto r = db.row(QStringLiteral("SELECT * FROM QTP100 WHERE PPID = ?"), {ppid});
    if (!r)
        return std::nullopt;
    PassengerProfile p;
    p.ppid = ppid;
    for (const QString &column : profileTextColumns())
        p.fields.insert(column, r->text(column));
    // Grid rows are not stored: they are counted from 1 in order of document number, so documents
    // 5 and 9 stand on rows 1 and 2. The final `true` marks each as stored, which exempts it from
    // the document checks.
    int gridRow = 0;
    for (const auto &d : db.rows(QStringLiteral("SELECT DOCNO, DESCRIPTION, PATH, PPID FROM QTP200 "
                                                "WHERE PPID = ? ORDER BY DOCNO"),
                                 {ppid}))
        p.documents.push_back({++gridRow, QString::number(d.integer(QStringLiteral("DOCNO"))),
                               d.text(QStringLiteral("DESCRIPTION")),
                               d.text(QStringLiteral("PATH")), true});
    return p;
}

// The number series is not touched, so the deleted profile's number is not handed back here.
void deletePassengerProfile(const Db &db, qint64 ppid) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM QTP100 WHERE PPID = ?"), {ppid});
    db.exec(QStringLiteral("DELETE FROM QTP200 WHERE PPID = ?"), {ppid});
    tx.commit();
}

// Looks at the series that savePassengerProfile draws from. The save draws for itself, so the
// stored number can differ from the proposed one if another profile is saved in between.
qint64 proposedProfileNumber(const Db &db, const core::YearContext &year) {
    return core::PeekNextNumber(db, year, QStringLiteral("QTPNO"));
}

// In standard SQL || yields Null if either part is Null. Sorting uses the joined text, so last
// names come first.
QString passengerPickSql() {
    return QStringLiteral("SELECT LastName || ' ' || FirstName, PPID, PPID, PPID FROM QTP100 "
                          "ORDER BY LastName || ' ' || FirstName");
}

// The path is trimmed as it is when saved. A missing file, a folder and a file with execute
// permission are refused before the extension is looked at.
bool isOpenableDocument(const QString &path) {
    const QFileInfo info(path.trimmed());
    if (path.trimmed().isEmpty() || !info.exists() || !info.isFile() || info.isExecutable())
        return false;
    // Programs and scripts by their extension, whatever their permission bits say.
    static const QSet<QString> programs{
        QStringLiteral("exe"),  QStringLiteral("com"),      QStringLiteral("bat"),
        QStringLiteral("cmd"),  QStringLiteral("msi"),      QStringLiteral("msp"),
        QStringLiteral("scr"),  QStringLiteral("pif"),      QStringLiteral("cpl"),
        QStringLiteral("lnk"),  QStringLiteral("url"),      QStringLiteral("vbs"),
        QStringLiteral("vbe"),  QStringLiteral("js"),       QStringLiteral("jse"),
        QStringLiteral("wsf"),  QStringLiteral("wsh"),      QStringLiteral("ps1"),
        QStringLiteral("psm1"), QStringLiteral("hta"),      QStringLiteral("jar"),
        QStringLiteral("sh"),   QStringLiteral("bash"),     QStringLiteral("py"),
        QStringLiteral("pl"),   QStringLiteral("rb"),       QStringLiteral("desktop"),
        QStringLiteral("app"),  QStringLiteral("appimage"), QStringLiteral("run"),
        QStringLiteral("reg"),  QStringLiteral("inf"),      QStringLiteral("dll"),
        QStringLiteral("so"),   QStringLiteral("command")};
    // suffix() is the part after the last dot, so "report.pdf.EXE" is judged as "exe" and refused.
    // The set lists what is refused: a file with another extension, or none, is accepted.
    return !programs.contains(info.suffix().toLower());
}

} // namespace tarvik::travel::reference
