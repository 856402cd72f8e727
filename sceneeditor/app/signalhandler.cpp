#include "signalhandler.h"

#include "project/project.h"

#include <QEvent>
#include <QMessageBox>
#include <QWindow>

SignalHandler::SignalHandler()
    : m_box(new QMessageBox())
{}

SignalHandler::~SignalHandler()
{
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
    m_box->setText(tr("Exit the program.\t\t\t\t"));
    m_box->setInformativeText(
            QStringLiteral("All unsaved data will be lost. Do you still want to exit?\n"));
    m_box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    m_box->setDefaultButton(QMessageBox::No);
    m_box->setIcon(QMessageBox::Question);
    if (m_box->exec() == QMessageBox::Yes)
        exitProgram();
}
