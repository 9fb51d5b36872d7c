#pragma once

// Report templates: the ".rpt" files under Reports/SQL hold JSON in this format.
//
//   {
//     "format": "tarvik-report", "version": 1,
//     "extends": "Base.rpt",            optional: a template in the same folder; objects merge
//                                       key by key (this file wins), arrays and values replace
//     "title": "Air Tickets",           default preview window title
//     "page": {"width": 210, "height": 297, "orientation": "portrait",
//              "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},   millimetres
//     "font": {"family": "DejaVu Sans", "size": 9, "bold": false, "italic": false},
//     "parameters": {"Head": ""},       parameter defaults; the run's parameter fields override
//     "formulas": {"Title": ""},        formula field defaults
//     "data": one of (left out: the report shows only its parameters and formulas)
//        {"tables": [{"name": "FolderMaster", "columns": ["FOLDERNO", "STATUS"]},
//                    {"name": "Invoice", "join": "inner|left", "columns": "*",
//                     "on": [["FolderMaster.FOLDERNO", "Invoice.FOLDERNO"]]}]}
//            a join of named tables exposing {Table.Column}; "{yr}" in a name is the year id;
//            "*" exposes every column the table has; a table joined by "exists" exposes none and
//            only keeps the rows of the tables before it for which one of its rows matches "on",
//            each counted once however many match
//        {"statement": "Ledger"}        rows come from the caller's replacing statement; its
//                                       columns are exposed as {Ledger.COLUMN}
//        {"workTable": "TRIAL", "sessionColumn": "SESSIONID", "columns": "*"}
//            one table, restricted to the run's session when a session column is named
//     "sort": [{"field": "FolderMaster.FOLDERNO", "descending": false}],
//     "groups": [{"field": "FolderMaster.PRTYCODE", "newPage": false,
//                 "header": BAND, "footer": BAND}],           outermost first
//     "totals": [{"name": "GroupSell", "field": "Invoice.SELLAMT", "kind": "sum|count|min|max",
//                 "reset": "group|page|report", "group": 0}], "group": index of the group
//     "bands": {"reportHeader": BAND, "pageHeader": BAND, "detail": BAND,
//               "pageFooter": BAND, "reportFooter": BAND}
//   }
//   BAND:    {"height": 6, "suppress": false, "suppressWhenBlank": "Table.Column",
//             "elements": [ELEMENT, ...]}; a band's height grows with its can-grow elements
//   ELEMENT: {"type": "text", "x": 0, "y": 0, "width": 40, "height": 5, "text": "Folder",
//             "align": "left|center|right", "font": {...}, "canGrow": false}
//            {"type": "field", ... as text, plus exactly one of
//               "field": "Table.Column", "param": "Head", "formula": "Title", "total": "GroupSell",
//               "special": "pageNumber|pageCount|pageNofM|printDate",
//             "format": "0.00|#,##0.00|0|dd/MMM/yyyy|...", "suppressIfZero": false,
//             "suppressIfBlank": false}
//            {"type": "line", "x": 0, "y": 0, "x2": 190, "y2": 0, "lineWidth": 0.2}
//            {"type": "box", "x": 0, "y": 0, "width": 190, "height": 8, "lineWidth": 0.2}
//            {"type": "image", "x": 0, "y": 0, "width": 30, "height": 12, "file": "logo.png"}
//
// Loading checks every key and value and names the file and the fault in the error.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace tarvik::reports::engine {

inline constexpr int TemplateFormatVersion = 1;

// The family the templates are drawn in: every template names it, the scripts install it, and a
// family the machine lacks is drawn in it.
inline QString reportFontFamily() {
    return QStringLiteral("DejaVu Sans");
}

struct FontSpec {
    QString family = reportFontFamily();
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec &) const = default;
};

enum class Align { Left, Center, Right };
enum class ElementKind { Text, Field, Line, Box, Image };
enum class FieldSource {
    Column,
    Parameter,
    Formula,
    Total,
    PageNumber,
    PageCount,
    PageNofM,
    PrintDate
};

