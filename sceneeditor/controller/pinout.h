#pragma once

#include <QObject>

namespace VxOutputPluginInterface {
struct Pinout;
}

// Where a connector sits on the controller picture, and whether it is lit right now.
class Pinout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Side side READ side NOTIFY sideChanged)
    Q_PROPERTY(int offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    // A servo's position in degrees as the editor plays or scrubs it; hasValue false when none.
    Q_PROPERTY(int value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY valueChanged)

public:
    enum Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };
    Q_ENUM(Side)

    Q_INVOKABLE explicit Pinout(QObject *parent = nullptr);
    // Without a record the connector sits at side 0, offset 0.
    explicit Pinout(const VxOutputPluginInterface::Pinout *record, QObject *parent = nullptr);

    Side side() const { return m_side; }
    int offset() const { return m_offset; }
    bool isActive() const { return m_isActive; }
    void setIsActive(bool isActive);
    int value() const { return m_value; }
    bool hasValue() const { return m_hasValue; }
    void setValue(int value);
    void clearValue();

signals:
    void sideChanged(Pinout::Side side);
    void offsetChanged(int offset);
    void isActiveChanged(bool isActive);
    void valueChanged();

public slots:
    void onIsActiveChanged(bool isActive);

private:
    Side m_side = LEFT;
    int m_offset = 0;
    bool m_isActive = false;
    int m_value = 0;
    bool m_hasValue = false;
};
