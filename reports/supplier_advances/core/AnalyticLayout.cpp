#include "AnalyticLayout.h"
#include "LayoutParts.h"
#include "PreviewLine.h"

#include "platform/report/Band.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/FontTable.h"
#include "platform/report/Report.h"

#include <array>
#include <memory>

namespace advances {

using namespace layout;

namespace {

// Which band prints the field: the advance's own line, or the sub-report that repeats for its
// movements.
enum class Row { Advance, Movement };
// How buildField renders a value. AmountOrBlank leaves a zero empty, while Amount prints it.
enum class Kind { Text, Date, Amount, AmountOrBlank, Memo };

// A column of the listing: its caption in the supplier header and the field
// printed under it, by the advance's line or by its movements.
struct Column
{
    const char *caption;
    // Millimetres from the left edge of the print area. The caption has its own box because it
    // need not match the field's: "Compensado" ends at 147.7 and its amounts at 146.0.
    double captionX, captionWidth;
    bool captionRight;
    // Also the key for column() and, after "txt", the name of the printed element.
    const char *field;
    double fieldX, fieldWidth;
    bool fieldRight;
    Row row;
    Kind kind;
};

// In print order from left to right, which also numbers the caption labels. Moving a field here
// moves its totals too, since total() and balance() take their box from the same entry.
constexpr Column Columns[] = {
    {"Empresa", 0.5, 13.8, true, "CODIGO_EMPRESA", 0.5, 13.8, true, Row::Advance, Kind::Text},
    {"Chave", 15.3, 13.2, true, "CHAVE", 15.3, 13.2, true, Row::Advance, Kind::Text},
    {"Título", 30.2, 17.2, false, "NUMERO_TITULO", 30.2, 17.2, false, Row::Advance, Kind::Text},
    {"Data", 48.7, 15.3, false, "DATA", 48.7, 15.3, false, Row::Advance, Kind::Date},
    {"O. Compra", 64.8, 20.1, false, "ORDEM_COMPRA", 64.8, 20.1, false, Row::Advance, Kind::Text},
    {"O. Venda", 86.0, 14.5, false, "ID_ORDEM_VENDA", 86.0, 14.5, false, Row::Advance, Kind::Text},
    {"Adiantamento", 102.1, 21.7, true, "VALOR_ADIANTAMENTO", 102.1, 21.7, true, Row::Advance, Kind::Amount},
    {"Compensado", 128.1, 19.6, true, "COMPENSADO", 126.2, 19.8, true, Row::Movement, Kind::AmountOrBlank},
    {"Ressarcido", 157.2, 16.4, true, "RESARCIDO", 146.9, 25.4, true, Row::Movement, Kind::AmountOrBlank},
    {"Saldo", 186.8, 7.9, true, "SALDO", 177.3, 17.5, true, Row::Movement, Kind::Amount},
    // Ends 1.5 mm before the date beside it, so the two never read as one.
    {"Tit/Docto", 199.0, 12.7, true, "DOC", 199.8, 31.0, false, Row::Movement, Kind::Memo},
    {"Data", 231.8, 6.1, false, "DATA_DOC", 232.3, 19.6, false, Row::Movement, Kind::Date},
    {"Valor", 265.4, 7.7, true, "VALOR_DOC", 255.8, 17.3, true, Row::Movement, Kind::Amount},
};

// Finds the entry by its field name. The name must be in the table: a miss ends in Q_UNREACHABLE,
// which is undefined behaviour and not a reported error.
const Column &column(const char *field)
{
    for (const Column &c : Columns)
        if (qstrcmp(c.field, field) == 0)
            return c;
    Q_UNREACHABLE();
}

// The listing as its current row shows it, with the purchase orders cut to
// the width of their column: an advance paid for several orders shows as
// many whole orders as fit, then an ellipsis for the rest (files keep the
// whole list).
class TextInColumn : public rpt::DataPipeline
{
public:
    // Keeps a plain pointer to the listing, which must outlive this object. The font and width
    // must be those of the printed text, or the cut would be measured against another column.
    TextInColumn(rpt::DataPipeline *listing, const QString &textField, const rpt::Font &font, double widthMm)
        : m_listing(listing), m_field(textField), m_width(widthMm)
    {
        name = listing->name;
        m_font = m_fonts.indexOf(font);
    }

