#pragma once

#include "timelineslices.h"

// The slice row of a servo: each cell is a bar between the servo's min and max, labelled with the
// position in degrees; cells with a selected slice are drawn in the full colour. QML sees the
// properties of TimelineSlices.
class ServoSlices : public TimelineSlices
{
public:
    explicit ServoSlices(QQuickItem *parent = nullptr);

    QString labelFor(float value) const override;
    void drawCell(QPainter *painter, float value, bool selected, const QRectF &rect) override;
};
