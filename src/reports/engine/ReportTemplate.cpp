/*
 * Reads report templates from JSON files into a ReportTemplate and refuses, with a UserError that
 * names the file, what does not fit the format. TemplateLoader::load finds the file, follows its
 * "extends" chain down to the base and merges the objects, nearer files winning; fromJson then
 * turns the merged object into the structure through Reader, which knows the place of each value
 * for its messages. Names may still hold "{yr}" at that point, so applyYearId has to run on the
 * result before the names are used against a database.
 */
#include "reports/engine/ReportTemplate.h"

#include "platform/Dialect.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <set>

namespace tarvik::reports::engine {

using platform::UserError;

// Gives the same key as the one-argument form, so names from either can be compared directly:
// ("Orders ", "Total") and "{Orders.Total}" both become "orders.total".
QString fieldKey(const QString &table, const QString &column) {
    return table.trimmed().toLower() + QLatin1Char('.') + column.trimmed().toLower();
}

// Braces are taken off only as a pair, and the text is trimmed again after that, so "{
// Orders.Total }" also becomes "orders.total".
QString fieldKey(const QString &qualified) {
    QString t = qualified.trimmed();
    if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')))
        t = t.mid(1, t.size() - 2);
    return t.trimmed().toLower();
}

// Looks for the file directly in `folder` and returns its path, or throws a UserError. `what` is
// the word for the kind of file in the messages, such as "report template".
QString resolveInFolder(const QString &folder, const QString &fileName, const QString &what) {
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        throw UserError(QStringLiteral("No %1 file name was given.").arg(what));
    // A separator, a drive colon or a dot name would make the joined path leave the folder.
    if (QDir::isAbsolutePath(name) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        throw UserError(
            QStringLiteral("The %1 file name \"%2\" must be a plain file name.").arg(what, name));
    // The exact spelling is tried first, so where a folder holds both "A.rpt" and "a.rpt" each is
    // found by its own name. A sub-folder of that name does not count as the file.
    const QDir dir(folder);
    if (dir.exists(name) && QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Second try without regard to case. Hidden files are listed as well, because the exact test
    // above finds them too.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    throw UserError(QStringLiteral("The %1 file \"%2\" was not found in %3.")
                        .arg(what, name, QDir::toNativeSeparators(dir.absolutePath())));
}

namespace {

// Reads values out of one JSON object, naming the file and the place in every fault.
class Reader {
public:
    // `path` is the place of the object in the template, such as "bands.detail", and is empty for
    // the whole template. A key outside `allowed` fails at once, so a misspelt "hieght" is
    // reported instead of leaving the height at its default.
    Reader(const QString &file, const QString &path, const QJsonObject &object,
           const QStringList &allowed)
        : file_(file), path_(path), object_(object) {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!allowed.contains(it.key()))
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }

    // Never returns. The methods below count on this: after a failed check they go straight on to
    // use the value, and `choice` ends without a return.
    [[noreturn]] void fail(const QString &fault) const {
        const QString where = path_.isEmpty() ? QString() : path_ + QStringLiteral(": ");
        throw UserError(
            QStringLiteral("Report template \"%1\" is not valid: %2%3.").arg(file_, where, fault));
    }

    QString sub(const QString &key) const {
        return path_.isEmpty() ? key : path_ + QLatin1Char('.') + key;
    }
    bool has(const QString &key) const { return object_.contains(key); }
    const QJsonObject &object() const { return object_; }
    const QString &file() const { return file_; }

    // The fallback stands in for a missing key only. A key that is there with another type, null
    // included, fails, and so does a number below `min`; the fallback itself is not held against
    // `min`.
    double number(const QString &key, double fallback, double min = -1e9) const {
        if (!has(key))
            return fallback;
        const QJsonValue v = object_.value(key);
        if (!v.isDouble())
            fail(QStringLiteral("\"%1\" must be a number").arg(key));
        if (v.toDouble() < min)
            fail(QStringLiteral("\"%1\" must not be below %2").arg(key).arg(min));
        return v.toDouble();
    }
    QString text(const QString &key, const QString &fallback = {}) const {
        if (!has(key))
            return fallback;
        const QJsonValue v = object_.value(key);
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be a text").arg(key));
        return v.toString();
    }
    bool flag(const QString &key, bool fallback = false) const {
        if (!has(key))
            return fallback;
        const QJsonValue v = object_.value(key);
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(key));
        return v.toBool();
    }
    // Has no fallback: a missing key fails like a wrong type, so callers ask has() first where the
    // object is optional.
    QJsonObject child(const QString &key) const {
        const QJsonValue v = object_.value(key);
        if (!v.isObject())
            fail(QStringLiteral("\"%1\" must be an object").arg(key));
        return v.toObject();
    }
    // A missing list reads as an empty one. Callers that need entries have to test for that
    // themselves.
    QJsonArray array(const QString &key) const {
        if (!has(key))
            return {};
        const QJsonValue v = object_.value(key);
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" must be a list").arg(key));
        return v.toArray();
    }
    // Returns the spelling from `choices` and not the template's, so callers can compare exactly:
    // "Left" comes back as "left". A fallback that is not among the choices makes the key
    // mandatory, because a missing key then matches nothing and fails.
    QString choice(const QString &key, const QStringList &choices, const QString &fallback) const {
        const QString v = text(key, fallback);
        for (const QString &c : choices)
            if (c.compare(v, Qt::CaseInsensitive) == 0)
                return c;
        fail(QStringLiteral("\"%1\" must be one of %2")
                 .arg(key, choices.join(QStringLiteral(", "))));
    }