    bool isOpen() const override { return m_listing->isOpen(); }
    void open() override
    {
        if (!m_listing->isOpen())
            m_listing->open();
    }
    // Does nothing, so that closing this view cannot close the listing that the rest of the report
    // is still reading.
    void close() override {}
    // The listing's own cursor moves; this one only reads it.
    void first() override {}
    void next() override {}
    bool eof() const override { return m_listing->eof(); }
    int recNo() const override { return m_listing->recNo(); }
    int recordCount() const override { return m_listing->recordCount(); }
    bool hasRow(int row) override { return m_listing->hasRow(row); }
    // The listing's own indexes are handed out, so value() and valueAt() can pass them straight
    // back to it.
    int fieldIndex(const QString &fieldName) const override { return m_listing->fieldIndex(fieldName); }
    QVariant value(int field) const override { return cut(field, m_listing->value(field)); }
    QVariant valueAt(int row, int field) const override { return cut(field, m_listing->valueAt(row, field)); }

private:
    // Changes only the purchase order field; other fields and nulls pass through as they are. With
    // room for two orders and the ending, "1201, 1202, 1203" becomes "1201, 1202, …".
    QVariant cut(int field, const QVariant &v) const
    {
        if (v.isNull() || field != m_listing->fieldIndex(m_field))
            return v;
        const QString text = v.toString();
        if (fits(text))
            return text;
        const QString separator = QStringLiteral(", ");
        const QString rest = separator + QChar(0x2026);
        QString shown;
        for (const QString &order : text.split(separator)) {
            const QString longer = shown.isEmpty() ? order : shown + separator + order;
            // Measured with the ending included, because orders are still left out at this point.
            // The full text is already known not to fit, so the loop stops before it has taken
            // every order.
            if (!fits(longer + rest))
                break;
            shown = longer;
        }
        // When not even the first order fits beside the ending, the text is cut by characters
        // instead, so the column doesn't lose its value altogether.
        return shown.isEmpty() ? m_fonts.elided(m_font, text, m_width) : shown + rest;
    }

    // The small tolerance keeps a text exactly as wide as the column from being refused over
    // floating-point rounding.
    bool fits(const QString &text) const { return m_fonts.widthMm(m_font, text) <= m_width + 1e-6; }

