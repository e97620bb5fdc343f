/*
 * Folds values one at a time into a sum, a count and an extreme, from which a calculation's result
 * can be read at any moment.
 */
#include "CalcAccumulator_p.h"

#include <algorithm>

namespace rpt {

void CalcAccumulator::step(CalcType type, double v)
{
    // The first value seeds the extreme, so Max over -5 and -3 gives -3 and not the initial 0.
    if (m_count == 0)
        m_extreme = v;
    else if (type == CalcType::Max)
        m_extreme = std::max(m_extreme, v);
    else if (type == CalcType::Min)
        m_extreme = std::min(m_extreme, v);
    m_sum += v;
    ++m_count;
}

double CalcAccumulator::value(CalcType type) const
{
    switch (type) {
    case CalcType::Sum: return m_sum;
    case CalcType::Count: return double(m_count);
    case CalcType::Average: return m_count ? m_sum / double(m_count) : 0.0;
    case CalcType::Max:
    case CalcType::Min: return m_count ? m_extreme : 0.0;
    }
    return 0.0;
}

} // namespace rpt
