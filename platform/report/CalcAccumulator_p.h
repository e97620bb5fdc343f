#pragma once
#include "Components.h"

namespace rpt {

// The running totals of one DBCalc in one run. The run steps them; the
// calculation reads them (DBCalc::value()) through the view the run gave it.
class CalcAccumulator
{
public:
    void reset() { *this = CalcAccumulator(); }
    void step(CalcType type, double v);
    double value(CalcType type) const;

private:
    double m_sum = 0;
    double m_extreme = 0;
    long long m_count = 0;
};

} // namespace rpt
