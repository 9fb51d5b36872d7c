#pragma once

#include "reports/engine/ReportTemplate.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLayout;

namespace tarvik::reports::engine {

// The texts of a print drawn without shaping each one: a report prints thousands of amounts,
// dates and names, and shaping a text costs more than drawing it. Used for one painter's pages:
//
//     TextRuns texts;
//     texts.draw(painter, font, rect, Qt::AlignTop | Qt::AlignRight | Qt::TextSingleLine, "12.50");
//
// A single line of plain text is laid out and placed exactly as QPainter::drawText(rect, flags,
// text) places it (the same glyphs, the same offsets, the same clip when it overflows the rect);
// anything else (wrapped, with tabs or line breaks, leading or trailing spaces, underlined) is
// handed to drawText itself.
//
// A plain line is drawn in one of two ways:
// - from its font's glyphs, each character's glyph and advance as the shaper gives it alone,
//   when every character is Latin or script-neutral and written left to right, and every pair of
//   neighbours has been seen shaped side by side in a text of the same script (this one too,
//   once shaping it told them all): left apart, or kerned (the second one moved along the line
//   by a distance the pair keeps);
// - otherwise shaped, as drawText shapes it, and kept for its next appearance (at most
//   `capacity` such texts; when full it starts again). A text shaped this way also tells how the
//   shaper sets each of its pairs; a pair it joins or moves off the line is always shaped.
// A TextRuns of capacity 0 keeps nothing and learns nothing: each text is shaped (one page on
// a screen, where learning the glyphs would cost more than it saves).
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
    // While holding, texts drawn from the glyphs of one font are held and drawn together as one
    // run when another font, a clipped or a shaped text comes, or at flush(): a PDF then writes
    // one text object where it wrote one per text. What else is drawn on the painter comes after
    // a flush().
    void setHolding(bool holding) { holding_ = holding; }
    void flush(QPainter &painter);
    // How many plain lines were shaped; the others were drawn from known glyphs alone.
    size_t linesShaped() const { return shaped_; }

    struct Face; // what one font's characters are on this painter (TextRuns.cpp)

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
    // What a text's glyphs spell out: drawn from them, shaped to learn its pairs, or shaped.
    enum class Spelling { Known, Unseen, Shaped };

    int fontIndex(const FontSpec &font);
    const Laid &laidOut(QPainter &painter, int font, const QString &text);
    Spelling spell(QPainter &painter, Face &face, const QString &text);
    void learnPairs(QPainter &painter, Face &face, const Laid &laid);
    void drawSpelt(QPainter &painter, int font, const QRectF &rect, int flags);
    void drawLaid(QPainter &painter, const Laid &laid, const QRectF &rect, int flags);

    size_t capacity_;
    std::vector<FontSpec> fonts_;
    std::vector<QFont> qfonts_;
    std::vector<std::unique_ptr<Face>> faces_; // by font, learnt on this painter
    int current_ = -1;                         // the font last set on the painter
    std::unordered_map<Key, std::unique_ptr<Laid>, KeyHash> laid_;
    size_t shaped_ = 0;
    // The text last spelt: its glyphs, their places on the baseline and its character slots.
    std::vector<quint32> glyphs_;
    std::vector<QPointF> places_;
    std::vector<int> slots_;
    qreal advance_ = 0;
    bool latin_ = false;
    // The run held: its font and its glyphs' places on the page.
    bool holding_ = false;
    int held_ = -1;
    std::vector<quint32> heldGlyphs_;
    std::vector<QPointF> heldPlaces_;
};

} // namespace tarvik::reports::engine
