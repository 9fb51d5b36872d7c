#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tarvik::platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRecord {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool isInput = false;
    QString defaultText; // input boxes only
    QWidget *parent = nullptr;
    // The button Enter presses; none: the box's first.
    std::optional<Answer> defaultAnswer;
};

// Message and input boxes of the whole program. Tests install a responder so no dialog ever
// blocks; the responder sees every box and gives its answer.
class Messages {
public:
    struct Reply {
        Answer answer = Answer::Ok;
        QString text; // input boxes: the typed text ("" is the same as Cancel)
    };
    using Responder = std::function<Reply(const MessageRecord &)>;

    static Answer show(const QString &text, const QString &title, Buttons buttons = Buttons::Ok,
                       Icon icon = Icon::None, QWidget *parent = nullptr);
    // An information box with its OK button.
    static void inform(const QString &text, const QString &title, QWidget *parent = nullptr);
    // A Yes/No question (Yes the default button): true when answered Yes.
    static bool yes(const QString &question, const QString &title, QWidget *parent = nullptr,
                    Icon icon = Icon::Question);
    // A Yes/No question whose Yes throws away a whole document: No is the default button, so an
    // Enter meant for the document never discards it. True when answered Yes.
    static bool confirmDiscard(const QString &text, const QString &title,
                               Icon icon = Icon::Question, QWidget *parent = nullptr);
    // Input box: the typed text, or "" when cancelled.
    static QString input(const QString &prompt, const QString &title,
                         const QString &defaultText = {}, QWidget *parent = nullptr);

    // Tests: answers every box instead of the presenter.
    static void setResponder(Responder responder);
    static void clearResponder();
    // The program's dialogs (platform/ui installs them); without one, a box takes its default
    // button and an input box gives "".
    static void setPresenter(Responder presenter);
};

// Records every box and answers from a queue (then with the default answer).
class ScriptedResponder {
public:
    ScriptedResponder();
    ~ScriptedResponder();
    ScriptedResponder(const ScriptedResponder &) = delete;
    ScriptedResponder &operator=(const ScriptedResponder &) = delete;

    void queue(Answer answer, const QString &text = {}) { replies_.push_back({answer, text}); }
    void setDefault(Answer answer) { defaultAnswer_ = answer; }
    const std::vector<MessageRecord> &records() const { return records_; }
    QStringList texts() const;
    QString lastText() const { return records_.empty() ? QString() : records_.back().text; }
    QString lastTitle() const { return records_.empty() ? QString() : records_.back().title; }
    void clear() { records_.clear(); }

private:
    std::vector<MessageRecord> records_;
    std::vector<Messages::Reply> replies_;
    size_t next_ = 0;
    Answer defaultAnswer_ = Answer::Ok;
};

} // namespace tarvik::platform
