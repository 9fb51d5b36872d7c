/*
 * Splits a heading format string at each "|", takes an optional leading alignment mark off each
 * segment and keeps the rest as the heading text.
 */
#include "core/session/FormatString.h"

#include <QStringList>

namespace tarvik::core::inline session {

std::vector<FormatHeading> parseFormatString(const QString &format) {
    std::vector<FormatHeading> out;
    if (format.isEmpty())
        return out;
    for (QString segment : format.split(u'|')) {
        FormatHeading h;
        if (!segment.isEmpty()) {
            const QChar c = segment.front();
            if (c == u'<' || c == u'>' || c == u'^') {
                h.alignment = c == u'<'   ? Qt::AlignLeft
                              : c == u'>' ? Qt::AlignRight
                                          : Qt::AlignHCenter;
                segment.remove(0, 1);
            }
        }
        h.text = segment;
        out.push_back(h);
    }
    // Splitting "<Name|" gives "<Name" and an empty segment, which is dropped here. Only one is
    // dropped, so "A||" still yields "A" and one blank heading.
    if (!out.empty() && out.back().text.isEmpty())
        out.pop_back();
    return out;
}

} // namespace tarvik::core::inline session
