/*
 * Turns a report's selection formula into SQL condition text plus the list of values bound to it.
 * The text is first split into tokens, then read by recursive descent: orExpr calls andExpr, which
 * calls primary, which reads its sides through operand. Literals leave the text as "?"
 * placeholders while their values collect in one shared list, so operands must be read in the
 * order they are printed. Column expressions come from the caller's resolver. The first fault
 * throws a UserError quoting the whole formula, and no partial result is returned.
 */
#include "reports/engine/SelectionFormula.h"

#include "platform/Errors.h"
#include "reports/engine/ReportTemplate.h"

#include <QDate>
#include <vector>

namespace tarvik::reports::engine {

namespace {

// Minus is its own kind because number tokens carry no sign; operand() joins the two. Comma has a
// place only inside Date(...).
enum class Tok { Field, String, Number, Word, Op, LParen, RParen, Comma, Minus, End };

// The text of a field or string comes without its braces or quotes. The position counts from 0,
// and messages add 1 to it.
struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

// Serves one formula: position, depth and values are not reset, so each formula needs a new
// parser.
class Parser {
public:
    Parser(const QString &formula, const FieldResolver &resolve, const QString &report)
        : src_(formula), resolve_(resolve), report_(report) {
        tokenize();
    }

    WhereClause parse() {
        // A lone end token means the formula was empty or all spaces; the result then holds no
        // condition and no values.
        if (tokens_.size() == 1)
            return {};
        WhereClause out;
        out.sql = orExpr();
        // orExpr stops at the first token it cannot use, so leftovers must be refused here.
        // "{T.A}=1 )" fails at position 9 instead of losing its tail.
        if (peek().kind != Tok::End)
            fail(QStringLiteral("unexpected \"%1\" at position %2")
                     .arg(peek().text)
                     .arg(peek().pos + 1));
        out.values = values_;
        return out;
    }

private:
    // Being noreturn lets operand() end without a return after its switch. The three-argument
    // arg() fills its places in one pass, so a "%1" inside the formula is printed as it stands.
    [[noreturn]] void fail(const QString &fault) const {
        throw platform::UserError(
            QStringLiteral("The selection formula of report \"%1\" cannot be used: %2.\n\n%3")
                .arg(report_, fault, src_));
    }

    void tokenize() {
        int i = 0;
        const int n = int(src_.size());
        while (i < n) {
            const QChar c = src_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c == QLatin1Char('{')) {
                const int close = int(src_.indexOf(QLatin1Char('}'), i));
                if (close < 0)
                    fail(
                        QStringLiteral("the field at position %1 has no closing \"}\"").arg(i + 1));
                t.kind = Tok::Field;
                t.text = src_.mid(i + 1, close - i - 1).trimmed();
                i = close + 1;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                t.kind = Tok::String;
                t.text = QLatin1String(""); // '' is the empty text, not NULL
                ++i;
                bool closed = false;
                while (i < n) {
                    if (src_[i] == c) {
                        // A doubled quote of the opening kind stands for one such character:
                        // 'O''Neil' reads as O'Neil. The other kind of quote needs no doubling.
                        if (i + 1 < n && src_[i + 1] == c) {
                            t.text += c;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    t.text += src_[i++];
                }
                if (!closed)
                    fail(QStringLiteral("the text starting at position %1 is not closed")
                             .arg(t.pos + 1));
            } else if (c.isDigit() ||
                       (c == QLatin1Char('.') && i + 1 < n && src_[i + 1].isDigit())) {
                t.kind = Tok::Number;
                while (i < n && (src_[i].isDigit() || src_[i] == QLatin1Char('.')))
                    t.text += src_[i++];
                if (t.text.count(QLatin1Char('.')) > 1)
                    fail(QStringLiteral("\"%1\" is not a number").arg(t.text));
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                t.kind = Tok::Word;
                while (i < n && (src_[i].isLetterOrNumber() || src_[i] == QLatin1Char('_')))
                    t.text += src_[i++];
            } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
                t.kind = Tok::Op;
                t.text = c;
                ++i;
                // Takes the longer operator when there is one, so "<=" is a single token. These
                // six spellings are the whole set that can reach the SQL as an operator.
                if (i < n && ((c == QLatin1Char('<') &&
                               (src_[i] == QLatin1Char('>') || src_[i] == QLatin1Char('='))) ||
                              (c == QLatin1Char('>') && src_[i] == QLatin1Char('='))))
                    t.text += src_[i++];
            } else if (c == QLatin1Char('(')) {
                t.kind = Tok::LParen;
                t.text = c;
                ++i;
            } else if (c == QLatin1Char(')')) {
                t.kind = Tok::RParen;
                t.text = c;
                ++i;
            } else if (c == QLatin1Char(',')) {
                t.kind = Tok::Comma;
                t.text = c;
                ++i;
            } else if (c == QLatin1Char('-')) {
                t.kind = Tok::Minus;
                t.text = c;
                ++i;
            } else {
                fail(QStringLiteral("the character \"%1\" at position %2 is not understood")
                         .arg(c)
                         .arg(i + 1));
            }
            tokens_.push_back(t);
        }
        // The closing token lets the parser look ahead without testing for the end, and its
        // position places "something is missing" faults just after the last character.
        Token end;
        end.pos = n;
        end.text = QStringLiteral("end of formula");
        tokens_.push_back(end);
    }

