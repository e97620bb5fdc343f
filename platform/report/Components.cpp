/*
 * Holds the component members that need Band, CalcAccumulator or QPixmap as complete types, which
 * the header only declares.
 */
#include "Components.h"
#include "Band.h"
#include "CalcAccumulator_p.h"

#include <QPixmap>

namespace rpt {

double DBCalc::value() const
{
    return m_totals ? m_totals->value(calcType) : 0.0;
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

// Defined here because destroying the unique_ptr members needs the complete Band.
SubReport::~SubReport() = default;

} // namespace rpt