private:
    QString file_;
    QString path_;
    QJsonObject object_;
};

// Wants exactly one dot with a valid identifier on each side; an empty text has a single part and
// is refused, which callers use to catch missing keys.
bool isQualifiedField(const QString &name) {
    const QStringList parts = name.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 2)
        return false;
    // "{yr}" may stand in the table part only. It is tested as four digits, so "Stmt_{yr}.Amount"
    // is judged as "Stmt_0000.Amount".
    QString table = parts[0];
    table.replace(QStringLiteral("{yr}"), QStringLiteral("0000"), Qt::CaseInsensitive);
    return platform::dialect::isIdentifier(table) && platform::dialect::isIdentifier(parts[1]);
}

// Starts from `base` and changes just what the template gives: with a base of 10 points, {"bold":
// true} yields the same family at 10 points in bold. Without the key the base font is taken whole.
FontSpec readFont(const Reader &parent, const QString &key, const FontSpec &base) {
    if (!parent.has(key))
        return base;
    const Reader r(parent.file(), parent.sub(key), parent.child(key),
                   {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
                    QStringLiteral("italic"), QStringLiteral("underline")});
    FontSpec f = base;
    f.family = r.text(QStringLiteral("family"), base.family);
    f.size = r.number(QStringLiteral("size"), base.size, 1);
    f.bold = r.flag(QStringLiteral("bold"), base.bold);
    f.italic = r.flag(QStringLiteral("italic"), base.italic);
    f.underline = r.flag(QStringLiteral("underline"), base.underline);
    return f;
}

