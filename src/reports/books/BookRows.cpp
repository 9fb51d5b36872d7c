/*
 * Gives a book row's texts by column, whether the row holds ready texts or one ledger line. Reads
 * of a line go through its column switch, which turns numbers and amounts into text at that
 * moment, so callers need not know which form a row has. Copying a row copies its line too.
 */
#include "reports/books/BookRows.h"

namespace tarvik::reports::books {

QString LedgerLine::cell(int col) const {
    switch (col) {
    case 0:
        return QString::number(vrno);
    case 1:
        return typeName;
    case 2:
        return date;
    case 3:
        return account;
    case 4:
        return debit.isZero() ? QString() : amountText(debit);
    case 5:
        return credit.isZero() ? QString() : amountText(credit);
    case 6:
        return narration;
    case 13:
        return typed ? QString::number(vrtype) : QString();
    case 14:
        return QString::number(tranId > 0 ? tranId : vrno);
    default:
        return {};
    }
}

BookCells &BookCells::operator=(const BookCells &other) {
    // The line is held by a unique_ptr, which can't be copied, so the copy gets a line of its own
    // and a later change to one row leaves the other alone.
    if (const LedgerLine *l = other.line())
        cells_ = std::make_unique<LedgerLine>(*l);
    else
        cells_ = std::get<QStringList>(other.cells_);
    return *this;
}

qsizetype BookCells::size() const {
    if (const auto *texts = std::get_if<QStringList>(&cells_))
        return texts->size();
    return LedgerLine::Columns;
}

QString BookCells::at(qsizetype col) const {
    if (const auto *texts = std::get_if<QStringList>(&cells_))
        return texts->at(col);
    Q_ASSERT(col >= 0 && col < LedgerLine::Columns);
    return line()->cell(int(col));
}

QString BookCells::value(qsizetype col) const {
    return col >= 0 && col < size() ? at(col) : QString();
}

QStringList BookCells::mid(qsizetype pos, qsizetype length) const {
    if (const auto *texts = std::get_if<QStringList>(&cells_))
        return texts->mid(pos, length);
    QStringList out;
    // A negative length reads to the end: mid(13) of a ledger line gives columns 13 and 14.
    const qsizetype end = length < 0 ? size() : std::min(size(), pos + length);
    for (qsizetype c = std::max<qsizetype>(pos, 0); c < end; ++c)
        out << at(c);
    return out;
}

} // namespace tarvik::reports::books
