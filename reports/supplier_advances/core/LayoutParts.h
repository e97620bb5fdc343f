#pragma once
#include "platform/report/Components.h"

#include <QString>

namespace rpt {
class Band;
class DataPipeline;
class Report;
}

namespace advances {

// What the two layouts of the report share: paper, formats, the top of the
// page header (logo, title, rule, the filter check boxes, the report code)
// and the page footer. Positions in millimetres from the band's top left.
namespace layout {

inline const QString AmountFormat = QStringLiteral("#,0.00;-#,0.00");
inline const QString BalanceFormat = QStringLiteral("#,0.00;(#,0.00)");
inline const QString DateFormat = QStringLiteral("dd/mm/yyyy");
inline const QString PrintTimeFormat = QStringLiteral("dd/mm/yyyy hh:nn");
inline const QString PercentFormat = QStringLiteral("0.00 %");

// Printable width of A4 landscape with 6.35 mm margins.
constexpr double PrintableWidth = 284.3;

rpt::Font arial(double size, bool bold = false, bool italic = false);

// A column's text to the right or to the left.
inline Qt::Alignment alignment(bool right)
{
    return right ? Qt::AlignRight : Qt::AlignLeft;
}

// A4 landscape, 6.35 mm margins, the screen as device.
void setUpPage(rpt::Report &report);

// A full-width rule whose line lies `top` mm below the band's top.
rpt::Line &rule(rpt::Band &band, double top, const QString &name);

struct CommonHeader
{
    rpt::Image *logo = nullptr;
    rpt::Label *title = nullptr;
    rpt::CheckBox *pending = nullptr;
    rpt::CheckBox *settled = nullptr;
    rpt::Shape *codeBox = nullptr;
    rpt::Label *code = nullptr;
};

struct HeaderPlaces
{
    QString title;
    QString logoName;
    QString pendingCheckName;
    double pendingCheckX;
    QString settledCheckName;
    double settledCheckX;
    double codeTop;   // the "FIN081" box
};

CommonHeader buildCommonHeader(rpt::Band &header, const HeaderPlaces &p);

struct FilterLineFonts
{
    rpt::Font leftLabel;
    rpt::Font leftValue;
    rpt::Font rightLabel;
    rpt::Font rightValue;
};

// The filters under the title: company, supplier and account on the left,
// the two orders on the right, then the period (its caption and dates) on
// the line at `periodTop`.
void buildFilterLines(rpt::Band &header, const FilterLineFonts &fonts, double periodTop);

// Height of a filter line.
constexpr double FilterLineHeight = 4.4;

struct CommonFooter
{
    rpt::Label *software = nullptr;
    rpt::Label *user = nullptr;
    rpt::Label *printTimeLabel = nullptr;
    rpt::SystemVariable *printTime = nullptr;
    rpt::Label *pageLabel = nullptr;
    rpt::SystemVariable *page = nullptr;
};

struct FooterPlaces
{
    QString userName;
    double printTimeLabelX;
    double printTimeX;
    double pageLabelX;
    double pageX;
};

CommonFooter buildFooter(rpt::Band &footer, const FooterPlaces &p);

// A label with a name, for the captions that tests and handlers find.
rpt::Label &label(rpt::Band &band, const QString &name, const QString &text, const QRectF &mm,
                  const rpt::Font &font, Qt::Alignment align = Qt::AlignLeft);
rpt::DBText &textField(rpt::Band &band, const QString &name, const QString &field, const QRectF &mm,
                       const rpt::Font &font, Qt::Alignment align = Qt::AlignLeft, const QString &format = {});

// A listing whose statement returned no rows still says what was asked:
// each caption field of the page header gets a twin label that then shows
// the caption the statements give for the filters bound to `listing`'s
// query (the header fields have no row to read), and the title band prints
// once the line that no advance was found. `supplierColumn` names the
// supplier caption's form (the two listings write it differently).
void prepareEmptyListing(rpt::Report &report, rpt::DataPipeline *listing, const QString &supplierColumn);

// True while `listing` is open without rows.
bool hasNoRows(const rpt::DataPipeline *listing);

inline const QString NoRowsNotice = QStringLiteral("Nenhum adiantamento para os filtros informados.");

} // namespace layout

} // namespace advances
