#include "reports/engine/TextRuns.h"

#include "reports/engine/LayoutEngine.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <array>

namespace tarvik::reports::engine {

struct TextRuns::Laid {
    Laid(const QString &text, const QFont &font) : layout(text, font) {}
    QTextLayout layout; // shaped, one line
    qreal width = 0;    // the line's natural width
    qreal height = 0;
};

// What one font's characters are on this painter, learnt as they come.
struct TextRuns::Face {
    struct Glyph {
        QChar character;
        quint32 index = 0;
        qreal advance = 0;
        qreal overhang = 0; // what the glyph reaches past its advance when it ends a line
        bool plain = false; // shaped alone to one glyph of the face, on its baseline
        bool latin = false;
    };
    Face() { latin1Slots.fill(-1); }

    bool started = false; // the first plain character gave the face, its baseline and height
    QRawFont raw;
    qreal baseline = 0;
    qreal height = 0;
    std::vector<Glyph> glyphs; // by slot
    std::array<int, 256> latin1Slots;
    std::unordered_map<char16_t, int> otherSlots;
    // Two neighbours as the shaper sets them, each as it is alone but for the second's distance
    // from the first (kerned), or not drawn from their glyphs (joined, moved off the baseline).
    struct Pair {
        bool drawn = false;
        qreal kern = 0;
    };
    // By pair of slots, in a text with or without a Latin letter (the shaper's script).
    std::unordered_map<quint64, Pair> pairs;
    QGlyphRun run;
};

size_t TextRuns::KeyHash::operator()(const Key &k) const noexcept {
    return qHash(k.text, size_t(k.font));
}

TextRuns::TextRuns(size_t capacity) : capacity_(capacity) {}

TextRuns::~TextRuns() = default;

int TextRuns::fontIndex(const FontSpec &font) {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font)
            return int(i);
    fonts_.push_back(font);
    qfonts_.push_back(toQFont(font));
    faces_.push_back(std::make_unique<Face>());
    return int(fonts_.size() - 1);
}

namespace {

// A single line the cache may lay out itself: no wrapping, no character that drawText turns
// into something else, no spaces at either end (whose width drawText counts its own way), no
// decoration drawn after the line, and aligned to the top.
bool isPlainLine(const QString &text, int flags, const QFont &font) {
    if (text.isEmpty() || (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere)) ||
        !(flags & Qt::TextSingleLine) || (flags & (Qt::AlignBottom | Qt::AlignVCenter)) ||
        (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextDontClip |
                  Qt::TextExpandTabs | Qt::AlignJustify | Qt::TextJustificationForced)) ||
        font.underline() || font.strikeOut() || font.overline())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return false;
    for (const QChar c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c.unicode() == 0x9c ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// A character the shaper draws from its own glyph, in a Latin or script-neutral run read left
// to right: not a mark, a control, half of a pair of surrogates, a character of another script
// or one written right to left.
bool isSimpleCharacter(QChar c) {
    if (c.script() != QChar::Script_Latin && c.script() != QChar::Script_Common)
        return false;
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS:
        break;
    default:
        return false;
    }
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

// Lays the text out as drawText lays a single line out: the painter's font and direction, no
// alignment of the layout's own, a line as wide as it needs, its top at the box's top.
// The layout holds the text in the painter's font.
QTextLine layLine(QPainter &painter, QTextLayout &layout) {
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}

// A coordinate as the text engine takes it, in 64ths of a pixel cut towards zero: a run drawn
// from there lands its glyphs where drawText lands them.
qreal onTextGrid(qreal v) {
    return qreal(int(v * 64)) / 64;
}

quint64 pairKey(int first, int second, bool latin) {
    return (quint64(quint32(first)) << 32) | (quint64(quint32(second)) << 1) | (latin ? 1 : 0);
}

// Where a line of `advance` and `width` starts in its box, and whether it must be clipped to it
// because it overflows, as drawText decides both.
struct Placed {
    QPointF origin;
    bool clip;
};

Placed place(const QRectF &r, int flags, qreal width, qreal advance, qreal height) {
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    const bool clip = !r.contains(QRectF(r.x() + xoff, r.y(), width, height));
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - advance) / 2;
    return {QPointF(r.x() + xoff, r.y()), clip};
}

