/*
 * Reads and writes the text of a widget whatever its class, and calls an object's methods by name
 * through Qt's meta-object system. The text functions try one qobject_cast after another until a
 * class fits. Failures come back as an empty optional, or as false with a reason in `refusal`, and
 * the caller decides how to report them. Strict mode refuses a text the control cannot take, while
 * lenient mode ends in a plain property write.
 */
#include "core/ui/Controls.h"

#include "platform/Dates.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tarvik::core::inline ui {

namespace {
bool refuse(QString *refusal, const QString &why) {
    // `refusal` may be null when the caller does not want the reason; the false result lets
    // callers refuse and return in one statement.
    if (refusal)
        *refusal = why;
    return false;
}
} // namespace

std::optional<QString> readControlText(const QWidget *control) {
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(control))
        return c->currentText();
    // Only the date is read; a time held in the box is left out.
    if (auto *d = qobject_cast<const QDateTimeEdit *>(control))
        return platform::dates::toDisplay(d->date());
    if (auto *l = qobject_cast<const QLabel *>(control))
        return l->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(control))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(control))
        return t->toPlainText();
    if (auto *b = qobject_cast<const QAbstractButton *>(control))
        return b->text();
    // Also reached for a null control, as qobject_cast passes null on. No value means the control
    // holds no text at all, which differs from an empty text box.
    return std::nullopt;
}

bool writeControlText(QWidget *control, const QString &text, TextWrite mode, QString *refusal) {
    const bool strict = mode == TextWrite::Strict;
    if (!control)
        return refuse(refusal, QStringLiteral("no control"));
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setText(text);
        return true;
    }
    if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (!strict || c->isEditable()) {
            c->setEditText(text);
            return true;
        }
        // findText matches the whole text, case included, by default; without a match the current
        // item stays chosen.
        const int i = c->findText(text);
        if (i < 0)
            return refuse(refusal, QStringLiteral("%1 has no item %2").arg(c->objectName(), text));
        c->setCurrentIndex(i);
        return true;
    }
    if (auto *d = qobject_cast<QDateTimeEdit *>(control); d && strict) {
        const QDate date = platform::dates::parseDisplay(text);
        // A text that does not parse leaves the box on the date it had.
        if (!date.isValid())
            return refuse(refusal, QStringLiteral("not a date: %1").arg(text));
        d->setDate(date);
        return true;
    }
    if (auto *l = qobject_cast<QLabel *>(control)) {
        l->setText(text);
        return true;
    }
    if (auto *p = qobject_cast<QPlainTextEdit *>(control)) {
        p->setPlainText(text);
        return true;
    }
    if (auto *t = qobject_cast<QTextEdit *>(control)) {
        t->setPlainText(text);
        return true;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(control)) {
        b->setText(text);
        return true;
    }
    if (strict)
        return refuse(refusal, QStringLiteral("%1 takes no text").arg(control->objectName()));
    control->setProperty("text", text);
    return true;
}

bool invokeByName(QObject *object, const QString &member, const QVariantList &args,
                  QVariant *result, QString *refusal) {
    if (!object)
        return refuse(refusal, QStringLiteral("no form for %1").arg(member));
    const QMetaObject *meta = object->metaObject();
    const QByteArray name = member.toLatin1();
    // Runs from the last method back, because inherited methods come first in the index: a form's
    // own method is found before one of the same name in a base class.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        // Overloads are told apart by parameter count alone; the first match decides, and a failed
        // conversion does not go on to another.
        if (m.name() != name || m.parameterCount() != args.size())
            continue;
        std::vector<QVariant> values;
        values.reserve(args.size());
        for (int p = 0; p < m.parameterCount(); ++p) {
            QVariant v = args.at(p);
            // convert() works on a copy, so the caller's list is unchanged; the text "13" becomes
            // the number 13 for an int parameter.
            if (!v.convert(m.parameterMetaType(p)))
                return refuse(
                    refusal, QStringLiteral("%1: argument %2 does not convert").arg(member).arg(p));
            values.push_back(std::move(v));
        }
        QGenericArgument a[4];
        // QGenericArgument keeps only pointers, so `values` must stay alive and unchanged until
        // invoke returns. The four slots set the largest number of parameters that can be passed.
        for (size_t p = 0; p < values.size() && p < 4; ++p)
            a[p] = QGenericArgument(values[p].typeName(), values[p].constData());
        QVariant returned;
        QGenericReturnArgument ret;
        if (m.returnMetaType().isValid() && m.returnMetaType().id() != QMetaType::Void) {
            // A default value of the return type gives invoke the storage to write into; for a
            // void member `returned` stays invalid.
            returned = QVariant(m.returnMetaType());
            ret = QGenericReturnArgument(returned.typeName(), returned.data());
        }
        // A direct call runs in this thread before invoke returns, so the arguments are still
        // alive and the result is ready to copy.
        if (!m.invoke(object, Qt::DirectConnection, ret, a[0], a[1], a[2], a[3]))
            return refuse(refusal, QStringLiteral("%1 failed").arg(member));
        if (result)
            *result = returned;
        return true;
    }
    return refuse(refusal, QStringLiteral("%1 has no member %2").arg(object->objectName(), member));
}

bool hasInvokable(const QMetaObject *meta, const QString &member, int arguments) {
    const QByteArray name = member.toLatin1();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        // A negative count accepts any overload. Parameter types are not compared, so true does
        // not promise that invokeByName can convert its arguments.
        if (m.name() == name && (arguments < 0 || m.parameterCount() == arguments))
            return true;
    }
    return false;
}

} // namespace tarvik::core::inline ui
