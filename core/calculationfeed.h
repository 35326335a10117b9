#pragma once

#include "calculation.h"

#include <QObject>

// Where every calculation that showed results is announced, so that the
// 计算书 can keep it without each page knowing of it.
class CalculationFeed : public QObject
{
    Q_OBJECT

public:
    static CalculationFeed *instance();

    void publish(const Calculation &calculation);

Q_SIGNALS:
    void calculated(const Calculation &calculation);

private:
    CalculationFeed() = default;
};
