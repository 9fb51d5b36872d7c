#include "platform/Messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace tarvik::platform {

namespace {
Messages::Responder &responder() {
    static Messages::Responder r;
    return r;
}

QMessageBox::StandardButtons toButtons(Buttons b) {
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(Icon i) {
    switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Answer fromButton(int b) {
    switch (b) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Cancel;
    }
}
} // namespace

Answer Messages::show(const QString &text, const QString &title, Buttons buttons, Icon icon,
                      QWidget *parent) {
    if (responder())
        return responder()({text, title, buttons, icon, false, {}}).answer;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    QMessageBox box(toIcon(icon), title, text, toButtons(buttons), parent);
    return fromButton(box.exec());
}

QString Messages::input(const QString &prompt, const QString &title, const QString &defaultText,
                        QWidget *parent) {
    if (responder()) {
        Reply r = responder()({prompt, title, Buttons::OkCancel, Icon::None, true, defaultText});
        return r.answer == Answer::Cancel ? QString() : r.text;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    bool ok = false;
    QString t =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

void Messages::setResponder(Responder r) { responder() = std::move(r); }
void Messages::clearResponder() { responder() = nullptr; }
bool Messages::hasResponder() { return bool(responder()); }

ScriptedResponder::ScriptedResponder() {
    Messages::setResponder([this](const MessageRecord &rec) {
        records_.push_back(rec);
        if (next_ < replies_.size())
            return replies_[next_++];
        return Messages::Reply{defaultAnswer_, {}};
    });
}

ScriptedResponder::~ScriptedResponder() { Messages::clearResponder(); }

QStringList ScriptedResponder::texts() const {
    QStringList out;
    for (const auto &r : records_)
        out << r.text;
    return out;
}

} // namespace tarvik::platform
