#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QQmlContext;
class QtQuick2ApplicationViewer;
class SignalHandler;

// Shows the QML main view and publishes the back-end models to it.
class Engine : public QObject
{
    Q_OBJECT
public:
    Engine(QObject *parent, const std::optional<QString> &projectFile);
    ~Engine() override;

    QQmlContext *rootContext() const;
    QtQuick2ApplicationViewer *view() const { return m_view; }
    SignalHandler *exitHandler() const { return m_exitHandler; }

    // The QML types and singletons of the back end, in the order QML relies on.
    static void registerQmlTypes();
    // " *" marks unsaved changes.
    static QString windowTitle(const QString &fileName, bool unsaved = false);

public slots:
    void updateTitle();

private:
    QtQuick2ApplicationViewer *m_view = nullptr;
    SignalHandler *m_exitHandler = nullptr;
};
