#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class QObject;
class QMetaObject;
class QWidget;

namespace tarvik::core::inline ui {

// Reading and writing a control's Text and running a form's member by name: the one
// implementation behind the caller-keyed returns and the lookup targets.

// How a text goes into a control that takes only some texts.
enum class TextWrite {
    // The return engine: a fixed list takes only one of its items, a date box only a date, and
    // a control that holds no text refuses.
    Strict,
    // The lookup targets: a fixed list keeps its item, any other widget gets its "text" property.
    Lenient,
};

// The Text of a text box, combo box, label, button, date box or plain text box; nothing for a
// control without a text.
std::optional<QString> readControlText(const QWidget *control);
// False (with the reason in `refusal`) when the control does not take the text.
bool writeControlText(QWidget *control, const QString &text, TextWrite mode,
                      QString *refusal = nullptr);

// Runs the Q_INVOKABLE member `member` taking args.size() arguments, each converted to its
// parameter type; false (with the reason) when there is none or a value does not convert.
bool invokeByName(QObject *object, const QString &member, const QVariantList &args,
                  QVariant *result = nullptr, QString *refusal = nullptr);
// Whether the class has an invokable member of that name (taking `arguments`; -1: any count).
bool hasInvokable(const QMetaObject *meta, const QString &member, int arguments = -1);

} // namespace tarvik::core::inline ui
