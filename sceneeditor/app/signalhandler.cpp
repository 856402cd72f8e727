#include "signalhandler.h"

#include "project/project.h"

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
    m_window = window;
}

void SignalHandler::exitProgram()
{
    if (m_window)
        m_window->close();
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
