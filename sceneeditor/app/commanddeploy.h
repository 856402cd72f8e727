#pragma once

#include <QObject>
#include <QString>

class Controller;
class QEventLoop;
class QSocketNotifier;

// Deploys a project file from the command line, without a window: loads it, picks the
// controller, writes the project onto it through the project's own deployment and reports the
// progress on the terminal. Ctrl+C, SIGTERM and SIGHUP cancel the deployment.
class CommandDeploy : public QObject
{
    Q_OBJECT

public:
    // controllerName empty: the only online controller.
    CommandDeploy(const QString &projectFile,
                  const QString &controllerName,
                  QObject *parent = nullptr);
    ~CommandDeploy() override;

    // Runs the command on the application's thread; returns the exit status (CommandLine::Status).
    int exec();

private:
    bool loadProject();
    // The controller to write to, or null with the status set and the reason printed.
    Controller *pickController();
    bool audioFits(const Controller &controller);
    int deploy(Controller &controller);

    void onSignalled();
    void onProgressText(const QString &text);
    void onProgress();
    void onDeployResult();
    void endProgressLine();
    void fail(int status, const QString &message);
    // A line on the error stream, after the program's name.
    void tell(const QString &message);

    QString m_projectFile;
    QString m_controllerName;
    int m_status = 0;
    bool m_interrupted = false;
    bool m_deploying = false;
    bool m_terminal = false;
    // A percentage written with a carriage return and no line feed yet.
    bool m_progressLineOpen = false;
    int m_shownPercent = -1;
    QString m_shownText;
    QEventLoop *m_loop = nullptr;
    QSocketNotifier *m_signalNotifier = nullptr;
};
