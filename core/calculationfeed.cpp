/*
 * A single function-local static feed re-emits each published calculation as its calculated
 * signal.
 */
#include "calculationfeed.h"

CalculationFeed *CalculationFeed::instance()
{
    static CalculationFeed feed;
    return &feed;
}

void CalculationFeed::publish(const Calculation &calculation)
{
    Q_EMIT calculated(calculation);
}
