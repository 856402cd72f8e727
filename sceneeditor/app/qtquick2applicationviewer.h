#pragma once

#include <QQuickView>

// The main window: the root QML item always fills it, and Qt.quit() closes it.
class QtQuick2ApplicationViewer : public QQuickView
{
    Q_OBJECT
public:
    explicit QtQuick2ApplicationViewer(QWindow *parent = nullptr);
};
