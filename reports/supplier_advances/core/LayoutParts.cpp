/*
 * Builds the parts a report page is put together from: paper, page header, filter lines, footer
 * and the fallback for a listing without rows. Each builder adds named components to the band it
 * is given and returns references or pointers to them; the band keeps the components.
 * prepareEmptyListing has to come after the header's data fields are laid out, because it walks
 * the fields present at that moment. What it installs runs later, while printing: the handlers ask
 * hasNoRows, and the header's one then has filterCaptions query the captions that no row can
 * supply.
 */
#include "LayoutParts.h"
#include "Statements.h"

#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QHash>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace advances {

namespace layout {

rpt::Font arial(double size, bool bold, bool italic)
{
    return rpt::Font(QStringLiteral("Arial"), size, bold, italic);
}

void setUpPage(rpt::Report &report)
{
    rpt::PageSetup &p = report.page;
    p.paper = QPageSize::A4;
    p.paperWidth = 210.0;
    p.paperHeight = 297.0;
    p.orientation = QPageLayout::Landscape;
    // PrintableWidth depends on these margins: 297 - 2 × 6.35 = 284.3. Change one and the other
    // must follow, or rules and captions stop short of the edge or cross it.
    p.marginTop = p.marginBottom = p.marginLeft = p.marginRight = 6.35;
    report.deviceType = rpt::DeviceScreen;
    // A file device without a name of its own writes here.
    report.outputFileName =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Report.pdf"));
}

rpt::Line &rule(rpt::Band &band, double top, const QString &name)
{
    // The line is drawn on the top edge of this 0.3 mm box, so the box's height does not shift it.
    rpt::Line &l = band.addLine(QRectF(0, top, PrintableWidth, 0.3), rpt::LinePosition::Top);
    l.name = name;
    return l;
}

rpt::Label &label(rpt::Band &band, const QString &name, const QString &text, const QRectF &mm,
                  const rpt::Font &font, Qt::Alignment align)
{
    rpt::Label &l = band.addLabel(text, mm, font, align);
    l.name = name;
    return l;
}

rpt::DBText &textField(rpt::Band &band, const QString &name, const QString &field, const QRectF &mm,
                       const rpt::Font &font, Qt::Alignment align, const QString &format)
{
    rpt::DBText &t = band.addDBText(field, mm, font, align, format);
    t.name = name;
    return t;
}

CommonHeader buildCommonHeader(rpt::Band &header, const HeaderPlaces &p)
{
    CommonHeader c;

    c.logo = &header.addImage(QRectF(0, 0, 37.0, 14.8));
    c.logo->name = p.logoName;
    c.logo->stretch = true;
    c.logo->center = true;

    c.title = &label(header, QStringLiteral("lblTitulo"), p.title, QRectF(101.0, 4.2, 180.0, 6.4),
                     arial(14, true), Qt::AlignRight);
    rule(header, 15.9, QStringLiteral("lnTitulo"));

    const rpt::Font checkFont(QStringLiteral("MS Sans Serif"), 10);
    auto check = [&](const QString &name, double x, const QString &caption) {
        rpt::CheckBox &box = header.addCheckBox(QRectF(x, 16.1, 6.0, 6.0));
        box.name = name;
        box.color = Qt::black;
        // The label's box stops at the page's printable edge.
        const double left = x + 6.8;
        // For x = 254.8, left is 261.6 and the width is cut to 284.3 - 261.6 = 22.7; for x = 223.0
        // the full 24.0 fits. An x of 277.5 or more would leave no width at all.
        label(header, QStringLiteral("lbl") + name, caption,
              QRectF(left, 17.0, std::min(24.0, PrintableWidth - left), 4.4), checkFont);
        return &box;
    };
    c.pending = check(p.pendingCheckName, p.pendingCheckX, QStringLiteral("Pendentes"));
    c.settled = check(p.settledCheckName, p.settledCheckX, QStringLiteral("Compensados"));

    const QRectF box(269.9, p.codeTop, 14.6, 5.0);
    c.codeBox = &header.addShape(box, QColor(215, 215, 215), false);
    c.codeBox->name = QStringLiteral("shpCodigo");
    // The text box is the grey box less 0.7 mm above and below, 3.6 mm high inside 5.0, which
    // keeps the code vertically centred.
    c.code = &label(header, QStringLiteral("lblCodigo"), QStringLiteral("FIN081"),
                    box.adjusted(0, 0.7, 0, -0.7), arial(9, true), Qt::AlignHCenter);
    return c;
}

// The field names given here are columns of the listing's query. prepareEmptyListing looks the
// same names up among the columns of Q_Cabecalho, so renaming one means renaming it in both
// statements.
void buildFilterLines(rpt::Band &h, const FilterLineFonts &fonts, double periodTop)
{
    constexpr double lh = FilterLineHeight;
    auto left = [&](double top, const QString &name, const QString &caption, const QString &field) {
        label(h, QStringLiteral("lbl") + name, caption, QRectF(0, top, 27.2, lh), fonts.leftLabel, Qt::AlignRight);
        if (!field.isEmpty())
            textField(h, QStringLiteral("txt") + name, field, QRectF(27.5, top, 125.0, lh), fonts.leftValue);
    };
    auto right = [&](double top, const QString &name, const QString &caption, const QString &field) {
        label(h, QStringLiteral("lbl") + name, caption, QRectF(120.0, top, 35.6, lh), fonts.rightLabel,
              Qt::AlignRight);
        textField(h, QStringLiteral("txt") + name, field, QRectF(156.9, top, 64.0, lh), fonts.rightValue);
    };
    left(19.3, QStringLiteral("Empresa"), QStringLiteral("Empresa:"), QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    right(19.3, QStringLiteral("OrdemCompra"), QStringLiteral("Ordem Compra:"), QStringLiteral("P_ORDEM_COMPRA"));
    left(23.8, QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor:"), QStringLiteral("RAZAO_FORNECEDOR"));
    right(23.8, QStringLiteral("OrdemVenda"), QStringLiteral("Ordem Venda:"), QStringLiteral("P_ORDEM_VENDA"));
    left(28.3, QStringLiteral("ContaContabil"), QStringLiteral("Conta Contábil:"), QStringLiteral("CONTA_CONTABIL"));
    // The empty field name makes left() place the caption alone; the two dates follow as separate
    // fields.
    left(periodTop, QStringLiteral("Periodo"), QStringLiteral("Período:"), QString());
    textField(h, QStringLiteral("txtDataInicial"), QStringLiteral("DATA_INICIAL"), QRectF(27.5, periodTop, 18.6, lh),
              fonts.leftValue, Qt::AlignLeft, DateFormat);
    // The three boxes adjoin: 27.5 + 18.6 = 46.1 starts the separator, and 46.1 + 4.6 = 50.7
    // starts the last date.
    label(h, QStringLiteral("lblA"), QStringLiteral(" a "), QRectF(46.1, periodTop, 4.6, lh), fonts.leftValue,
          Qt::AlignHCenter);
    textField(h, QStringLiteral("txtDataFinal"), QStringLiteral("DATA_FINAL"), QRectF(50.7, periodTop, 18.6, lh),
              fonts.leftValue, Qt::AlignLeft, DateFormat);
}

CommonFooter buildFooter(rpt::Band &footer, const FooterPlaces &p)
{
    CommonFooter r;
    const rpt::Font f = arial(8);
    constexpr double top = 1.6;
    constexpr double h = 3.4;
    rule(footer, 0.3, QStringLiteral("lnRodape"));
    r.software = &label(footer, QStringLiteral("lblSoftware"), QStringLiteral("CORVANE Software"),
                        QRectF(1.3, top, 26.4, h), f, Qt::AlignHCenter);
    r.user = &label(footer, p.userName, QStringLiteral("ppNomeUsuario"), QRectF(83.6, top, 80.0, h), f);
    // The caption's width is what remains before the value, less a 0.5 mm gap: 184.7 - 172.2 - 0.5
    // = 12.0 in the synthetic layout. The value must therefore lie to the right of its caption;
    // the page number below follows the same scheme.
    r.printTimeLabel = &label(footer, QStringLiteral("lblEmissao"), QStringLiteral("Emissão:"),
                              QRectF(p.printTimeLabelX, top, p.printTimeX - p.printTimeLabelX - 0.5, h), f);
    r.printTime = &footer.addSystemVariable(rpt::SystemVar::PrintDateTime, QRectF(p.printTimeX, top, 28.0, h), f,
                                            Qt::AlignLeft, PrintTimeFormat);
    r.printTime->name = QStringLiteral("svEmissao");
    r.pageLabel = &label(footer, QStringLiteral("lblPagina"), QStringLiteral("Página:"),
                         QRectF(p.pageLabelX, top, p.pageX - p.pageLabelX - 0.3, h), f);
    r.page = &footer.addSystemVariable(rpt::SystemVar::PageNumber, QRectF(p.pageX, top, 8.0, h), f);
    r.page->name = QStringLiteral("svPagina");
    return r;
}

// A null or closed pipeline answers false, so a listing that has not been opened yet is not
// reported as empty.
bool hasNoRows(const rpt::DataPipeline *listing)
{
    return listing && listing->isOpen() && listing->recordCount() == 0;
}

namespace {

// The header captions for the filters bound to the listing's query, by the
// statements' column names; dates as the header prints them.
QHash<QString, QString> filterCaptions(rpt::DataPipeline *listing)
{
    QHash<QString, QString> captions;
    // A pipeline of another kind, or one without a query, yields no captions; the twin labels then
    // print blank.
    auto *data = dynamic_cast<rpt::DBPipeline *>(listing);
    if (!data || !data->query())
        return captions;
    db::Query &filters = *data->query();
    // A query of its own on the listing's database alias leaves the listing's query, and its open
    // result, untouched.
    db::Query q(nullptr, filters.databaseAlias());
    q.setSql(reportStatement(QStringLiteral("Q_Cabecalho")));
    // Values are copied by name, and only where the listing's query has the parameter too. A
    // parameter found only in Q_Cabecalho gets no value here.
    for (const QString &param : q.paramNames())
        if (filters.hasParam(param))
            q.paramByName(param).setValue(filters.paramByName(param).value());
    q.open();
    for (int i = 0; i < q.fieldCount(); ++i) {
        const QVariant v = q.value(i);
        QString text = v.toString();
        // Qt writes the month as MM and reads mm as minutes, so the report's DateFormat constant
        // cannot be reused here.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            text = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Upper-case keys match the upper-case field names of the header whatever case the
        // database reports.
        captions.insert(q.fieldName(i).toUpper(), text);
    }
    q.close();
    return captions;
}

// A header field and the label that takes its place when there are no rows, with the key of the
// label's text in filterCaptions' result.
struct Twin
{
    rpt::DBText *textField;
    rpt::Label *caption;
    QString column;
};

} // namespace

void prepareEmptyListing(rpt::Report &report, rpt::DataPipeline *listing, const QString &supplierColumn)
{
    rpt::Band &header = report.pageHeader();
    // Shared ownership keeps the pairs alive inside the print handler after this function has
    // returned.
    auto twins = std::make_shared<std::vector<Twin>>();
    std::vector<rpt::DBText *> textFields;
    // The fields are gathered before any label is added: label() appends to the same component
    // list, which must not grow while it is being iterated.
    for (const auto &c : header.components())
        if (c->kind() == rpt::ComponentKind::DBText)
            textFields.push_back(static_cast<rpt::DBText *>(c.get()));
    for (rpt::DBText *textField : textFields) {
        rpt::Label &caption = label(header, textField->name + QStringLiteral("Filtro"), QString(), textField->geometry,
                                    textField->font, textField->alignment);
        caption.visible = false;
        // Only the supplier's column is swapped. In the synthetic listing RAZAO_FORNECEDOR becomes
        // RAZAO_FORNECEDOR_SINTETICO, while the other fields keep their own names.
        const QString column =
            textField->field == QLatin1String("RAZAO_FORNECEDOR") ? supplierColumn : textField->field;
        twins->push_back({textField, &caption, column});
    }
    // The handler already set is kept and called first. One assigned to the header after this
    // point would replace both, and the twins would stay hidden.
    auto previous = header.beforePrint;
    header.beforePrint = [twins, listing, previous] {
        if (previous)
            previous();
        // Decided at each header print, since the listing may be opened long after the layout is
        // built. With rows present no caption query is run; without them it runs for each header
        // printed.
        const bool empty = hasNoRows(listing);
        const QHash<QString, QString> captions = empty ? filterCaptions(listing) : QHash<QString, QString>();
        for (Twin &g : *twins) {
            g.textField->visible = !empty;
            g.caption->visible = empty;
            g.caption->text = captions.value(g.column);
        }
    };

    // The detail area's one line, printed where the first row would be.
    rpt::Band &title = report.title();
    title.height = 6.0;
    // Hidden until the handler below finds the listing open and empty, so a listing with rows
    // loses no space to the notice.
    title.visible = false;
    label(title, QStringLiteral("lblSemLinhas"), NoRowsNotice, QRectF(1.1, 1.5, 200.0, 4.0), arial(9, true));
    rpt::Band *titleBand = &title;
    title.beforePrint = [titleBand, listing] { titleBand->visible = hasNoRows(listing); };
}

} // namespace layout

} // namespace advances
