/*
 * Routes each box to whoever can answer it: the installed responder first, then the presenter, and
 * with neither a fixed answer that depends on the call. Both callbacks live in static slots shared
 * by the whole program. The scripted responder fills the first slot when it is built and empties
 * it when destroyed, so boxes in between go to it instead of the presenter.
 */
#include "platform/Messages.h"

namespace tarvik::platform {

namespace {
Messages::Responder &responder() {
    static Messages::Responder r;
    return r;
}

Messages::Responder &presenter() {
    static Messages::Responder p;
    return p;
}
} // namespace

Answer Messages::show(const QString &text, const QString &title, Buttons buttons, Icon icon,
                      QWidget *parent) {
    const MessageRecord record{text, title, buttons, icon, false, {}, parent};
    if (responder())
        return responder()(record).answer;
    if (presenter())
        return presenter()(record).answer;
    // Without a window system nobody can answer: the box takes its default button.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

void Messages::inform(const QString &text, const QString &title, QWidget *parent) {
    show(text, title, Buttons::Ok, Icon::Information, parent);
}

bool Messages::yes(const QString &question, const QString &title, QWidget *parent, Icon icon) {
    return show(question, title, Buttons::YesNo, icon, parent) == Answer::Yes;
}

bool Messages::confirmDiscard(const QString &text, const QString &title, Icon icon,
                              QWidget *parent) {
    MessageRecord record{text, title, Buttons::YesNo, icon, false, {}, parent};
    record.defaultAnswer = Answer::No;
    if (responder())
        return responder()(record).answer == Answer::Yes;
    if (presenter())
        return presenter()(record).answer == Answer::Yes;
    // With nobody to answer, the document is kept; show() would have answered Yes here.
    return false;
}

QString Messages::input(const QString &prompt, const QString &title, const QString &defaultText,
                        QWidget *parent) {
    const MessageRecord record{prompt,      title, Buttons::OkCancel, Icon::None, true,
                               defaultText, parent};
    Responder &answerer = responder() ? responder() : presenter();
    if (!answerer)
        return {};
    const Reply r = answerer(record);
    // Cancel discards any text the reply carries.
    return r.answer == Answer::Cancel ? QString() : r.text;
}

void Messages::setResponder(Responder r) {
    responder() = std::move(r);
}
void Messages::clearResponder() {
    responder() = nullptr;
}
void Messages::setPresenter(Responder p) {
    presenter() = std::move(p);
}

ScriptedResponder::ScriptedResponder() {
    // The callback holds this object's address, so it must not stay installed longer than the
    // object lives; the destructor takes it out.
    Messages::setResponder([this](const MessageRecord &rec) {
        records_.push_back(rec);
        // Replies are used up in order, one per box of any kind; clear() empties the records but
        // does not move this position.
        if (next_ < replies_.size())
            return replies_[next_++];
        return Messages::Reply{defaultAnswer_, {}};
    });
}

ScriptedResponder::~ScriptedResponder() {
    Messages::clearResponder();
}

QStringList ScriptedResponder::texts() const {
    QStringList out;
    for (const auto &r : records_)
        out << r.text;
    return out;
}

} // namespace tarvik::platform
