#pragma once

#include "project/showlimits.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>

#include <limits>

class QPainter;

// Draws the slice row of one sliced output as grid cells that follow the timeline's zoom, grid
// resolution and scroll position. A cell shows the average of its slices: a block that is
// filled, faded or, when partly on, patterned, with "On", "Off" or "On/Off". Every write of the
// geometry and every change of the output repaints; painting only reads.
class TimelineSlices : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(double timeScale READ timeScale WRITE setTimeScale NOTIFY timeScaleChanged)
    Q_PROPERTY(int resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)
    Q_PROPERTY(int contentX READ contentX WRITE setContentX NOTIFY contentXChanged)
    Q_PROPERTY(int rightRange READ rightRange WRITE setRightRange NOTIFY rightRangeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QObject *model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit TimelineSlices(QQuickItem *parent = nullptr);

    double timeScale() const { return m_timeScale; }
    void setTimeScale(double timeScale);
    int resolution() const { return m_resolution; }
    void setResolution(int resolution);
    int contentX() const { return m_contentX; }
    void setContentX(int contentX);
    int rightRange() const { return m_rightRange; }
    void setRightRange(int rightRange);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QObject *model() const { return m_model.data(); }
    void setModel(QObject *model);
    // The colour of cells that are off or not selected.
    QColor fadedColor() const;

    void paint(QPainter *painter) override;

    // The text of a cell whose slices average value.
    virtual QString labelFor(float value) const;
    virtual void drawCell(QPainter *painter, float value, bool selected, const QRectF &rect);

signals:
    void timeScaleChanged(double timeScale);
    void resolutionChanged(int resolution);
    void contentXChanged(int contentX);
    void rightRangeChanged(int rightRange);
    void colorChanged(QColor color);
    void modelChanged(QObject *model);

public slots:
    void onModelChanged();

protected:
    TimelineSlices(int fadeAlpha, QQuickItem *parent);

private:
    double m_timeScale = 1.0;
    int m_resolution = ShowLimits::SliceMs;
    int m_contentX = 0;
    // Until the track says where the timeline ends, every slice of the output may be drawn.
    int m_rightRange = std::numeric_limits<int>::max();
    QColor m_color{QStringLiteral("blue")};
    QColor m_fadedColor;
    int m_fadeAlpha = 70;
    // Not owned; the output may go away before the track does.
    QPointer<QObject> m_model;
};