    rpt::DataPipeline *m_listing;
    QString m_field;
    double m_width;
    rpt::FontTable m_fonts;
    // An index into m_fonts, meaningful only with that table.
    int m_font = -1;
};

// Page header: the shared top, then five caption lines from the first row.
void buildHeader(rpt::Report &r, AnalyticLayout &l)
{
    rpt::Band &h = r.pageHeader();
    h.height = 42.6;
    CommonHeader common = buildCommonHeader(
        h, {QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Analítico"), QStringLiteral("ppImage2"),
            QStringLiteral("myCheckBox1"), 223.0, QStringLiteral("myCheckBox2"), 254.3, 37.3});
    l.ppImage2 = common.logo;
    l.myCheckBox1 = common.pending;
    l.myCheckBox2 = common.settled;

    const rpt::Font labelFont = arial(10, true, true);
    const rpt::Font valueFont = arial(10, false, true);
    buildFilterLines(h, {labelFont, valueFont, labelFont, valueFont}, 33.1);
    constexpr double lh = FilterLineHeight;
    label(h, QStringLiteral("lblDataBase"), QStringLiteral("Data Base:"), QRectF(0, 37.6, 27.2, lh), labelFont,
          Qt::AlignRight);
    textField(h, QStringLiteral("txtDataBase"), QStringLiteral("DATA_BASE"), QRectF(27.5, 37.6, 18.6, lh), valueFont,
              Qt::AlignLeft, DateFormat);
    rule(h, 42.3, QStringLiteral("lnCabecalho"));
}

// The column captions from `top`, and the rule under them at the band's
// bottom.
void buildColumnCaptions(rpt::Band &b, double top)
{
    // Numbers the labels lblColuna1 to lblColuna13. The supplier header and the continuation
    // header use the same names, each in its own band.
    int i = 0;
    for (const Column &c : Columns) {
        label(b, QStringLiteral("lblColuna%1").arg(++i), QString::fromUtf8(c.caption),
              QRectF(c.captionX, top, c.captionWidth, 3.6), arial(8, true), alignment(c.captionRight));
    }
    // Placed from the band's height, so callers must set the height before they call this.
    rpt::Line &l = b.addLine(QRectF(0, b.height - 0.3, PrintableWidth, 0.3), rpt::LinePosition::Bottom);
    l.name = QStringLiteral("lnColunas");
}

// Supplier header: the grey bar with the supplier, the column captions.
void buildSupplierHeader(rpt::Group &g)
{
    rpt::Band &h = g.header();
    h.height = 15.6;
    // This band draws the captions itself, the same ones buildContinuationCaptions puts in the
    // column header.
    h.printsColumnHeader = true;
    rpt::Shape &bar = h.addShape(QRectF(0, 3.4, PrintableWidth, 5.3), QColor(192, 192, 192), false);
    bar.name = QStringLiteral("shpFornecedor");
    label(h, QStringLiteral("lblGrupoFornecedor"), QStringLiteral("Fornecedor:"), QRectF(0, 3.9, 20.6, 4.4),
          arial(10), Qt::AlignRight);
    textField(h, QStringLiteral("txtDescricaoFornecedor"), QStringLiteral("DESCRICAO_FORNECEDOR"),
              QRectF(21.4, 3.9, 200.0, 4.4), arial(10));
    buildColumnCaptions(h, 10.6);
}

// The captions again on a page that goes on with a supplier or holds only
// the TOTAL line, so that every number printed has its column's name.
void buildContinuationCaptions(rpt::Report &r)
{
    rpt::Band &b = r.columnHeader();
    b.height = 5.3;
    buildColumnCaptions(b, 0.6);
}

// Every column's text stays inside its column: what does not fit is cut
// with an ellipsis instead of running into the next column.
void buildField(rpt::Band &band, const Column &c, double top, double height)
{
    const QRectF box(c.fieldX, top, c.fieldWidth, height);
    // buildDetail looks up "txtORDEM_COMPRA" by this pattern, so the prefix can't change here
    // alone.
    const QString name = QStringLiteral("txt") + QString::fromLatin1(c.field);
    const QString field = QString::fromLatin1(c.field);
    rpt::TextComponent *text = nullptr;
    switch (c.kind) {
    case Kind::Text:
        text = &textField(band, name, field, box, arial(8), alignment(c.fieldRight));
        break;
    case Kind::Date:
        text = &textField(band, name, field, box, arial(8), alignment(c.fieldRight), DateFormat);
        break;
    case Kind::Amount:
        text = &textField(band, name, field, box, arial(8), alignment(c.fieldRight), AmountFormat);
        break;
    case Kind::AmountOrBlank: {
        rpt::DBText &t = textField(band, name, field, box, arial(8), alignment(c.fieldRight), AmountFormat);
        t.blankWhenZero = true;
        text = &t;
        break;
    }
    case Kind::Memo: {
        rpt::DBMemo &m = band.addDBMemo(field, box, arial(8));
        m.name = name;
        // A long document text wraps and grows downwards; the movement band and the detail band
        // around it have canGrow set to make room.
        m.stretch = true;
        text = &m;
        break;
    }
    }
    text->elide = true;
}

// One line per advance, its movements in the sub-report from the band's top.
void buildDetail(rpt::Report &r, AnalyticLayout &l, rpt::DataPipeline *movements)
{
    rpt::Band &d = r.detail();
    d.height = 4.5;
    d.canGrow = true;
    l.ppDetailBand1 = &d;

    l.ppSubReport1 = &d.addSubReport(QRectF(0, 0, PrintableWidth, 4.5), movements);
    l.ppSubReport1->name = QStringLiteral("ppSubReport1");
    rpt::SubReport &sub = *l.ppSubReport1;
    sub.title().height = 1.06;
    sub.detail().height = 3.2;
    sub.detail().canGrow = true;
    sub.summary().height = 0;
    for (const Column &c : Columns)
        if (c.row == Row::Movement)
            buildField(sub.detail(), c, 0.24, 2.96);

    for (const Column &c : Columns)
        if (c.row == Row::Advance)
            buildField(d, c, 1.3, 3.2);

    // The preview keeps which advance and which document each line shows,
    // to open them from there.
    // The advance's line is keyed as its band starts, before its movements.
    // The fields are found once a run, at its first row (every pipeline
    // of the run is open by then).
    struct Keys
    {
        int place = 0;
        int chave = -1;
        std::array<int, 6> movement{};
    };
    rpt::DataPipeline *master = r.pipeline;
    auto keys = std::make_shared<Keys>();
    d.lineKey = [master, movements, keys] {
        if (keys->chave < 0 || master->recNo() == 0) {
            keys->chave = master->fieldIndex(QStringLiteral("CHAVE"));
            int i = 0;
            for (const char *f : {"TIPO", "DOC", "DATA_DOC", "COMPENSADO", "RESARCIDO", "VALOR_DOC"})
                keys->movement[size_t(i++)] = movements->fieldIndex(QString::fromLatin1(f));
        }
        keys->place = 0;
        return advanceLineKey(master->value(keys->chave).toLongLong());
    };
    sub.detail().lineKey = [movements, keys] {
        const auto &f = keys->movement;
        MovementKey m;
        m.ordinal = keys->place++;
        m.fingerprint = MovementKey::fingerprintOf(movements->value(f[0]), movements->value(f[1]),
                                                   movements->value(f[2]), movements->value(f[3]),
                                                   movements->value(f[4]), movements->value(f[5]));
        return movementLineKey(m);
    };

    const Column &orders = column("ORDEM_COMPRA");
    l.ordersInColumn = std::make_shared<TextInColumn>(r.pipeline, QString::fromLatin1(orders.field), arial(8),
                                                      orders.fieldWidth);
    static_cast<rpt::DBText *>(d.find(QStringLiteral("txtORDEM_COMPRA")))->pipeline = l.ordersInColumn.get();
}

// `field` is the value added up and `columnField` only the column it stands under, as with
// TOTAL_COMPENSADO under COMPENSADO. A null `reset` lets the total run over the whole report.
rpt::DBCalc &total(rpt::Band &band, const QString &name, const QString &field, rpt::CalcType type,
                   const char *columnField, double top, rpt::Group *reset, bool blankWhenZero)
{
    const Column &c = column(columnField);
    rpt::DBCalc &calc = band.addDBCalc(field, type, QRectF(c.fieldX, top, c.fieldWidth, 3.4), arial(8, true),
                                       Qt::AlignRight, AmountFormat);
    calc.name = name;
    calc.resetGroup = reset;
    calc.blankWhenZero = blankWhenZero;
    return calc;
}

// Only places the balance under "Saldo"; its value comes from the onCalc that build() attaches
// later. A zero balance is printed, not left blank.
rpt::Variable &balance(rpt::Band &band, const QString &name, double top)
{
    const Column &c = column("SALDO");
    rpt::Variable &v = band.addVariable(QRectF(c.fieldX, top, c.fieldWidth, 3.4), arial(8, true), Qt::AlignRight,
                                        BalanceFormat);
    v.name = name;
    v.blankWhenZero = false;
    return v;
}

// Supplier totals. Every row of a supplier carries the supplier's window
// sums, so their maximum is that sum.
void buildSupplierFooter(rpt::Group &g, AnalyticLayout &l)
{
    rpt::Band &f = g.footer();
    f.height = 5.6;
    rule(f, 0, QStringLiteral("lnTotalFornecedor"));
    constexpr double top = 1.1;
    label(f, QStringLiteral("lblTotalFornecedor"), QStringLiteral("Total:"), QRectF(1.1, top, 15.0, 3.4),
          arial(8, true));
    l.DBCalc1 = &total(f, QStringLiteral("DBCalc1"), QStringLiteral("VALOR_ADIANTAMENTO"), rpt::CalcType::Sum,
                       "VALOR_ADIANTAMENTO", top, &g, false);
    // With a sum of 300 repeated on a supplier's three rows, Max gives 300 where Sum would give
    // 900. The advance's value above differs per row, so it is summed.
    l.DBCalc7 = &total(f, QStringLiteral("DBCalc7"), QStringLiteral("TOTAL_COMPENSADO"), rpt::CalcType::Max,
                       "COMPENSADO", top, &g, true);
    l.DBCalc8 = &total(f, QStringLiteral("DBCalc8"), QStringLiteral("TOTAL_RESARCIDO"), rpt::CalcType::Max,
                       "RESARCIDO", top, &g, true);
    l.ppVariable1 = &balance(f, QStringLiteral("ppVariable1"), top);
}

void buildSummary(rpt::Report &r, AnalyticLayout &l)
{
    rpt::Band &s = r.summary();
    s.height = 8.7;
    rule(s, 0, QStringLiteral("lnTotal"));
    constexpr double top = 0.8;
    label(s, QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), QRectF(1.1, top, 15.0, 3.4), arial(8, true));
    l.DBCalc2 = &total(s, QStringLiteral("DBCalc2"), QStringLiteral("VALOR_ADIANTAMENTO"), rpt::CalcType::Sum,
                       "VALOR_ADIANTAMENTO", top, nullptr, false);
    // Reads T_COMPENSADO and not the footer's TOTAL_COMPENSADO: adding up a supplier's repeated
    // sum would count it once per row.
    l.DBCalc3 = &total(s, QStringLiteral("DBCalc3"), QStringLiteral("T_COMPENSADO"), rpt::CalcType::Sum,
                       "COMPENSADO", top, nullptr, true);
    l.DBCalc4 = &total(s, QStringLiteral("DBCalc4"), QStringLiteral("T_RESARCIDO"), rpt::CalcType::Sum,
                       "RESARCIDO", top, nullptr, true);
    l.ppVariable2 = &balance(s, QStringLiteral("ppVariable2"), top);
    rule(s, 4.5, QStringLiteral("lnTotal2"));
}

} // namespace

