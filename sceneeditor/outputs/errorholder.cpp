/*
 * Edits a code-sorted message map and signals after each change, so that bindings read the new
 * state.
 */
#include "errorholder.h"

#include <QDateTime>
#include <QDebug>

ErrorHolder::ErrorHolder(QObject *parent)
    : QObject(parent)
{}

QString ErrorHolder::errorString() const
{
    return m_errors.isEmpty() ? QString() : m_errors.first();
}

void ErrorHolder::addError(ErrorCode err, const QString &errString)
{
    m_errors.insert(err, errString);
    emit errorChanged(true);
    emit errorStringChanged(errorString());
    qDebug().noquote() << QStringLiteral("-----%1-----")
                                  .arg(QDateTime::currentDateTime().toString(Qt::TextDate));
    qDebug().noquote() << errString;
}

void ErrorHolder::clearError(ErrorCode err)
{
    // Clearing a code that is not set ends here, with no signal and no log line, so callers need
    // not test hasError() first.
    const auto it = m_errors.find(err);
    if (it == m_errors.end())
        return;
    qDebug().noquote() << QStringLiteral("Clearing error: ") + it.value();
    m_errors.erase(it);
    emit errorChanged(error());
    emit errorStringChanged(errorString());
}