// The glyph a character is shaped to alone, or a glyph that is not plain.
TextRuns::Face::Glyph learnGlyph(QPainter &painter, TextRuns::Face &face, QChar c) {
    TextRuns::Face::Glyph glyph;
    glyph.character = c;
    if (!isSimpleCharacter(c))
        return glyph;
    glyph.latin = c.script() == QChar::Script_Latin;
    if (c.isSpace()) {
        // A line drops a space at its end: the face gives its glyph and advance, and the texts
        // that hold it check the advance where it stands between two characters.
        const QList<quint32> index = face.raw.glyphIndexesForString(QString(c));
        if (index.size() != 1 || index[0] == 0)
            return glyph;
        glyph.index = index[0];
        glyph.advance = face.raw.advancesForGlyphIndexes(index).value(0).x();
        glyph.plain = true;
        return glyph;
    }
    QTextLayout layout(QString(c), painter.font());
    const QTextLine line = layLine(painter, layout);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 || runs[0].positions()[0].x() != 0)
        return glyph;
    const QGlyphRun &run = runs[0];
    if (!face.started) {
        face.raw = run.rawFont();
        face.baseline = run.positions()[0].y();
        face.height = line.height();
        face.run.setRawFont(face.raw);
        face.started = true;
    } else if (run.rawFont() != face.raw || run.positions()[0].y() != face.baseline ||
               line.height() != face.height) {
        return glyph;
    }
    glyph.index = run.glyphIndexes()[0];
    glyph.advance = line.horizontalAdvance();
    glyph.overhang = line.naturalTextWidth() - glyph.advance;
    glyph.plain = true;
    return glyph;
}

// The character's slot in the face, learnt on first sight; -1 for a space before the face has
// its first character.
int slotOf(QPainter &painter, TextRuns::Face &face, QChar c) {
    int &slot = c.unicode() < 256 ? face.latin1Slots[c.unicode()]
                                  : face.otherSlots.try_emplace(c.unicode(), -1).first->second;
    if (slot < 0 && (face.started || !c.isSpace())) {
        face.glyphs.push_back(learnGlyph(painter, face, c));
        slot = int(face.glyphs.size() - 1);
    }
    return slot;
}

// Two characters shaped side by side, alone; in a Latin text two script-neutral characters
// are shaped after the text's first Latin letter, as the shaper runs them in the Latin run.
TextRuns::Face::Pair shapedPair(QPainter &painter, const TextRuns::Face &face, int first,
                                int second, QChar latinLetter) {
    const TextRuns::Face::Glyph &a = face.glyphs[size_t(first)];
    const TextRuns::Face::Glyph &b = face.glyphs[size_t(second)];
    QString text;
    if (!latinLetter.isNull() && !a.latin && !b.latin)
        text += latinLetter;
    const qsizetype at = text.size();
    text += a.character;
    text += b.character;
    QTextLayout layout(text, painter.font());
    const QTextLine line = layLine(painter, layout);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].rawFont() != face.raw ||
        runs[0].glyphIndexes().size() != text.size())
        return {};
    const QList<quint32> indexes = runs[0].glyphIndexes();
    const QList<QPointF> places = runs[0].positions();
    // Kerned by the first one's advance: the line ends where the second one's advance ends.
    if (indexes[at] != a.index || indexes[at + 1] != b.index || places[0].x() != 0 ||
        places[at].y() != face.baseline || places[at + 1].y() != face.baseline ||
        line.horizontalAdvance() != places[at + 1].x() + b.advance)
        return {};
    return {true, places[at + 1].x() - places[at].x() - a.advance};
}

} // namespace

