/*
 * Keeps error messages by code and exposes to QML whether there are any and which one to show.
 */
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// An output's errors, at most one message per code; the lowest code is the one shown.
class ErrorHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    // The numbers set the priority: with codes 1 and 4 both present, errorString() gives the
    // message of 1, and that of 4 once 1 is cleared.
    enum ErrorCode {
        FAILED_TO_LOAD_AUDIO = 0,
        FILE_NOT_FOUND = 1,
        UNABLE_TO_OPEN = 2,
        AUDIO_FILE_TOO_LARGE = 3,
        NO_MATCHING_OUTPUT = 4
    };
    Q_ENUM(ErrorCode)

    explicit ErrorHolder(QObject *parent = nullptr);

    bool error() const { return !m_errors.isEmpty(); }
    QString errorString() const;
    bool hasError(ErrorCode err) const { return m_errors.contains(err); }

    // A second message for the same code replaces the first.
    Q_INVOKABLE void addError(ErrorHolder::ErrorCode err, const QString &errString);
    Q_INVOKABLE void clearError(ErrorHolder::ErrorCode err);

signals:
    void errorChanged(bool error);
    void errorStringChanged(QString errorString);

private:
    QMap<ErrorCode, QString> m_errors;
};
