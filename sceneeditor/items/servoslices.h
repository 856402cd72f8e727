#pragma once

#include "timelineslices.h"

// The slice row of a servo: each cell is a bar between the servo's min and max, labelled with the
// position in degrees; cells with a selected slice are drawn in the full colour. Over the cells,
// the curve between the first and the last key, and a red mark under each cell whose move to the
// next slice breaks the servo's speed or acceleration limit. QML sees the properties of
// TimelineSlices.
class ServoSlices : public TimelineSlices
{
public:
    explicit ServoSlices(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    QString labelFor(float value) const override;
    void drawCell(QPainter *painter, float value, bool selected, const QRectF &rect) override;

    // Where the strip draws slice: the middle of its part of the cell, scrolled.
    double sliceX(int slice) const;
    double positionY(double value) const;
};