const TextRuns::Laid &TextRuns::laidOut(QPainter &painter, int font, const QString &text) {
    Key key{font, text};
    const auto it = laid_.find(key);
    if (it != laid_.end())
        return *it->second;
    if (laid_.size() >= capacity_)
        laid_.clear();
    auto laid = std::make_unique<Laid>(text, painter.font());
    const QTextLine line = layLine(painter, laid->layout);
    laid->height = line.height();
    laid->width = line.naturalTextWidth();
    return *laid_.emplace(std::move(key), std::move(laid)).first->second;
}

TextRuns::Spelling TextRuns::spell(QPainter &painter, Face &face, const QString &text) {
    glyphs_.clear();
    places_.clear();
    slots_.clear();
    latin_ = false;
    for (const QChar c : text) {
        const int slot = slotOf(painter, face, c);
        if (slot < 0 || !face.glyphs[size_t(slot)].plain)
            return Spelling::Shaped;
        latin_ = latin_ || face.glyphs[size_t(slot)].latin;
        slots_.push_back(slot);
    }
    Spelling spelling = Spelling::Known;
    qreal x = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Face::Glyph &glyph = face.glyphs[size_t(slots_[i])];
        if (i > 0) {
            const auto pair = face.pairs.find(pairKey(slots_[i - 1], slots_[i], latin_));
            if (pair == face.pairs.end())
                spelling = Spelling::Unseen;
            else if (!pair->second.drawn)
                return Spelling::Shaped;
            else
                x += pair->second.kern;
        }
        glyphs_.push_back(glyph.index);
        places_.emplace_back(x, face.baseline);
        x += glyph.advance;
    }
    advance_ = x;
    return spelling;
}

void TextRuns::learnPairs(QPainter &painter, Face &face, const Laid &laid) {
    const size_t n = slots_.size();
    const QList<QGlyphRun> runs = laid.layout.glyphRuns();
    bool aligned = runs.size() == 1 && runs[0].rawFont() == face.raw &&
                   size_t(runs[0].glyphIndexes().size()) == n;
    const QList<quint32> indexes = aligned ? runs[0].glyphIndexes() : QList<quint32>();
    const QList<QPointF> places = aligned ? runs[0].positions() : QList<QPointF>();
    for (size_t i = 0; aligned && i < n; ++i)
        aligned = indexes[qsizetype(i)] == glyphs_[i];
    if (!aligned) {
        // Glyphs joined or replaced: each pair not yet seen is shaped alone.
        QChar latinLetter;
        for (const int slot : slots_)
            if (face.glyphs[size_t(slot)].latin) {
                latinLetter = face.glyphs[size_t(slot)].character;
                break;
            }
        for (size_t i = 1; i < n; ++i)
            face.pairs.try_emplace(
                pairKey(slots_[i - 1], slots_[i], latin_),
                shapedPair(painter, face, slots_[i - 1], slots_[i], latinLetter));
        return;
    }
    // How far each glyph stands from where the one before it and its advance put it. A kern
    // lengthens the first glyph's advance: one step alone moves, and the line ends where its
    // last glyph's advance ends. A glyph moved off its place moves two steps, or the end, and
    // leaves its pairs to be told by another text.
    std::vector<qreal> moved(n, 0);
    for (size_t i = 1; i < n; ++i)
        moved[i] = places[qsizetype(i)].x() - places[qsizetype(i - 1)].x() -
                   face.glyphs[size_t(slots_[i - 1])].advance;
    const Face::Glyph &last = face.glyphs[size_t(slots_.back())];
    const QTextLine line = laid.layout.lineAt(0);
    const bool endsRight = line.horizontalAdvance() == places.back().x() + last.advance &&
                           line.naturalTextWidth() == line.horizontalAdvance() + last.overhang;
    for (size_t i = 1; i < n; ++i) {
        const auto key = pairKey(slots_[i - 1], slots_[i], latin_);
        if (places[qsizetype(i - 1)].y() != face.baseline ||
            places[qsizetype(i)].y() != face.baseline) {
            face.pairs[key].drawn = false;
            continue;
        }
        const bool alone = (i == 1 || moved[i - 1] == 0) && (i + 1 == n || moved[i + 1] == 0);
        const bool placed = (i > 1 || places[0].x() == 0) && (i + 1 < n || endsRight);
        if (!placed || (moved[i] != 0 && !alone))
            continue; // told apart by another text
        const auto [pair, added] = face.pairs.try_emplace(key, Face::Pair{true, moved[i]});
        if (!added && pair->second.kern != moved[i])
            pair->second.drawn = false;
    }
}