// Reads the keys shared by the types first and returns as soon as the type has what it needs, so
// the later parts deal with fewer and fewer types: line, box, image, text and at last field.
Element readElement(const Reader &r, const FontSpec &baseFont) {
    Element e;
    // The empty fallback is none of the choices, so an element without "type" fails.
    const QString type =
        r.choice(QStringLiteral("type"),
                 {QStringLiteral("text"), QStringLiteral("field"), QStringLiteral("line"),
                  QStringLiteral("box"), QStringLiteral("image")},
                 QString());
    e.x = r.number(QStringLiteral("x"), 0, 0);
    e.y = r.number(QStringLiteral("y"), 0, 0);
    e.lineWidth = r.number(QStringLiteral("lineWidth"), 0.2, 0);
    if (type == QLatin1String("line")) {
        e.kind = ElementKind::Line;
        // An end that is not given equals the start, so {"x": 10, "y": 5, "x2": 200} is a level
        // line at 5.
        e.x2 = r.number(QStringLiteral("x2"), e.x, 0);
        e.y2 = r.number(QStringLiteral("y2"), e.y, 0);
        return e;
    }
    // Lines have returned by now; the remaining types cover an area and get no default size.
    if (!r.has(QStringLiteral("width")) || !r.has(QStringLiteral("height")))
        r.fail(QStringLiteral("a %1 needs \"width\" and \"height\"").arg(type));
    e.width = r.number(QStringLiteral("width"), 0, 0);
    e.height = r.number(QStringLiteral("height"), 0, 0);
    if (type == QLatin1String("box")) {
        e.kind = ElementKind::Box;
        return e;
    }
    if (type == QLatin1String("image")) {
        e.kind = ElementKind::Image;
        // A missing "file" reads as an empty text, so one test covers both cases.
        e.imageFile = r.text(QStringLiteral("file"));
        if (e.imageFile.isEmpty())
            r.fail(QStringLiteral("an image needs \"file\""));
        return e;
    }
    // Fonts, alignment and growing apply to texts and fields alike, hence they are read before the
    // two part.
    e.font = readFont(r, QStringLiteral("font"), baseFont);
    const QString align =
        r.choice(QStringLiteral("align"),
                 {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")},
                 QStringLiteral("left"));
    // `choice` lets three spellings through, so the last branch can only mean "right".
    e.align = align == QLatin1String("left")     ? Align::Left
              : align == QLatin1String("center") ? Align::Center
                                                 : Align::Right;
    e.canGrow = r.flag(QStringLiteral("canGrow"));
    if (type == QLatin1String("text")) {
        e.kind = ElementKind::Text;
        e.text = r.text(QStringLiteral("text"));
        return e;
    }
    e.kind = ElementKind::Field;
    e.format = r.text(QStringLiteral("format"));
    e.suppressIfZero = r.flag(QStringLiteral("suppressIfZero"));
    e.suppressIfBlank = r.flag(QStringLiteral("suppressIfBlank"));
    const QStringList sources = {QStringLiteral("field"), QStringLiteral("param"),
                                 QStringLiteral("formula"), QStringLiteral("total"),
                                 QStringLiteral("special")};
    // Counted up front because the chain below takes the first source it meets; with two given,
    // the second would be dropped without a word.
    int count = 0;
    for (const QString &s : sources)
        count += r.has(s) ? 1 : 0;
    if (count != 1)
        r.fail(QStringLiteral("a field needs exactly one of \"field\", \"param\", \"formula\", "
                              "\"total\" or \"special\""));
    if (r.has(QStringLiteral("field"))) {
        e.source = FieldSource::Column;
        e.name = r.text(QStringLiteral("field"));
        if (!isQualifiedField(e.name))
            r.fail(QStringLiteral("\"field\" must read Table.Column, not \"%1\"").arg(e.name));
        // Turned into a key only after the check, so the message above shows the name as the
        // template spells it. A "{yr}" in it survives, in lower case, until applyYearId.
        e.name = fieldKey(e.name);
    } else if (r.has(QStringLiteral("param"))) {
        e.source = FieldSource::Parameter;
        e.name = r.text(QStringLiteral("param")).trimmed();
    } else if (r.has(QStringLiteral("formula"))) {
        e.source = FieldSource::Formula;
        e.name = r.text(QStringLiteral("formula")).trimmed();
    } else if (r.has(QStringLiteral("total"))) {
        e.source = FieldSource::Total;
        e.name = r.text(QStringLiteral("total")).trimmed();
    } else {
        const QString s = r.choice(QStringLiteral("special"),
                                   {QStringLiteral("pageNumber"), QStringLiteral("pageCount"),
                                    QStringLiteral("pageNofM"), QStringLiteral("printDate")},
                                   QString());
        // These sources stand for themselves and leave e.name empty.
        e.source = s == QLatin1String("pageNumber")  ? FieldSource::PageNumber
                   : s == QLatin1String("pageCount") ? FieldSource::PageCount
                   : s == QLatin1String("pageNofM")  ? FieldSource::PageNofM
                                                     : FieldSource::PrintDate;
    }
    // A column name was checked above, so this catches an empty "param", "formula" or "total". The
    // four special sources are let through, as they have no name.
    if (e.name.isEmpty() && e.source != FieldSource::PageNumber &&
        e.source != FieldSource::PageCount && e.source != FieldSource::PageNofM &&
        e.source != FieldSource::PrintDate)
        r.fail(QStringLiteral("a field names no source"));
    return e;
}

// A missing band comes back as a default Band whose `present` was not set here, and is no fault.
// `baseFont` is the font its elements start from.
Band readBand(const Reader &parent, const QString &key, const FontSpec &baseFont) {
    Band b;
    if (!parent.has(key))
        return b;
    const Reader r(parent.file(), parent.sub(key), parent.child(key),
                   {QStringLiteral("height"), QStringLiteral("suppress"),
                    QStringLiteral("suppressWhenBlank"), QStringLiteral("elements")});
    b.present = true;
    b.height = r.number(QStringLiteral("height"), 0, 0);
    b.suppress = r.flag(QStringLiteral("suppress"));
    b.suppressWhenBlank = r.text(QStringLiteral("suppressWhenBlank"));
    // Empty means the band does not depend on a field. Otherwise the name becomes a key like those
    // of the elements.
    if (!b.suppressWhenBlank.isEmpty()) {
        if (!isQualifiedField(b.suppressWhenBlank))
            r.fail(QStringLiteral("\"suppressWhenBlank\" must read Table.Column"));
        b.suppressWhenBlank = fieldKey(b.suppressWhenBlank);
    }
    const QJsonArray elements = r.array(QStringLiteral("elements"));
    for (int i = 0; i < elements.size(); ++i) {
        const QString path = r.sub(QStringLiteral("elements[%1]").arg(i));
        // This Reader has no object to read; it is made to put the element's place, such as
        // "bands.detail.elements[2]", into the message. Without the test a wrong entry would read
        // as an empty object and be blamed for its type instead.
        if (!elements[i].isObject())
            Reader(r.file(), path, {}, {}).fail(QStringLiteral("an element must be an object"));
        // The list joins the keys of all element types, as the type is not known until
        // readElement. A key that belongs to another type is therefore accepted here and simply
        // not read.
        const Reader er(r.file(), path, elements[i].toObject(),
                        {QStringLiteral("type"),
                         QStringLiteral("x"),
                         QStringLiteral("y"),
                         QStringLiteral("x2"),
                         QStringLiteral("y2"),
                         QStringLiteral("width"),
                         QStringLiteral("height"),
                         QStringLiteral("lineWidth"),
                         QStringLiteral("text"),
                         QStringLiteral("align"),
                         QStringLiteral("font"),
                         QStringLiteral("canGrow"),
                         QStringLiteral("field"),
                         QStringLiteral("param"),
                         QStringLiteral("formula"),
                         QStringLiteral("total"),
                         QStringLiteral("special"),
                         QStringLiteral("format"),
                         QStringLiteral("suppressIfZero"),
                         QStringLiteral("suppressIfBlank"),
                         QStringLiteral("file")});
        b.elements.push_back(readElement(er, baseFont));
    }
    return b;
}

// Tests the name with digits in place of "{yr}", as isQualifiedField does, but shows the name as
// written in the message.
void checkTableName(const Reader &r, const QString &name) {
    QString probe = name;
    probe.replace(QStringLiteral("{yr}"), QStringLiteral("0000"), Qt::CaseInsensitive);
    if (!platform::dialect::isIdentifier(probe))
        r.fail(QStringLiteral("\"%1\" is not a valid table name").arg(name));
}

// Leaving "columns" out means the same as "*". A list must hold at least one name, and the names
// keep the template's spelling. A null is neither missing nor a list, so it fails.
void readColumns(const Reader &r, TableRef &t) {
    const QJsonValue v = r.object().value(QStringLiteral("columns"));
    if (v.isUndefined() || (v.isString() && v.toString() == QLatin1String("*"))) {
        t.allColumns = true;
        return;
    }
    if (!v.isArray())
        r.fail(QStringLiteral("\"columns\" must be \"*\" or a list of column names"));
    for (const QJsonValue &c : v.toArray()) {
        if (!c.isString() || !platform::dialect::isIdentifier(c.toString()))
            r.fail(QStringLiteral("\"columns\" holds an invalid column name"));
        t.columns << c.toString();
    }
    if (t.columns.isEmpty())
        r.fail(QStringLiteral("\"columns\" is empty"));
}

// The rows come from one of three kinds of source. A statement or a work table returns early, so a
// ranking or a summary is read for "tables" alone. Without "data" the report has no rows to read.
DataSpec readData(const Reader &parent) {
    DataSpec d;
    if (!parent.has(QStringLiteral("data"))) {
        d.kind = DataKind::None;
        return d;
    }
    const Reader r(parent.file(), QStringLiteral("data"), parent.child(QStringLiteral("data")),
                   {QStringLiteral("tables"), QStringLiteral("statement"),
                    QStringLiteral("workTable"), QStringLiteral("sessionColumn"),
                    QStringLiteral("columns"), QStringLiteral("rank"), QStringLiteral("summary")});
    const int kinds = (r.has(QStringLiteral("tables")) ? 1 : 0) +
                      (r.has(QStringLiteral("statement")) ? 1 : 0) +
                      (r.has(QStringLiteral("workTable")) ? 1 : 0);
    // None given is as wrong as two: a "data" object has to say where its rows come from.
    if (kinds != 1)
        r.fail(QStringLiteral("give exactly one of \"tables\", \"statement\" or \"workTable\""));
    if (r.has(QStringLiteral("statement"))) {
        d.kind = DataKind::Statement;
        d.statementTable = r.text(QStringLiteral("statement"));
        checkTableName(r, d.statementTable);
        return d;
    }
    // The work table is stored as the single entry of `tables`, so code that walks the tables,
    // such as applyYearId, covers it without a case of its own.
    if (r.has(QStringLiteral("workTable"))) {
        d.kind = DataKind::WorkTable;
        TableRef t;
        t.name = r.text(QStringLiteral("workTable"));
        checkTableName(r, t.name);
        readColumns(r, t);
        d.sessionColumn = r.text(QStringLiteral("sessionColumn"));
        // The session column may be left out; a name that is given must be a valid identifier.
        if (!d.sessionColumn.isEmpty() && !platform::dialect::isIdentifier(d.sessionColumn))
            r.fail(QStringLiteral("\"sessionColumn\" is not a valid column name"));
        d.tables.push_back(t);
        return d;
    }
    d.kind = DataKind::Tables;
    const QJsonArray tables = r.array(QStringLiteral("tables"));
    if (tables.isEmpty())
        r.fail(QStringLiteral("\"tables\" is empty"));
    // Names are held in lower case, so "Orders" and "orders" count as the same table. Fields name
    // their table by this name alone, and two alike could not be told apart.
    std::set<QString> seen;
    for (int i = 0; i < tables.size(); ++i) {
        const QString path = r.sub(QStringLiteral("tables[%1]").arg(i));
        const Reader tr(r.file(), path, tables[i].toObject(),
                        {QStringLiteral("name"), QStringLiteral("join"), QStringLiteral("on"),
                         QStringLiteral("first"), QStringLiteral("columns")});
        TableRef t;
        t.name = tr.text(QStringLiteral("name"));
        checkTableName(tr, t.name);
        if (!seen.insert(t.name.toLower()).second)
            tr.fail(QStringLiteral("table \"%1\" is named twice").arg(t.name));
        readColumns(tr, t);
        // The first table is what the others are joined to, so it has no condition. The keys are
        // refused instead of ignored.
        if (i == 0) {
            if (tr.has(QStringLiteral("join")) || tr.has(QStringLiteral("on")) ||
                tr.has(QStringLiteral("first")))
                tr.fail(QStringLiteral("the first table takes no \"join\", \"on\" or \"first\""));
        } else {
            t.join = tr.choice(QStringLiteral("join"),
                               {QStringLiteral("inner"), QStringLiteral("left"),
                                QStringLiteral("exists")},
                               QStringLiteral("inner"));
            if (t.join == QLatin1String("exists")) {
                if (tr.has(QStringLiteral("columns")) || tr.has(QStringLiteral("first")))
                    tr.fail(QStringLiteral("a table joined by \"exists\" takes no \"columns\" "
                                           "or \"first\""));
                // readColumns has just set this, since "columns" is missing; it is taken back
                // because a table joined by "exists" gives no columns to the report.
                t.allColumns = false;
            }
            const QJsonArray on = tr.array(QStringLiteral("on"));
            if (on.isEmpty())
                tr.fail(QStringLiteral("a joined table needs \"on\""));
            for (const QJsonValue &pair : on) {
                // An entry that is not a list reads as an empty one, and a member that is not a
                // text as an empty text, so this test refuses them as well. A good pair looks like
                // ["Lines.OrderId", "Orders.Id"].
                const QJsonArray p = pair.toArray();
                if (p.size() != 2 || !isQualifiedField(p[0].toString()) ||
                    !isQualifiedField(p[1].toString()))
                    tr.fail(QStringLiteral("\"on\" must hold pairs of Table.Column names"));
                // Trimmed, but left in the template's case and not turned into a key.
                t.on.emplace_back(p[0].toString().trimmed(), p[1].toString().trimmed());
            }
            // A bare column name and not Table.Column, as the table is the one being read. Empty
            // when the key is missing.
            t.first = tr.text(QStringLiteral("first"));
            if (!t.first.isEmpty() && !platform::dialect::isIdentifier(t.first))
                tr.fail(QStringLiteral("\"first\" must name a column of the table"));
        }
        d.tables.push_back(t);
    }
    if (r.has(QStringLiteral("rank"))) {
        const Reader rr(r.file(), r.sub(QStringLiteral("rank")), r.child(QStringLiteral("rank")),
                        {QStringLiteral("by"), QStringLiteral("sum"), QStringLiteral("limit")});
        for (const QJsonValue &f : rr.array(QStringLiteral("by"))) {
            if (!isQualifiedField(f.toString()))
                rr.fail(QStringLiteral("\"by\" must hold Table.Column names"));
            d.rankBy << f.toString().trimmed();
        }
        d.rankSum = rr.text(QStringLiteral("sum"));
        d.rankLimit = rr.text(QStringLiteral("limit")).toLower();
        // A missing "sum" reads as an empty text, which is no qualified field, so this refuses it
        // too. "limit" may be missing.
        if (d.rankBy.isEmpty() || !isQualifiedField(d.rankSum))
            rr.fail(QStringLiteral("a ranking needs \"by\" fields and a \"sum\" field"));
    }
    if (r.has(QStringLiteral("summary"))) {
        const Reader sr(r.file(), r.sub(QStringLiteral("summary")),
                        r.child(QStringLiteral("summary")),
                        {QStringLiteral("by"), QStringLiteral("sums")});
        // Reads one list of fields into `into`; "by" and "sums" follow the same rule and differ
        // only in the name shown in the message.
        const auto fields = [&](const char *name, QStringList &into) {
            for (const QJsonValue &f : sr.array(QString::fromLatin1(name))) {
                if (!isQualifiedField(f.toString()))
                    sr.fail(QStringLiteral("\"%1\" must hold Table.Column names")
                                .arg(QString::fromLatin1(name)));
                into << f.toString().trimmed();
            }
        };
        fields("by", d.summaryBy);
        fields("sums", d.summarySums);
        if (d.summaryBy.isEmpty() || d.summarySums.isEmpty())
            sr.fail(QStringLiteral("a summary needs \"by\" fields and \"sums\" fields"));
        // A ranking without a sum field was refused above, so a filled rankSum means that a
        // ranking was read.
        if (!d.rankSum.isEmpty())
            sr.fail(QStringLiteral("a report is either a ranking or a summary"));
    }
    // Join conditions may only name tables joined before or at this point.
    std::set<QString> known;
    for (const TableRef &t : d.tables) {
        // Added before its own conditions are looked at, so a table may name itself. With A, B and
        // C in this order, the conditions of B may name A and B, but naming C fails.
        known.insert(t.name.toLower());
        for (const auto &[a, b] : t.on)
            for (const QString &f : {a, b})
                if (!known.count(f.section(QLatin1Char('.'), 0, 0).toLower()))
                    r.fail(QStringLiteral("the join of \"%1\" names \"%2\", which is not joined "
                                          "before it")
                               .arg(t.name, f));
    }
    return d;
}

// Lays `over` on top of `base`. Objects present on both sides are merged key by key; anything
// else, lists included, replaces the old value whole. {"page": {"height": 148}} over a page of 210
// by 297 gives 210 by 148, while a "groups" list drops the groups of the base. A key can be
// changed this way but not removed.
void mergeInto(QJsonObject &base, const QJsonObject &over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        if (it.value().isObject() && base.value(it.key()).isObject()) {
            // toObject() gives a copy, so the merged object has to be put back under its key.
            QJsonObject inner = base.value(it.key()).toObject();
            mergeInto(inner, it.value().toObject());
            base.insert(it.key(), inner);
        } else {
            base.insert(it.key(), it.value());
        }
    }
}

