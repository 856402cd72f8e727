#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>

// The shipped program, run as a child under an X server of its own with the emulated Halvorn
// behind its plug-in, and driven as a user drives it: real pointer and key events through
// xdotool. What it shows is read through the window probe preloaded into it (windowprobe.cpp),
// never changed through it. Failures go through QTest: check QTest::currentTestFailed() after
// a call.
class ProgramDriver
{
public:
    struct Item
    {
        QRectF rect;
        QString window;
        QJsonObject props;
        QJsonObject eval;
        QPointF centre() const { return rect.center(); }
    };

    struct Paths
    {
        QString program;
        QString plugin;
        QString emulator;
        QString child;
        QString probe;
        QString sanitizerRuntime; // empty unless the program is sanitized
    };

    explicit ProgramDriver(const Paths &paths);
    ~ProgramDriver();

    // What is missing of Xvfb, xdotool and, for screenshots, ImageMagick's import.
    static QString missingTools(bool screenshots);

    bool startDisplay();
    // In its own working folder, HOME and XDG folders; false (with a QTest failure) when the
    // window did not come up.
    bool start(const QString &workDir, const QStringList &arguments);
    // Waits for the program to end by itself and checks its log for QML warnings.
    void waitForExit(int timeoutMs);
    // The QML warnings and errors the program logged (format of debuglog.cpp).
    QStringList qmlWarnings() const;
    QString logText() const;
    int exitCode() const { return m_exitCode; }

    // Items matching every key of match (objectName, type, or property text); shown ones only.
    QList<Item> find(const QVariantMap &match,
                     const QStringList &props = {},
                     const QStringList &eval = {});
    // The first shown match, waited for; fails the test after timeoutMs.
    Item waitFor(const QVariantMap &match, int timeoutMs = 10000);
    // Waits until expression, evaluated in the context of the first shown match, gives want.
    bool waitForValue(const QVariantMap &match,
                      const QString &expression,
                      const QJsonValue &want,
                      int timeoutMs = 10000);
    QJsonValue value(const QVariantMap &match, const QString &expression);
    bool waitUntilGone(const QVariantMap &match, int timeoutMs = 10000);
    // Top-level windows shown, by title.
    QStringList windowTitles();
    QJsonObject window(const QString &title);
    bool waitForWindow(const QString &title, int timeoutMs = 10000);
    bool waitForWindowGone(const QString &title, int timeoutMs = 10000);
    // Until the window holds the keyboard focus, as after a dialog over it has closed.
    bool waitForActive(const QString &title, int timeoutMs = 10000);

    QJsonObject request(const QJsonObject &request);

    // Pointer and keyboard, as X input events.
    void move(QPointF at);
    void click(QPointF at, int button = 1, int count = 1);
    void shiftClick(QPointF at);
    void drag(QPointF from, QPointF to);
    void key(const QString &keys);
    // What a window manager does when a dialog closes: the focus back to the window.
    void focusWindow(const QString &title);
    void type(const QString &text);

    // With a folder to write to: the screen region into name.png there.
    void screenshot(const QString &folder, const QString &name, const QRectF &region);

private:
    bool xdotool(const QStringList &arguments);
    bool connectProbe(int timeoutMs);

    Paths m_paths;
    QProcess m_display;
    QProcess m_program;
    QLocalSocket m_probe;
    QString m_displayName;
    QString m_work;
    QString m_socket;
    int m_exitCode = -1;
};