void TextRuns::drawSpelt(QPainter &painter, int font, const QRectF &r, int flags) {
    Face &face = *faces_[size_t(font)];
    const qreal width = advance_ + face.glyphs[size_t(slots_.back())].overhang;
    const Placed placed = place(r, flags, width, advance_, face.height);
    const QPointF origin(onTextGrid(placed.origin.x()), onTextGrid(placed.origin.y()));
    if (holding_ && !placed.clip) {
        if (held_ != font)
            flush(painter);
        held_ = font;
        heldGlyphs_.insert(heldGlyphs_.end(), glyphs_.begin(), glyphs_.end());
        for (const QPointF &place : places_)
            heldPlaces_.push_back(origin + place);
        return;
    }
    flush(painter);
    if (placed.clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    face.run.setRawData(glyphs_.data(), places_.data(), int(glyphs_.size()));
    painter.drawGlyphRun(origin, face.run);
    if (placed.clip)
        painter.restore();
}

void TextRuns::flush(QPainter &painter) {
    if (held_ < 0)
        return;
    QGlyphRun &run = faces_[size_t(held_)]->run;
    run.setRawData(heldGlyphs_.data(), heldPlaces_.data(), int(heldGlyphs_.size()));
    painter.drawGlyphRun(QPointF(0, 0), run);
    held_ = -1;
    heldGlyphs_.clear();
    heldPlaces_.clear();
}

void TextRuns::drawLaid(QPainter &painter, const Laid &laid, const QRectF &r, int flags) {
    flush(painter);
    const QTextLine line = laid.layout.lineAt(0);
    const Placed placed = place(r, flags, laid.width, line.horizontalAdvance(), laid.height);
    if (placed.clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    line.draw(&painter, placed.origin);
    if (placed.clip)
        painter.restore();
}

void TextRuns::draw(QPainter &painter, const FontSpec &font, const QRectF &r, int flags,
                    const QString &text) {
    const int index = fontIndex(font);
    if (index != current_) {
        painter.setFont(qfonts_[size_t(index)]);
        current_ = index;
    }
    if (!isPlainLine(text, flags, qfonts_[size_t(index)]) || painter.pen().style() == Qt::NoPen) {
        flush(painter);
        painter.drawText(r, flags, text);
        return;
    }
    if (capacity_ == 0 || painter.layoutDirection() == Qt::RightToLeft) {
        ++shaped_;
        drawLaid(painter, laidOut(painter, index, text), r, flags);
        return;
    }
    Face &face = *faces_[size_t(index)];
    const Spelling spelling = spell(painter, face, text);
    if (spelling == Spelling::Known) {
        drawSpelt(painter, index, r, flags);
        return;
    }
    ++shaped_;
    const Laid &laid = laidOut(painter, index, text);
    // A text that told all its pairs is drawn from its glyphs, where they are the same.
    if (spelling == Spelling::Unseen) {
        learnPairs(painter, face, laid);
        if (spell(painter, face, text) == Spelling::Known) {
            drawSpelt(painter, index, r, flags);
            return;
        }
    }
    drawLaid(painter, laid, r, flags);
}

} // namespace tarvik::reports::engine