struct Element {
    ElementKind kind = ElementKind::Text;
    double x = 0, y = 0, width = 0, height = 0;
    double x2 = 0, y2 = 0; // line end
    double lineWidth = 0.2;
    QString text;
    FieldSource source = FieldSource::Column;
    QString name; // field key "Table.Column", parameter, formula or total name
    QString format;
    Align align = Align::Left;
    FontSpec font;
    bool canGrow = false;
    bool suppressIfZero = false;
    bool suppressIfBlank = false;
    QString imageFile;
};

struct Band {
    bool present = false;
    double height = 0;
    bool suppress = false;
    QString suppressWhenBlank; // field key
    std::vector<Element> elements;
};

struct Group {
    QString field;
    bool newPage = false;
    Band header;
    Band footer;
};

enum class TotalKind { Sum, Count, Min, Max };
enum class TotalReset { Group, Page, Report };

struct RunningTotal {
    QString name;
    QString field; // empty for a count of rows
    TotalKind kind = TotalKind::Sum;
    TotalReset reset = TotalReset::Report;
    int group = 0;
};

struct TableRef {
    QString name; // may hold "{yr}"
    QString join; // "", "inner", "left" or "exists"
    std::vector<std::pair<QString, QString>> on;
    // A column of this table: where several of its rows match "on", the join takes only the one
    // with the lowest value there, so each row of the tables before it is counted once.
    QString first;
    QStringList columns; // empty with allColumns
    bool allColumns = false;
};

enum class DataKind { None, Tables, Statement, WorkTable };

struct DataSpec {
    DataKind kind = DataKind::Tables;
    std::vector<TableRef> tables; // Tables: the join; WorkTable: the one table
    QString statementTable;       // Statement: the table name its columns are exposed under
    QString sessionColumn;        // WorkTable only
    // Tables only: one row per value of `rankBy`, with `rankSum` summed, highest sum first, at
    // most as many rows as the number that parameter `rankLimit` holds.
    QStringList rankBy;
    QString rankSum;
    QString rankLimit;
    // Tables only: one row per value of `summaryBy`, each of `summarySums` summed and its lines
    // counted (a count of rows adds them up), in the order of the groups; a summary that prints no
    // detail line need not read every line. A statement given to a summary returns the rows
    // summed, with the count of lines each stands for as its last column.
    QStringList summaryBy;
    QStringList summarySums;
};

struct SortKey {
    QString field;
    bool descending = false;
};

struct PageSpec {
    double width = 210, height = 297;
    double left = 10, top = 10, right = 10, bottom = 10;
};

struct ReportTemplate {
    QString fileName;
    int version = TemplateFormatVersion;
    QString title;
    PageSpec page;
    FontSpec font;
    std::map<QString, QString> parameters; // keys lower-cased
    std::map<QString, QString> formulas;   // keys lower-cased
    DataSpec data;
    std::vector<SortKey> sort;
    std::vector<Group> groups;
    std::vector<RunningTotal> totals;
    Band reportHeader, pageHeader, detail, pageFooter, reportFooter;
};

// "{Table.Column}" and "Table.Column" keys compare without case; this is their common form.
QString fieldKey(const QString &table, const QString &column);
QString fieldKey(const QString &qualified);

// Finds a plain file name inside a folder without regard to letter case; refuses absolute
// paths, separators and "..". Throws UserError; returns the full path.
QString resolveInFolder(const QString &folder, const QString &fileName, const QString &what);

// Puts the year id in place of "{yr}" in table names and field keys; throws UserError unless
// the year id is four digits.
void applyYearId(ReportTemplate &t, const QString &yearId);

class TemplateLoader {
public:
    // Reads folder/fileName (found without regard to case), follows "extends" and validates.
    static ReportTemplate load(const QString &folder, const QString &fileName);
    // Validates an already merged template object; fileName names it in messages.
    static ReportTemplate fromJson(const QJsonObject &object, const QString &fileName);
};

} // namespace tarvik::reports::engine