// A year's template ("Stmt_2026.rpt") that has no file of its own is drawn by the family's
// template for every year ("Stmt_{yr}.rpt").
QString resolveTemplate(const QString &folder, const QString &fileName) {
    const QString what = QStringLiteral("report template");
    try {
        return resolveInFolder(folder, fileName, what);
    } catch (const UserError &) {
        // Splits the name around the last underscore and four digits: "Stmt_2026.rpt" gives
        // "Stmt_" and ".rpt", and the file looked for next is literally named "Stmt_{yr}.rpt".
        static const QRegularExpression yearly(QStringLiteral("^(.*_)\\d{4}(\\.rpt)$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = yearly.match(fileName.trimmed());
        if (!m.hasMatch())
            throw;
        // A second miss is swallowed on purpose. The throw after it passes on the first fault, so
        // the message names the file that was asked for and not the family's template.
        try {
            return resolveInFolder(folder, m.captured(1) + QStringLiteral("{yr}") + m.captured(2),
                                   what);
        } catch (const UserError &) {
        }
        throw;
    }
}

// Reads one file, then calls itself for the file it extends and lays this one over the result.
// `chain` collects the names on disk along the way, the requested template first, and is shared by
// all the calls.
QJsonObject readMerged(const QString &folder, const QString &fileName, QStringList &chain) {
    const QString path = resolveTemplate(folder, fileName);
    const QString shown = QFileInfo(path).fileName();
    // Stops a loop before the file is opened again. The names compared are those of the files
    // found, so another case or the fallback for a year cannot hide a repeat. A extending B
    // extending A reads "A.rpt -> B.rpt -> A.rpt" in the message.
    for (const QString &c : chain)
        if (c.compare(shown, Qt::CaseInsensitive) == 0)
            throw UserError(
                QStringLiteral("Report template \"%1\" is not valid: it extends "
                               "itself through %2.")
                    .arg(chain.first(), (chain + QStringList{shown}).join(QStringLiteral(" -> "))));
    chain << shown;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Report template \"%1\" cannot be read: %2.")
                            .arg(shown, file.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw UserError(QStringLiteral("Report template \"%1\" is not valid: %2 at character %3.")
                            .arg(shown, error.errorString())
                            .arg(error.offset));
    if (!doc.isObject())
        throw UserError(
            QStringLiteral("Report template \"%1\" is not valid: it is not a JSON object.")
                .arg(shown));
    QJsonObject object = doc.object();
    // Checked for each file before merging, so a base and the templates that extend it must all
    // state their own format and version.
    if (object.value(QStringLiteral("format")).toString() != QLatin1String("tarvik-report"))
        throw UserError(QStringLiteral("Report template \"%1\" is not valid: \"format\" must be "
                                       "\"tarvik-report\".")
                            .arg(shown));
    const QJsonValue version = object.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toInt() < 1 || version.toInt() > TemplateFormatVersion)
        throw UserError(QStringLiteral("Report template \"%1\" is not valid: version %2 is not "
                                       "supported (this program reads version %3).")
                            .arg(shown, version.isDouble() ? QString::number(version.toDouble())
                                                           : QStringLiteral("(none)"))
                            .arg(TemplateFormatVersion));
    const QJsonValue extends = object.value(QStringLiteral("extends"));
    if (extends.isUndefined())
        return object;
    if (!extends.isString())
        throw UserError(
            QStringLiteral("Report template \"%1\" is not valid: \"extends\" must be a text.")
                .arg(shown));
    QJsonObject merged;
    try {
        merged = readMerged(folder, extends.toString(), chain);
    } catch (const UserError &e) {
        // A message with this beginning already names the file at fault and goes on unchanged.
        // Others come from looking for the base file and do not say who asked for it, so this
        // template's name is put in front. The test hangs on the wording: a changed beginning in
        // the messages above has to be changed here too.
        if (e.message().startsWith(QStringLiteral("Report template \"")))
            throw;
        throw UserError(QStringLiteral("Report template \"%1\" is not valid: \"extends\": %2")
                            .arg(shown, e.message()));
    }
    // Taken out before merging, so that the result no longer names a base it has already taken in.
    // `object` goes over the base, and so the nearer file wins.
    object.remove(QStringLiteral("extends"));
    mergeInto(merged, object);
    return merged;
}

} // namespace

