#pragma once
#include <QFont>
#include <QImage>
#include <span>
#include <vector>

class QPainter;

namespace rpt {

class PageModel;
struct PageItem;

// The one routine the screen and the printer paint pages with, so that they
// look the same; the PDF device writes the same marks itself
// (pdf::PageContent). The page's top left corner is the painter's
// origin; one millimetre is dpi / 25.4 device units, with dpi the painting
// device's logical resolution (fonts resolve against it too). Any further
// scaling (zoom) comes from the painter's transform.
class PagePainter
{
public:
    static void paint(QPainter &painter, const PageModel &model, int page);
    static void paint(QPainter &painter, const PageModel &model, int page, double dpi);

    // A page handed out of its model (PageBatch), with fonts and images
    // kept by the painting side: `fonts[i]` paints font i of the model,
    // whose ascent is `ascentsMm[i]`.
    static void paint(QPainter &painter, std::span<const PageItem> items, const std::vector<QFont> &fonts,
                      const std::vector<double> &ascentsMm, const std::vector<QImage> &images, double dpi);
};

} // namespace rpt
