/*
 * Decides whether the main window may close. An exit request and an unconfirmed Close event with
 * unsaved changes both lead to exitProgramRequest(), which closes at once or asks. exitProgram()
 * then closes with m_confirmed set, so the event filter lets that event pass.
 */
#include "signalhandler.h"

#include "project/project.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

SignalHandler::SignalHandler()
    : m_box(new QMessageBox())
{}

SignalHandler::~SignalHandler()
{
    // The box has no parent widget that would delete it.
    delete m_box;
}

void SignalHandler::setWindow(QWindow *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void SignalHandler::exitProgram()
{
    if (!m_window)
        return;
    m_confirmed = true;
    // close() delivers its Close event before it returns, so the flag covers just this attempt and
    // a later one asks again.
    m_window->close();
    m_confirmed = false;
}

bool SignalHandler::eventFilter(QObject *watched, QEvent *event)
{
    // The window system's close button would otherwise drop unsaved changes without a word, and
    // the clean exit removes their recovery copy as well.
    if (watched == m_window && event->type() == QEvent::Close && !m_confirmed
        && Project::instance()->saveDirty()) {
        event->ignore();
        exitProgramRequest();
        // Returning true keeps the event from the window, which stays open unless the question
        // ended in exitProgram().
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SignalHandler::exitProgramRequest()
{
    if (!Project::instance()->saveDirty()) {
        exitProgram();
        return;
    }
    m_box->setWindowTitle(tr("Exit Zantiro Scene Builder"));
    m_box->setText(tr("The project has unsaved changes."));
    m_box->setInformativeText(tr("Save them before exiting?"));
    m_box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // button() returns null until setStandardButtons() has created the button.
    m_box->button(QMessageBox::Discard)->setText(tr("&Don't Save"));
    m_box->setDefaultButton(QMessageBox::Save);
    m_box->setEscapeButton(QMessageBox::Cancel);
    m_box->setIcon(QMessageBox::Question);
    switch (m_box->exec()) {
    case QMessageBox::Discard:
        exitProgram();
        break;
    case QMessageBox::Save:
        if (m_saver)
            QMetaObject::invokeMethod(m_saver, "saveThenExit");
        break;
    default:
        break;
    }
}