// Changes the template in place, putting the year into table names and the fields that refer to
// them. Names on both sides of a comparison have to change together, or a field would no longer
// find its table.
void applyYearId(ReportTemplate &t, const QString &yearId) {
    const QString yr = QStringLiteral("{yr}");
    const auto fix = [&](QString &text) {
        // The year is checked only when a placeholder is found, so a template without one can be
        // used with an empty year. Case is ignored because field keys hold "{yr}" in lower case
        // while table names and joins keep the template's spelling.
        if (text.contains(yr, Qt::CaseInsensitive)) {
            platform::dialect::checkYearId(yearId);
            text.replace(yr, yearId, Qt::CaseInsensitive);
        }
    };
    const auto fixBand = [&](Band &band) {
        fix(band.suppressWhenBlank);
        for (Element &e : band.elements)
            if (e.kind == ElementKind::Field && e.source == FieldSource::Column)
                fix(e.name);
    };
    for (TableRef &ref : t.data.tables) {
        fix(ref.name);
        for (auto &[a, b] : ref.on) {
            fix(a);
            fix(b);
        }
    }
    fix(t.data.statementTable);
    for (SortKey &k : t.sort)
        fix(k.field);
    for (Group &g : t.groups) {
        fix(g.field);
        fixBand(g.header);
        fixBand(g.footer);
    }
    for (RunningTotal &total : t.totals)
        fix(total.field);
    // Pointers, so that the bands of the template itself are changed and not copies.
    for (Band *band : {&t.reportHeader, &t.pageHeader, &t.detail, &t.pageFooter, &t.reportFooter})
        fixBand(*band);
}

