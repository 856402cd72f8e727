#pragma once

#include <QWidget>

class QMessageBox;
class QWindow;

// Closes the main window, asking first when the project has unsaved changes.
class SignalHandler : public QWidget
{
    Q_OBJECT
public:
    SignalHandler();
    ~SignalHandler() override;

    void setWindow(QWindow *window);
    QMessageBox *confirmationBox() const { return m_box; }

public slots:
    void exitProgram();
    void exitProgramRequest();

private:
    QWindow *m_window = nullptr;
    QMessageBox *m_box = nullptr;
};
