/*
 * Lays out the synthetic listing from one table of columns, which drives the captions in the page
 * header, the fields in the detail band and the sums in the summary. build sets up the page, fills
 * the bands in turn and collects pointers to the components that callers need later. Those
 * pointers refer to components held by the report, so they are valid only as long as it is.
 */
#include "SyntheticLayout.h"
#include "LayoutParts.h"

#include "platform/report/Band.h"
#include "platform/report/Report.h"

namespace advances {

using namespace layout;

namespace {

// One column across the three bands; x and w are millimetres and shared by all of them, which
// keeps caption, value and sum aligned.
struct Column
{
    const char *caption;
    double x, w;
    bool right;
    const char *field;
    // Null for plain text. A column with a total needs a format, because buildSummary dereferences
    // it unchecked.
    const QString *format;
    const char *total;   // name of the summary's sum, none for the supplier
};

const Column Columns[] = {
    {"Fornecedor", 6.9, 98.7, false, "DESCRICAO_FORNECEDOR", nullptr, nullptr},
    {"Total", 106.9, 25.9, true, "VALOR_ADIANTAMENTO", &AmountFormat, "DBCalc5"},
    {" % ", 134.1, 23.5, true, "PERCENTUAL", &PercentFormat, "DBCalc6"},
    {"Compensado", 159.0, 25.9, true, "COMPENSADO", &AmountFormat, "DBCalc9"},
    {"Ressarcido", 186.5, 25.9, true, "RESARCIDO", &AmountFormat, "DBCalc10"},
    {"Saldo", 213.8, 25.9, true, "SALDO", &AmountFormat, "DBCalc11"},
};

void buildHeader(rpt::Report &r, SyntheticLayout &l)
{
    rpt::Band &h = r.pageHeader();
    h.height = 43.1;
    CommonHeader common = buildCommonHeader(
        h, {QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Sintético"), QStringLiteral("ppImage1"),
            QStringLiteral("myCheckBox3"), 223.0, QStringLiteral("myCheckBox4"), 254.8, 32.8});
    l.ppImage1 = common.logo;
    l.myCheckBox3 = common.pending;
    l.myCheckBox4 = common.settled;

    buildFilterLines(h, {arial(10, true), arial(10), arial(10, true, true), arial(10, false, true)}, 32.8);
    constexpr double lh = FilterLineHeight;

    rule(h, 37.8, QStringLiteral("lnColunasTopo"));
    int i = 0;
    // The labels are numbered from 1 in table order, so inserting a column renames the captions
    // after it.
    for (const Column &c : Columns)
        label(h, QStringLiteral("lblColuna%1").arg(++i), QString::fromUtf8(c.caption), QRectF(c.x, 38.4, c.w, lh),
              arial(10, true), alignment(c.right));
    rule(h, 42.9, QStringLiteral("lnColunas"));
}

void buildDetail(rpt::Report &r)
{
    rpt::Band &d = r.detail();
    d.height = 4.0;
    for (const Column &c : Columns)
        textField(d, QStringLiteral("txt") + QString::fromLatin1(c.field), QString::fromLatin1(c.field),
                  QRectF(c.x, 0.3, c.w, 3.6), arial(9), alignment(c.right), c.format ? *c.format : QString());
}

void buildSummary(rpt::Report &r, SyntheticLayout &l)
{
    rpt::Band &s = r.summary();
    s.height = 11.4;
    rule(s, 0, QStringLiteral("lnTotal"));
    constexpr double top = 0.5;
    label(s, QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), QRectF(6.9, top, 30.0, 4.3), arial(10, true));
    for (const Column &c : Columns) {
        // The supplier column has neither total nor format; skipping it here also avoids
        // dereferencing its null format.
        if (!c.total)
            continue;
        rpt::DBCalc &calc = s.addDBCalc(QString::fromLatin1(c.field), rpt::CalcType::Sum, QRectF(c.x, top, c.w, 4.3),
                                        arial(10, true), Qt::AlignRight, *c.format);
        calc.name = QString::fromLatin1(c.total);
        const QString field = QString::fromLatin1(c.field);
        // The last branch takes whatever is left, today SALDO. A new summed column needs a branch
        // of its own, or it would overwrite DBCalc11.
        if (field == QLatin1String("VALOR_ADIANTAMENTO"))
            l.DBCalc5 = &calc;
        else if (field == QLatin1String("PERCENTUAL"))
            l.DBCalc6 = &calc;
        else if (field == QLatin1String("COMPENSADO"))
            l.DBCalc9 = &calc;
        else if (field == QLatin1String("RESARCIDO"))
            l.DBCalc10 = &calc;
        else
            l.DBCalc11 = &calc;
    }
    rule(s, 5.0, QStringLiteral("lnTotal2"));
}

} // namespace

SyntheticLayout SyntheticLayout::build(rpt::Report &r, rpt::DataPipeline *ppDBPipeline2)
{
    SyntheticLayout l;
    setUpPage(r);
    r.name = QStringLiteral("ppReport2");
    r.pipeline = ppDBPipeline2;

    buildHeader(r, l);
    buildDetail(r);
    buildSummary(r, l);

    rpt::Band &f = r.pageFooter();
    f.height = 9.5;
    CommonFooter footer = buildFooter(f, {QStringLiteral("ppNomeUsuario1"), 172.2, 184.7, 270.1, 281.5});
    l.ppNomeUsuario1 = footer.user;
    // Comes after buildHeader, whose filter fields must already exist to get their twin labels.
    prepareEmptyListing(r, ppDBPipeline2, QStringLiteral("RAZAO_FORNECEDOR_SINTETICO"));
    return l;
}

} // namespace advances