ReportTemplate TemplateLoader::load(const QString &folder, const QString &fileName) {
    // Once readMerged has returned, the first entry is the file found for the requested name.
    // Later faults name that file, even when the bad value came from a base. For a year drawn by
    // the family's template this is "Stmt_{yr}.rpt".
    QStringList chain;
    const QJsonObject merged = readMerged(folder, fileName, chain);
    return fromJson(merged, chain.first());
}

// The order of the parts matters: the font is read before the bands that inherit it, the groups
// before the totals that point to them by number, and the names of the totals before the bands are
// checked for them. `object` is taken as already merged; an "extends" in it is allowed but not
// followed.
ReportTemplate TemplateLoader::fromJson(const QJsonObject &object, const QString &fileName) {
    const Reader r(fileName, QString(), object,
                   {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("extends"),
                    QStringLiteral("title"), QStringLiteral("page"), QStringLiteral("font"),
                    QStringLiteral("parameters"), QStringLiteral("formulas"),
                    QStringLiteral("data"), QStringLiteral("sort"), QStringLiteral("groups"),
                    QStringLiteral("totals"), QStringLiteral("bands")});
    ReportTemplate t;
    t.fileName = fileName;
    // The range of the version is tested in readMerged and not here; an object without one counts
    // as the current version.
    t.version = object.value(QStringLiteral("version")).toInt(TemplateFormatVersion);
    t.title = r.text(QStringLiteral("title"));

    if (r.has(QStringLiteral("page"))) {
        const Reader p(fileName, QStringLiteral("page"), r.child(QStringLiteral("page")),
                       {QStringLiteral("width"), QStringLiteral("height"),
                        QStringLiteral("orientation"), QStringLiteral("margins")});
        // A side that is left out takes the A4 measure, 210 by 297. These defaults apply when
        // "page" is given; without it the values ReportTemplate starts with remain.
        t.page.width = p.number(QStringLiteral("width"), 210, 20);
        t.page.height = p.number(QStringLiteral("height"), 297, 20);
        if (p.has(QStringLiteral("orientation"))) {
            const QString orientation =
                p.choice(QStringLiteral("orientation"),
                         {QStringLiteral("portrait"), QStringLiteral("landscape")},
                         QStringLiteral("portrait"));
            // Swaps the sides when the wish and the shape disagree: 210 by 297 with "landscape"
            // becomes 297 by 210, while 297 by 210 with "landscape" stays as it is. Without
            // "orientation" the sides are taken as given.
            if ((orientation == QLatin1String("landscape")) != (t.page.width > t.page.height))
                std::swap(t.page.width, t.page.height);
        }
        // Once "margins" is there, a side left out of it counts as 10.
        if (p.has(QStringLiteral("margins"))) {
            const Reader m(fileName, QStringLiteral("page.margins"),
                           p.child(QStringLiteral("margins")),
                           {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                            QStringLiteral("bottom")});
            t.page.left = m.number(QStringLiteral("left"), 10, 0);
            t.page.top = m.number(QStringLiteral("top"), 10, 0);
            t.page.right = m.number(QStringLiteral("right"), 10, 0);
            t.page.bottom = m.number(QStringLiteral("bottom"), 10, 0);
        }
        // Done after the swap, because the margins must fit the final width and height. On a width
        // of 210, margins of 110 and 100 leave nothing and are refused.
        if (t.page.left + t.page.right >= t.page.width ||
            t.page.top + t.page.bottom >= t.page.height)
            p.fail(QStringLiteral("the margins leave no room on the page"));
    }
    // Bands and groups pass this font on to their elements, so it has to be settled before they
    // are read.
    t.font = readFont(r, QStringLiteral("font"), t.font);

    for (const QString &key : {QStringLiteral("parameters"), QStringLiteral("formulas")}) {
        if (!r.has(key))
            continue;
        const QJsonObject values = r.child(key);
        // A reference, so that one loop fills either of the two maps.
        auto &target = key == QLatin1String("parameters") ? t.parameters : t.formulas;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!it.value().isString())
                r.fail(QStringLiteral("%1.%2 must be a text").arg(key, it.key()));
            // Names are stored trimmed and in lower case, and two that differ only in case end up
            // as one entry.
            target[it.key().trimmed().toLower()] = it.value().toString();
        }
    }

    t.data = readData(r);

    const QJsonArray sort = r.array(QStringLiteral("sort"));
    for (int i = 0; i < sort.size(); ++i) {
        // An entry that is not an object reads as an empty one and then fails for its missing
        // field; the groups below work the same way.
        const Reader s(fileName, QStringLiteral("sort[%1]").arg(i), sort[i].toObject(),
                       {QStringLiteral("field"), QStringLiteral("descending")});
        SortKey k;
        k.field = s.text(QStringLiteral("field"));
        if (!isQualifiedField(k.field))
            s.fail(QStringLiteral("\"field\" must read Table.Column"));
        k.field = fieldKey(k.field);
        k.descending = s.flag(QStringLiteral("descending"));
        // The keys keep the order of the template's list.
        t.sort.push_back(k);
    }

    const QJsonArray groups = r.array(QStringLiteral("groups"));
    for (int i = 0; i < groups.size(); ++i) {
        const Reader g(fileName, QStringLiteral("groups[%1]").arg(i), groups[i].toObject(),
                       {QStringLiteral("field"), QStringLiteral("newPage"),
                        QStringLiteral("header"), QStringLiteral("footer")});
        // The position in this list is the number by which a total refers to its group, starting
        // at 0.
        Group group;
        group.field = g.text(QStringLiteral("field"));
        if (!isQualifiedField(group.field))
            g.fail(QStringLiteral("\"field\" must read Table.Column"));
        group.field = fieldKey(group.field);
        group.newPage = g.flag(QStringLiteral("newPage"));
        group.header = readBand(g, QStringLiteral("header"), t.font);
        group.footer = readBand(g, QStringLiteral("footer"), t.font);
        t.groups.push_back(group);
    }

    const QJsonArray totals = r.array(QStringLiteral("totals"));
    // Lower-case names of the totals read so far. They serve twice: to refuse a second total of
    // the same name here, and to check the elements against at the end.
    std::set<QString> totalNames;
    for (int i = 0; i < totals.size(); ++i) {
        const Reader tr(fileName, QStringLiteral("totals[%1]").arg(i), totals[i].toObject(),
                        {QStringLiteral("name"), QStringLiteral("field"), QStringLiteral("kind"),
                         QStringLiteral("reset"), QStringLiteral("group")});
        RunningTotal total;
        total.name = tr.text(QStringLiteral("name")).trimmed();
        // An empty name is caught before the insert, and insert() reports a name that is already
        // there.
        if (total.name.isEmpty() || !totalNames.insert(total.name.toLower()).second)
            tr.fail(QStringLiteral("a total needs a name of its own"));
        const QString kind = tr.choice(QStringLiteral("kind"),
                                       {QStringLiteral("sum"), QStringLiteral("count"),
                                        QStringLiteral("min"), QStringLiteral("max")},
                                       QStringLiteral("sum"));
        total.kind = kind == QLatin1String("sum")     ? TotalKind::Sum
                     : kind == QLatin1String("count") ? TotalKind::Count
                     : kind == QLatin1String("min")   ? TotalKind::Min
                                                      : TotalKind::Max;
        total.field = tr.text(QStringLiteral("field"));
        // A count may do without a field, the other kinds may not: {"name": "n", "kind": "count"}
        // passes and the same with "sum" fails. A field that is given must be well formed for each
        // kind.
        if (total.field.isEmpty() ? total.kind != TotalKind::Count : !isQualifiedField(total.field))
            tr.fail(QStringLiteral("\"field\" must read Table.Column"));
        total.field = total.field.isEmpty() ? QString() : fieldKey(total.field);
        const QString reset =
            tr.choice(QStringLiteral("reset"),
                      {QStringLiteral("group"), QStringLiteral("page"), QStringLiteral("report")},
                      QStringLiteral("report"));
        total.reset = reset == QLatin1String("group")  ? TotalReset::Group
                      : reset == QLatin1String("page") ? TotalReset::Page
                                                       : TotalReset::Report;
        // A fraction is cut off by the cast, so 1.9 means group 1. Left out, it is the first
        // group.
        total.group = int(tr.number(QStringLiteral("group"), 0, 0));
        // The number matters only to a total that starts again with its group. With two groups 0
        // and 1 are valid and 2 fails.
        if (total.reset == TotalReset::Group && total.group >= int(t.groups.size()))
            tr.fail(QStringLiteral("\"group\" %1 does not exist").arg(total.group));
        t.totals.push_back(total);
    }

    // Each band may be left out, but the object that holds them may not.
    if (!r.has(QStringLiteral("bands")))
        r.fail(QStringLiteral("\"bands\" is missing"));
    const Reader b(fileName, QStringLiteral("bands"), r.child(QStringLiteral("bands")),
                   {QStringLiteral("reportHeader"), QStringLiteral("pageHeader"),
                    QStringLiteral("detail"), QStringLiteral("pageFooter"),
                    QStringLiteral("reportFooter")});
    t.reportHeader = readBand(b, QStringLiteral("reportHeader"), t.font);
    t.pageHeader = readBand(b, QStringLiteral("pageHeader"), t.font);
    t.detail = readBand(b, QStringLiteral("detail"), t.font);
    t.pageFooter = readBand(b, QStringLiteral("pageFooter"), t.font);
    t.reportFooter = readBand(b, QStringLiteral("reportFooter"), t.font);

    // Every total an element shows must exist.
    auto checkBand = [&](const Band &band, const QString &where) {
        // Element names keep the template's case, so they are lowered to match the set.
        for (const Element &e : band.elements)
            if (e.kind == ElementKind::Field && e.source == FieldSource::Total &&
                !totalNames.count(e.name.toLower()))
                r.fail(QStringLiteral("%1 shows the total \"%2\", which \"totals\" does not define")
                           .arg(where, e.name));
    };
    checkBand(t.reportHeader, QStringLiteral("bands.reportHeader"));
    checkBand(t.pageHeader, QStringLiteral("bands.pageHeader"));
    checkBand(t.detail, QStringLiteral("bands.detail"));
    checkBand(t.pageFooter, QStringLiteral("bands.pageFooter"));
    checkBand(t.reportFooter, QStringLiteral("bands.reportFooter"));
    // The bands of the groups were read before the totals, so their names could not be checked
    // until now.
    for (size_t i = 0; i < t.groups.size(); ++i) {
        checkBand(t.groups[i].header, QStringLiteral("groups[%1].header").arg(i));
        checkBand(t.groups[i].footer, QStringLiteral("groups[%1].footer").arg(i));
    }
    // The height left between the margins must exceed the two page bands together. With 297 and
    // margins of 10 that is 277, so a header of 200 with a footer of 77 is refused, as no room
    // would remain for the rows.
    const double usable = t.page.height - t.page.top - t.page.bottom;
    if (t.pageHeader.height + t.pageFooter.height >= usable)
        r.fail(QStringLiteral("the page header and footer leave no room for the report"));
    return t;
}

} // namespace tarvik::reports::engine
