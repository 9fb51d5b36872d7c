#include "reports/engine/TextRuns.h"

#include "reports/engine/LayoutEngine.h"

#include <QPainter>
#include <QTextLayout>

namespace tarvik::reports::engine {

struct TextRuns::Laid {
    Laid(const QString &text, const QFont &font) : layout(text, font) {}
    QTextLayout layout; // shaped, one line
    qreal width = 0;    // the line's natural width
    qreal height = 0;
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

} // namespace

const TextRuns::Laid &TextRuns::laidOut(QPainter &painter, int font, const QString &text) {
    Key key{font, text};
    const auto it = laid_.find(key);
    if (it != laid_.end())
        return *it->second;
    if (laid_.size() >= capacity_)
        laid_.clear();
    // As drawText lays a single line out: the painter's font and direction, no alignment of the
    // layout's own, a line as wide as it needs, its top at the box's top.
    const QFont &painterFont = painter.font();
    auto laid = std::make_unique<Laid>(text, painterFont);
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    laid->layout.setTextOption(option);
    laid->layout.setCacheEnabled(true);
    laid->layout.beginLayout();
    QTextLine line = laid->layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    laid->height = line.height();
    laid->width = line.naturalTextWidth();
    laid->layout.endLayout();
    return *laid_.emplace(std::move(key), std::move(laid)).first->second;
}

void TextRuns::draw(QPainter &painter, const FontSpec &font, const QRectF &r, int flags,
                    const QString &text) {
    const int index = fontIndex(font);
    if (index != current_) {
        painter.setFont(qfonts_[size_t(index)]);
        current_ = index;
    }
    if (!isPlainLine(text, flags, qfonts_[size_t(index)]) || painter.pen().style() == Qt::NoPen) {
        painter.drawText(r, flags, text);
        return;
    }
    const Laid &laid = laidOut(painter, index, text);
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - laid.width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - laid.width) / 2;
    // A text that overflows its box is clipped to it, as drawText clips it.
    const bool clip = !r.contains(QRectF(r.x() + xoff, r.y(), laid.width, laid.height));
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const QTextLine line = laid.layout.lineAt(0);
    const qreal advance = line.horizontalAdvance();
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - advance) / 2;
    line.draw(&painter, QPointF(r.x() + xoff, r.y()));
    if (clip)
        painter.restore();
}

} // namespace tarvik::reports::engine
