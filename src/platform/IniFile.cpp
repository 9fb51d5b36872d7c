/*
 * Reads and writes single keys of a sectioned settings file by working on its whole text as a list
 * of lines. Both entry points load the lines afresh, so nothing is cached between calls, and they
 * share the same tests for headers and keys. Writing changes or adds one entry, keeps the other
 * lines in their order and then replaces the file.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace tarvik::platform {

namespace {
constexpr int kMaxValue = 254;

QStringList readLines(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text ending in a newline splits into one extra empty line; dropping it keeps the newline
    // added on writing from growing the file each time.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Text after the closing bracket is ignored: "[ Main ] x" gives "Main".
bool isSection(const QString &trimmed, QString *name) {
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool keyOf(const QString &trimmed, QString *key, QString *value) {
    if (trimmed.startsWith(QLatin1Char(';')))
        return false;
    // Only the first equals sign splits, so "a = b=c" gives key "a" and value "b=c".
    int eq = trimmed.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = trimmed.left(eq).trimmed();
    *value = trimmed.mid(eq + 1).trimmed();
    return true;
}
} // namespace

QString ReadIni(const QString &file, const QString &section, const QString &key,
                const QString &defaultValue) {
    bool inSection = false;
    for (const QString &line : readLines(file)) {
        const QString t = line.trimmed();
        QString name;
        if (isSection(t, &name)) {
            // Sections of the same name act as one on reading, and the first matching key wins.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (inSection && keyOf(t, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            // Surrounding quotes are dropped, as the platform's reader does.
            if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                                  (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
                v = v.mid(1, v.size() - 2);
            return v.left(kMaxValue);
        }
    }
    return defaultValue.left(kMaxValue);
}

bool WriteIni(const QString &file, const QString &section, const QString &key,
              const QString &value) {
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines = readLines(file);
    int sectionStart = -1;
    int sectionEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSection(lines[i].trimmed(), &name)) {
            // The next header of any name ends the section found, so a later section of the same
            // name is left alone.
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (name.compare(section, Qt::CaseInsensitive) == 0)
                sectionStart = i;
        }
    }
    const QString entry = key + QLatin1Char('=') + clean;
    if (sectionStart < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        bool replaced = false;
        int lastKey = sectionStart;
        for (int i = sectionStart + 1; i < sectionEnd; ++i) {
            QString k, v;
            if (keyOf(lines[i].trimmed(), &k, &v)) {
                lastKey = i;
                if (k.compare(key, Qt::CaseInsensitive) == 0) {
                    lines[i] = entry;
                    replaced = true;
                    break;
                }
            }
        }
        // A new key goes below the section's last key, or right under the header when it has none,
        // ahead of trailing blank lines and comments.
        if (!replaced)
            lines.insert(lastKey + 1, entry);
    }
    // QSaveFile puts the new text in place only at commit, so a failed write leaves the old file
    // whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return out.commit();
}

} // namespace tarvik::platform
