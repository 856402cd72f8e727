#pragma once

#include <QWidget>

class QMessageBox;
class QWindow;

// Closes the main window, asking first when the project has unsaved changes: after Exit and when
// the window system closes it.
class SignalHandler : public QWidget
{
    Q_OBJECT
public:
    SignalHandler();
    ~SignalHandler() override;

    void setWindow(QWindow *window);
    // What Save in the question calls: its saveThenExit() saves, asking for a name if need be,
    // and exits once the project is saved.
    void setSaver(QObject *saver) { m_saver = saver; }
    QMessageBox *confirmationBox() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void exitProgram();
    void exitProgramRequest();

private:
    QWindow *m_window = nullptr;
    QObject *m_saver = nullptr;
    bool m_confirmed = false;
    QMessageBox *m_box = nullptr;
};
