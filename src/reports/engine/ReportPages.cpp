/*
 * Turns laid-out pages into plain text, either as a dump with positions or as the bare texts line
 * by line. Both forms read the items through ordered(), so they agree on reading order whatever
 * order the items were drawn in. Nothing here changes a page.
 */
#include "reports/engine/ReportPages.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace tarvik::reports::engine {

namespace {

// Sorts pointers into page.items, so the page must outlive the result. Tops are compared in whole
// hundredths of a millimetre: 10.001 and 10.004 both become 1000 and sort by their left edge.
// Items at the same place keep their drawing order.
std::vector<const Primitive *> ordered(const ReportPage &page) {
    std::vector<const Primitive *> items;
    for (const Primitive &p : page.items)
        items.push_back(&p);
    std::stable_sort(items.begin(), items.end(), [](const Primitive *a, const Primitive *b) {
        const double ya = std::round(a->rect.top() * 100), yb = std::round(b->rect.top() * 100);
        if (ya != yb)
            return ya < yb;
        return a->rect.left() < b->rect.left();
    });
    return items;
}

// Six characters wide: 12.34 becomes "  12.3".
QString mm(double v) {
    return QString::number(v, 'f', 1).rightJustified(6);
}

} // namespace

QString textDump(const RenderedReport &report) {
    QString out;
    const size_t count = report.pages.size();
    for (size_t i = 0; i < count; ++i)
        out += pageDump(report.pages[i], i + 1, count);
    return out;
}

QString pageDump(const ReportPage &page, size_t number, size_t count) {
    QString out = QStringLiteral("=== page %1 of %2 ===\n").arg(number).arg(count);
    for (const Primitive *p : ordered(page)) {
        out += mm(p->rect.top()) + mm(p->rect.left()) + QStringLiteral("  ");
        switch (p->kind) {
        case Primitive::Kind::Text:
            // A line break inside a text is written as a backslash and n, to keep one output line
            // per item.
            out += QString(p->text).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            break;
        case Primitive::Kind::Line:
            out += QStringLiteral("line to %1,%2")
                       .arg(p->rect.right(), 0, 'f', 1)
                       .arg(p->rect.bottom(), 0, 'f', 1);
            break;
        case Primitive::Kind::Box:
            out += QStringLiteral("box %1 x %2")
                       .arg(p->rect.width(), 0, 'f', 1)
                       .arg(p->rect.height(), 0, 'f', 1);
            break;
        case Primitive::Kind::Image:
            // Leaves out the folder, so the dump doesn't depend on where the image is stored.
            out += QStringLiteral("image ") + QFileInfo(p->text).fileName();
            break;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

QStringList pageLines(const ReportPage &page) {
    QStringList lines;
    double lastTop = -1;
    for (const Primitive *p : ordered(page)) {
        if (p->kind != Primitive::Kind::Text)
            continue;
        const double top = std::round(p->rect.top() * 100);
        // The tops are already rounded, so comparing them exactly works. Items that aren't text
        // were skipped before lastTop is updated and so never split a row.
        if (lines.isEmpty() || top != lastTop)
            lines << p->text;
        else
            lines.last() += QStringLiteral(" | ") + p->text;
        lastTop = top;
    }
    return lines;
}

} // namespace tarvik::reports::engine
