#pragma once

class QPainter;

namespace rpt {

class PageModel;

// The one routine every device paints pages with (screen, printer, PDF), so
// that they all look the same. The page's top left corner is the painter's
// origin; one millimetre is dpi / 25.4 device units, with dpi the painting
// device's logical resolution (fonts resolve against it too). Any further
// scaling (zoom) comes from the painter's transform.
class PagePainter
{
public:
    static void paint(QPainter &painter, const PageModel &model, int page);
    static void paint(QPainter &painter, const PageModel &model, int page, double dpi);
};

} // namespace rpt
