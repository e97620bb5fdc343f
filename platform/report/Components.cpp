#include "Components.h"
#include "Band.h"

#include <QPixmap>
#include <algorithm>

namespace rpt {

double DBCalc::value() const
{
    switch (calcType) {
    case CalcType::Sum: return m_sum;
    case CalcType::Count: return double(m_count);
    case CalcType::Average: return m_count ? m_sum / double(m_count) : 0.0;
    case CalcType::Max:
    case CalcType::Min: return m_count ? m_extreme : 0.0;
    }
    return 0.0;
}

void DBCalc::step(double v)
{
    if (m_count == 0)
        m_extreme = v;
    else if (calcType == CalcType::Max)
        m_extreme = std::max(m_extreme, v);
    else if (calcType == CalcType::Min)
        m_extreme = std::min(m_extreme, v);
    m_sum += v;
    ++m_count;
}

void Image::setPicture(const QPixmap &pix)
{
    m_picture = pix.toImage();
}

SubReport::SubReport(const QRectF &mm, DataPipeline *dataPipeline)
    : Component(mm),
      pipeline(dataPipeline),
      m_title(std::make_unique<Band>(BandKind::Title, 0)),
      m_detail(std::make_unique<Band>(BandKind::Detail, 0)),
      m_summary(std::make_unique<Band>(BandKind::Summary, 0))
{
}

SubReport::~SubReport() = default;

} // namespace rpt
