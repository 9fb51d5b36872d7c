#pragma once

#include "reports/engine/ReportTemplate.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace tarvik::reports::engine {

// One drawn item of a page; every measure in millimetres from the page's top left corner.
struct Primitive {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF rect;  // line: from topLeft to bottomRight
    QString text; // image: the image file's full path
    FontSpec font;
    Align align = Align::Left;
    bool wrap = false;
    double lineWidth = 0.2;
};

struct ReportPage {
    std::vector<Primitive> items;
};

// A report laid out into pages, ready for any back end.
struct RenderedReport {
    QString title;
    double pageWidth = 210;
    double pageHeight = 297;
    std::vector<ReportPage> pages;
    size_t rowCount = 0;
};

// A plain text dump of the pages, independent of fonts: per page a heading line, then one line
// per item, sorted top to bottom and left to right ("  y    x  text" for texts).
QString textDump(const RenderedReport &report);
// The dump of one page, page `number` (from 1) of `count`, as textDump writes it.
QString pageDump(const ReportPage &page, size_t number, size_t count);
// The texts of one page only, a line per row of items (same top), items joined by " | ".
QStringList pageLines(const ReportPage &page);

} // namespace tarvik::reports::engine