// The steps depend on their order: the pipeline is set before buildDetail wraps it, and the totals
// exist before the balances capture them. Both pipelines must outlive the report's printing.
AnalyticLayout AnalyticLayout::build(rpt::Report &r, rpt::DataPipeline *ppDBPipeline1,
                                     rpt::DataPipeline *ppDBPipeline3)
{
    AnalyticLayout l;
    setUpPage(r);
    r.name = QStringLiteral("ppReport1");
    r.cachePages = true;
    r.pipeline = ppDBPipeline1;

    buildHeader(r, l);

    l.ppGroup1 = &r.addGroup(QStringLiteral("CODIGO_FORNECEDOR"));
    l.ppGroup1->keepTogether = true;
    l.ppGroup1->setOutline(QStringLiteral("DESCRICAO_FORNECEDOR"));   // a node per supplier
    buildSupplierHeader(*l.ppGroup1);
    buildContinuationCaptions(r);

    // Each advance stays on one page with its movements where possible.
    l.ppGroup2 = &r.addGroup(QStringLiteral("CHAVE"));
    l.ppGroup2->keepTogether = true;

    buildDetail(r, l, ppDBPipeline3);
    buildSupplierFooter(*l.ppGroup1, l);
    buildSummary(r, l);

    rpt::Band &f = r.pageFooter();
    f.height = 6.9;
    CommonFooter footer = buildFooter(f, {QStringLiteral("ppNomeUsuario2"), 177.3, 190.5, 270.9, 282.3});
    l.ppNomeUsuario2 = footer.user;

    // The layout's script: the balances are the totals' difference.
    rpt::DBCalc *c1 = l.DBCalc1, *c7 = l.DBCalc7, *c8 = l.DBCalc8;
    // Captures the elements' pointers by value, since `l` is a local that is returned. Advances of
    // 1000 with 300 compensated and 200 reimbursed leave a balance of 500.
    l.ppVariable1->onCalc = [c1, c7, c8] { return QVariant(c1->value() - c7->value() - c8->value()); };
    rpt::DBCalc *c2 = l.DBCalc2, *c3 = l.DBCalc3, *c4 = l.DBCalc4;
    l.ppVariable2->onCalc = [c2, c3, c4] { return QVariant(c2->value() - c3->value() - c4->value()); };

    // Without rows the TOTAL line still prints its four zeros.
    prepareEmptyListing(r, ppDBPipeline1, QStringLiteral("RAZAO_FORNECEDOR"));
    // Decided when the summary prints, because whether the listing has rows isn't known while the
    // layout is built. With rows, a zero compensated or reimbursed total goes back to blank.
    r.summary().beforePrint = [c3, c4, ppDBPipeline1] {
        c3->blankWhenZero = c4->blankWhenZero = !hasNoRows(ppDBPipeline1);
    };
    return l;
}

} // namespace advances
