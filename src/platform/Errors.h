#pragma once

#include <QString>
#include <stdexcept>

namespace tarvik::platform {

// An error that carries the text the user is shown.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// A database statement failed; the message is the server's own text, the code its own error code
// (PostgreSQL's SQLSTATE, SQLite's result code; "" when there is none).
class DbError : public UserError {
public:
    DbError(const QString &message, const QString &statement, const QString &code = {})
        : UserError(message), statement_(statement), code_(code) {}
    const QString &statement() const { return statement_; }
    const QString &code() const { return code_; }

private:
    QString statement_;
    QString code_;
};

// The connection to the database server was lost; the message says so and what became of the
// step that was running.
class ConnectionLostError : public DbError {
public:
    using DbError::DbError;
};

} // namespace tarvik::platform
