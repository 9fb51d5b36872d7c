#pragma once

#include "reports/engine/ReportTemplate.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLayout;

namespace tarvik::reports::engine {

// The texts of a print shaped once and drawn again wherever they recur: a report repeats its
// headings, names, dates and amounts page after page, and shaping a text costs more than drawing
// it. Used for one painter's pages:
//
//     TextRuns texts;
//     texts.draw(painter, font, rect, Qt::AlignTop | Qt::AlignRight | Qt::TextSingleLine, "12.50");
//
// A single line of plain text is laid out and placed exactly as QPainter::drawText(rect, flags,
// text) places it (the same layout, the same offsets, the same clip when it overflows the rect);
// anything else (wrapped, with tabs or line breaks, leading or trailing spaces, underlined) is
// handed to drawText itself. Holds at most `capacity` texts; when full it starts again.
class TextRuns {
public:
    explicit TextRuns(size_t capacity = 4096);
    ~TextRuns();
    TextRuns(const TextRuns &) = delete;
    TextRuns &operator=(const TextRuns &) = delete;

    // The painter's state was restored or is another's: the font is set again at the next text.
    void forgetFont() { current_ = -1; }
    // Sets the font (when it changed) and draws the text with the painter's pen.
    void draw(QPainter &painter, const FontSpec &font, const QRectF &rect, int flags,
              const QString &text);

private:
    struct Laid;
    struct Key {
        int font;
        QString text;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const noexcept;
    };

    int fontIndex(const FontSpec &font);
    const Laid &laidOut(QPainter &painter, int font, const QString &text);

    size_t capacity_;
    std::vector<FontSpec> fonts_;
    std::vector<QFont> qfonts_;
    int current_ = -1; // the font last set on the painter
    std::unordered_map<Key, std::unique_ptr<Laid>, KeyHash> laid_;
};

} // namespace tarvik::reports::engine