    const Token &peek() const { return tokens_[pos_]; }
    // Stays on the end token once it is reached, so peek() remains within the list however often
    // this is called.
    Token next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool isWord(const char *word) const {
        return peek().kind == Tok::Word &&
               peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expect(Tok kind, const QString &what) {
        if (peek().kind != kind)
            fail(QStringLiteral("%1 expected at position %2, found \"%3\"")
                     .arg(what)
                     .arg(peek().pos + 1)
                     .arg(peek().text));
        next();
    }

    // OR binds loosest because its sides are complete AND chains: "a=1 or b=2 and c=3", with
    // fields for the letters, gives "(a OR (b AND c))" in shape. The printed parentheses fix that
    // grouping whatever SQL text surrounds it.
    QString orExpr() {
        QString left = andExpr();
        while (isWord("or")) {
            next();
            left = QStringLiteral("(%1 OR %2)").arg(left, andExpr());
        }
        return left;
    }

    QString andExpr() {
        QString left = primary();
        while (isWord("and")) {
            next();
            left = QStringLiteral("(%1 AND %2)").arg(left, primary());
        }
        return left;
    }

    QString primary() {
        if (peek().kind == Tok::LParen) {
            // A parenthesis opens either a sub-condition or, rarely, a parenthesised value. Each
            // level recurses, so the depth is bounded before it can exhaust the stack.
            if (depth_ == SelectionFormula::MaxDepth)
                fail(QStringLiteral("the parentheses nest deeper than %1 levels at position %2")
                         .arg(SelectionFormula::MaxDepth)
                         .arg(peek().pos + 1));
            next();
            // Counts open parentheses. The test above comes before the increment, so exactly
            // MaxDepth levels are accepted and the next one fails. A throw skips the decrement,
            // which does no harm since the parser is then abandoned.
            ++depth_;
            QString inner = orExpr();
            --depth_;
            expect(Tok::RParen, QStringLiteral("\")\""));
            return inner;
        }
        // Must be tested before operand(), which accepts no word but "date".
        if (isWord("isnull")) {
            // isnull({field}): the one function a formula may call, on a field only.
            const Token word = next();
            expect(Tok::LParen, QStringLiteral("\"(\""));
            if (peek().kind != Tok::Field)
                fail(QStringLiteral("isnull at position %1 takes one field").arg(word.pos + 1));
            const QString field = operand();
            expect(Tok::RParen, QStringLiteral("\")\""));
            return QStringLiteral("(%1 IS NULL)").arg(field);
        }
        const QString left = operand();
        if (isWord("in")) {
            next();
            // The low end is read before the high end to match the two placeholders. "{T.D} in 5
            // to 9" becomes "(expression BETWEEN ? AND ?)" with 5 and 9 bound, both ends included.
            const QString low = operand();
            if (!isWord("to"))
                fail(QStringLiteral("\"to\" expected at position %1, found \"%2\"")
                         .arg(peek().pos + 1)
                         .arg(peek().text));
            next();
            const QString high = operand();
            return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(left, low, high);
        }
        if (peek().kind != Tok::Op)
            fail(QStringLiteral("a comparison (=, <>, <, >, <=, >= or in ... to) expected at "
                                "position %1, found \"%2\"")
                     .arg(peek().pos + 1)
                     .arg(peek().text));
        const QString op = next().text;
        const QString right = operand();
        return QStringLiteral("(%1 %2 %3)").arg(left, op, right);
    }

    // The one place that adds to the value list. Each call must match one "?" in the output, in
    // the same order, or later values would bind to the wrong places.
    QString bind(const QVariant &value) {
        values_ << value;
        return QStringLiteral("?");
    }

    QString operand() {
        const Token t = next();
        switch (t.kind) {
        case Tok::Field: {
            // The resolver is given the common key form, so the letter case used in the formula
            // does not matter. The key must split into exactly two non-empty parts, and an empty
            // answer from the resolver means the field is unknown.
            const QString key = fieldKey(t.text);
            const QStringList parts = key.split(QLatin1Char('.'));
            if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
                fail(QStringLiteral("the field {%1} must read {Table.Column}").arg(t.text));
            const QString expression = resolve_(key);
            if (expression.isEmpty())
                fail(QStringLiteral("the field {%1} is not a field of this report").arg(t.text));
            return expression;
        }
        case Tok::String:
            return bind(t.text);
        case Tok::Number:
            return bind(number(t.text, false));
        case Tok::Minus: {
            const Token n = next();
            if (n.kind != Tok::Number)
                fail(QStringLiteral("a number expected after \"-\" at position %1").arg(t.pos + 1));
            return bind(number(n.text, true));
        }
        case Tok::Word:
            if (t.text.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0)
                return bind(date(t));
            fail(QStringLiteral("\"%1\" at position %2 is not understood")
                     .arg(t.text)
                     .arg(t.pos + 1));
        default:
            fail(QStringLiteral("a field or a value expected at position %1, found \"%2\"")
                     .arg(t.pos + 1)
                     .arg(t.text));
        }
    }

    // Whole numbers that fit 64 bits stay integers; those with a point or too many digits become
    // doubles. The text has no sign, so negating cannot overflow: 9223372036854775808 already
    // fails the integer reading and goes on as a double.
    static QVariant number(const QString &text, bool negative) {
        if (!text.contains(QLatin1Char('.'))) {
            bool ok = false;
            const qlonglong v = text.toLongLong(&ok);
            if (ok)
                return negative ? -v : v;
        }
        const double d = text.toDouble();
        return negative ? -d : d;
    }

    // Called with the word itself already consumed; it is passed in so that messages can point at
    // it.
    QDate date(const Token &word) {
        const QString bad = QStringLiteral("Date( at position %1 must hold a year, a month and a "
                                           "day as numbers")
                                .arg(word.pos + 1);
        if (peek().kind != Tok::LParen)
            fail(bad);
        next();
        int parts[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                if (peek().kind != Tok::Comma)
                    fail(bad);
                next();
            }
            if (peek().kind != Tok::Number || peek().text.contains(QLatin1Char('.')))
                fail(bad);
            // Digits too large for an int read as 0, which the check below refuses as a year,
            // month or day.
            parts[i] = next().text.toInt();
        }
        if (peek().kind != Tok::RParen)
            fail(bad);
        next();
        const QDate d(parts[0], parts[1], parts[2]);
        // QDate rejects days such as 2023,2,29. The year test also refuses short years:
        // Date(24,1,31) would otherwise be a valid day in the year 24.
        if (!d.isValid() || parts[0] < 1000)
            fail(QStringLiteral("Date(%1,%2,%3) at position %4 is not a valid date")
                     .arg(parts[0])
                     .arg(parts[1])
                     .arg(parts[2])
                     .arg(word.pos + 1));
        return d;
    }

    QString src_;
    // Held by reference, so the resolver must outlive the parser; toWhere() keeps both within one
    // call.
    const FieldResolver &resolve_;
    QString report_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int depth_ = 0;
    QVariantList values_;
};

} // namespace

WhereClause SelectionFormula::toWhere(const QString &formula, const FieldResolver &resolve,
                                      const QString &reportName) {
    Parser parser(formula, resolve, reportName);
    return parser.parse();
}

} // namespace tarvik::reports::engine
