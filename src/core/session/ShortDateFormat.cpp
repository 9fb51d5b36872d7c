/*
 * Reads, replaces and restores one short-date setting in the settings file, and converts dates to
 * and from text by it. SetShortDateFormat keeps the current format in the run-time state before it
 * overwrites the setting, so that RestoreShortDateFormat can write it back later. Both conversions
 * fetch the format through GetLocaleString on each call and keep no copy.
 */
#include "core/session/ShortDateFormat.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QLocale>
#include <QRegularExpression>

namespace tarvik::core::inline session {

namespace {
const QString kSection = QStringLiteral("General");
const QString kKey = QStringLiteral("ShortDateFormat");
} // namespace

bool writeShortDateFormat(const QString &format) {
    return platform::WriteIni(platform::settingsFile(), kSection, kKey, format);
}

QString programDateFormat() {
    return QStringLiteral("dd/MMM/yyyy");
}

QString GetLocaleString(int item) {
    if (item != LOCALE_SSHORTDATE)
        return {};
    return platform::ReadIni(platform::settingsFile(), kSection, kKey,
                             QLocale::system().dateFormat(QLocale::ShortFormat));
}

void SetShortDateFormat() {
    // The old format has to be read before the write below replaces it. After a successful first
    // call, a second one would keep the program's own format and lose the user's.
    rt().vsPreviousDateFormat = GetLocaleString(LOCALE_SSHORTDATE);
    if (!writeShortDateFormat(programDateFormat()))
        platform::Messages::show(QStringLiteral("Failed"), programTitle());
}

void RestoreShortDateFormat() {
    if (rt().vsPreviousDateFormat.isEmpty())
        return;
    writeShortDateFormat(rt().vsPreviousDateFormat);
}

QString shortDateText(const QDate &date) {
    if (!date.isValid())
        return {};
    const QString format = GetLocaleString(LOCALE_SSHORTDATE);
    if (format.isEmpty() || format == programDateFormat())
        return platform::dates::toDisplay(date);
    return QLocale::c().toString(date, format);
}

QDate parseDateText(const QString &text) {
    // Needs a blank before the time: "05/Apr/2006 14:30" loses its time, while a bare "14:30" is
    // left whole for the date readers.
    static const QRegularExpression timeOfDay(
        QStringLiteral("\\s+\\d{1,2}:\\d{2}(:\\d{2})?(\\s*[AaPp][Mm])?$"));
    QString t = text.trimmed();
    t.remove(timeOfDay);
    if (t.isEmpty())
        return {};
    // The readers run in turn and the first valid date wins, so a later one sees just the texts
    // that the earlier ones refused.
    QDate d = platform::dates::parseDisplay(t);
    if (d.isValid())
        return d;
    const QString format = GetLocaleString(LOCALE_SSHORTDATE);
    if (!format.isEmpty())
        d = QLocale::c().toDate(t, format);
    // A whole date in figures, day first, as the grids' date cells take it ("01/04/2026").
    if (!d.isValid())
        d = platform::dates::parseTyped(t, QDate());
    return d;
}

} // namespace tarvik::core::inline session
