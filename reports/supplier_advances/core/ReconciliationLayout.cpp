/*
 * Lays out the reconciliation listing and hands back pointers to the parts a caller may still need
 * to reach. The build functions each fill one area of the report and share the x positions below,
 * so captions, lines, documents and totals stand in the same amount columns. The detail band holds
 * two sets of fields on top of each other, and a handler run before each print shows one of them
 * according to the row's TIPO_LINHA.
 */
#include "ReconciliationLayout.h"
#include "LayoutParts.h"

#include "platform/report/Band.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

namespace advances {

using namespace layout;

namespace {

// One printed field: its data field, left edge, width, alignment and display format. The format is
// held by address, so its text is first read when buildDetail runs and not while these tables are
// initialised; nullptr means no format.
struct Column
{
    const char *field;
    double x, w;
    bool right;
    const QString *format;
};

// The three amount columns, shared by lines, documents and totals.
constexpr double OpenX = 185.0, LedgerX = 218.0, DifferenceX = 251.0, AmountWidth = 32.0;

// SALDO_ABERTO, SALDO_CONTABIL and DIFERENCA are also the fields summed per account and overall,
// so renaming one here means renaming it in buildAccountGroup and buildSummary too.
const Column LineColumns[] = {
    {"DESCRICAO_FORNECEDOR", 6.9, 95.0, false, nullptr},
    {"RAZAO_EMPRESA", 103.0, 80.0, false, nullptr},
    {"SALDO_ABERTO", OpenX, AmountWidth, true, &AmountFormat},
    {"SALDO_CONTABIL", LedgerX, AmountWidth, true, &AmountFormat},
    {"DIFERENCA", DifferenceX, AmountWidth, true, &AmountFormat},
};

// The amounts take the same three columns as a line's, so VALOR_EXPLICADO prints under the caption
// of the difference. None of these fields is summed.
const Column DocumentColumns[] = {
    {"OCORRENCIA", 12.0, 50.0, false, nullptr},
    {"CHAVE_DOCUMENTO", 63.0, 38.0, false, nullptr},
    {"DATA_DOCUMENTO", 103.0, 20.0, false, &DateFormat},
    {"VALOR_RELATORIO", OpenX, AmountWidth, true, &AmountFormat},
    {"VALOR_CONTABIL", LedgerX, AmountWidth, true, &AmountFormat},
    {"VALOR_EXPLICADO", DifferenceX, AmountWidth, true, &AmountFormat},
};

struct Caption
{
    const char *text;
    double x, w;
    bool right;
};

// Each caption serves both kinds of row where they share a column, hence the paired texts. The key
// of a document, at 63.0, falls under the first caption, which spans 6.9 to 101.9.
const Caption Captions[] = {
    {"Fornecedor / Ocorrência", 6.9, 95.0, false},
    {"Empresa / Data", 103.0, 80.0, false},
    {"Saldo em aberto", OpenX, AmountWidth, true},
    {"Saldo contábil", LedgerX, AmountWidth, true},
    {"Diferença", DifferenceX, AmountWidth, true},
};

void buildHeader(rpt::Report &r, ReconciliationLayout &l)
{
    rpt::Band &h = r.pageHeader();
    h.height = 43.1;
    CommonHeader common = buildCommonHeader(
        h, {QStringLiteral("Conciliação de Adiantamentos com a Contabilidade"), QStringLiteral("imgLogoConciliacao"),
            QStringLiteral("chkPendentesConciliacao"), 223.0, QStringLiteral("chkCompensadosConciliacao"), 254.8,
            32.8});
    l.logo = common.logo;
    l.pending = common.pending;
    l.settled = common.settled;
    buildFilterLines(h, {arial(10, true), arial(10), arial(10, true, true), arial(10, false, true)}, 32.8);
    rule(h, 37.8, QStringLiteral("lnColunasTopo"));
    // Names count from 1, lblColuna1 to lblColuna5, in table order; inserting a caption renames
    // those after it. The texts carry accents and are read as UTF-8, unlike the plain field names.
    int i = 0;
    for (const Caption &c : Captions)
        label(h, QStringLiteral("lblColuna%1").arg(++i), QString::fromUtf8(c.text),
              QRectF(c.x, 38.4, c.w, FilterLineHeight), arial(10, true), alignment(c.right));
    rule(h, 42.9, QStringLiteral("lnColunas"));
}

// Both sets start at 0.3 and are 3.6 high, ending at 3.9 within a band of 4.0. They overlap on
// purpose: until the handler set in build has run, nothing here keeps them apart.
void buildDetail(rpt::Report &r, ReconciliationLayout &l)
{
    rpt::Band &d = r.detail();
    d.height = 4.0;
    for (const Column &c : LineColumns)
        l.lineFields.push_back(&textField(d, QStringLiteral("txt") + QString::fromLatin1(c.field),
                                          QString::fromLatin1(c.field), QRectF(c.x, 0.3, c.w, 3.6), arial(9),
                                          alignment(c.right), c.format ? *c.format : QString()));
    for (const Column &c : DocumentColumns)
        l.documentFields.push_back(&textField(d, QStringLiteral("txt") + QString::fromLatin1(c.field),
                                              QString::fromLatin1(c.field), QRectF(c.x, 0.3, c.w, 3.6),
                                              arial(8, false, true), alignment(c.right),
                                              c.format ? *c.format : QString()));
}

// Adds the sum of one field in an amount column. With a group the sum starts again for each of its
// groups and its name ends in Conta, as in calcSALDO_ABERTOConta; with nullptr it runs through the
// whole listing as calcSALDO_ABERTO. The suffix keeps the two names distinct.
rpt::DBCalc &sum(rpt::Band &band, const char *field, double x, double top, rpt::Group *reset)
{
    rpt::DBCalc &calc = band.addDBCalc(QString::fromLatin1(field), rpt::CalcType::Sum,
                                       QRectF(x, top, AmountWidth, 4.3), arial(9, true), Qt::AlignRight, AmountFormat);
    calc.name = QStringLiteral("calc%1%2").arg(QString::fromLatin1(field), reset ? QStringLiteral("Conta") : QString());
    calc.resetGroup = reset;
    return calc;
}

// Groups by CONTA but shows DESCRICAO_CONTA, in the header and in the outline. l.account has to be
// set first, since the footer's sums reset on it.
void buildAccountGroup(rpt::Report &r, ReconciliationLayout &l)
{
    l.account = &r.addGroup(QStringLiteral("CONTA"));
    l.account->setOutline(QStringLiteral("DESCRICAO_CONTA"));
    l.account->keepTogether = true;
    rpt::Band &h = l.account->header();
    h.height = 7.0;
    rpt::Shape &bar = h.addShape(QRectF(0, 1.2, PrintableWidth, 5.3), QColor(192, 192, 192), false);
    bar.name = QStringLiteral("shpConta");
    label(h, QStringLiteral("lblConta"), QStringLiteral("Conta contábil:"), QRectF(0, 1.7, 27.2, 4.4), arial(10),
          Qt::AlignRight);
    textField(h, QStringLiteral("txtDescricaoConta"), QStringLiteral("DESCRICAO_CONTA"), QRectF(27.9, 1.7, 200.0, 4.4),
              arial(10, true));

    rpt::Band &f = l.account->footer();
    f.height = 7.0;
    // Spans the three amount columns exactly: 251 + 32 - 185 = 98 wide, from 185 to 283.
    f.addLine(QRectF(OpenX, 0.5, DifferenceX + AmountWidth - OpenX, 0.3), rpt::LinePosition::Top).name =
        QStringLiteral("lnTotalConta");
    label(f, QStringLiteral("lblTotalConta"), QStringLiteral("Total da conta"), QRectF(6.9, 1.0, 60.0, 4.3),
          arial(9, true));
    sum(f, "SALDO_ABERTO", OpenX, 1.0, l.account);
    sum(f, "SALDO_CONTABIL", LedgerX, 1.0, l.account);
    sum(f, "DIFERENCA", DifferenceX, 1.0, l.account);
}

// Only these overall sums are kept in the result; those of the account footer are reached through
// their group or name.
void buildSummary(rpt::Report &r, ReconciliationLayout &l)
{
    rpt::Band &s = r.summary();
    s.height = 11.4;
    rule(s, 0, QStringLiteral("lnTotal"));
    label(s, QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), QRectF(6.9, 0.5, 30.0, 4.3), arial(10, true));
    l.openTotal = &sum(s, "SALDO_ABERTO", OpenX, 0.5, nullptr);
    l.ledgerTotal = &sum(s, "SALDO_CONTABIL", LedgerX, 0.5, nullptr);
    l.differenceTotal = &sum(s, "DIFERENCA", DifferenceX, 0.5, nullptr);
    rule(s, 5.0, QStringLiteral("lnTotal2"));
}

} // namespace

// The result holds plain pointers to components that belong to the report's bands, so it is of use
// only while the report keeps them.
ReconciliationLayout ReconciliationLayout::build(rpt::Report &r, rpt::DataPipeline *pipeline)
{
    ReconciliationLayout l;
    setUpPage(r);
    r.pipeline = pipeline;
    buildHeader(r, l);
    buildAccountGroup(r, l);
    buildDetail(r, l);
    buildSummary(r, l);

    rpt::Band &f = r.pageFooter();
    f.height = 9.5;
    l.user = buildFooter(f, {QStringLiteral("lblUsuarioConciliacao"), 172.2, 184.7, 270.1, 281.5}).user;
    prepareEmptyListing(r, pipeline, QStringLiteral("RAZAO_FORNECEDOR_SINTETICO"));

    // A line or a document: the row says which fields print.
    auto lineFields = l.lineFields;
    auto documentFields = l.documentFields;
    // Captures copies of the two vectors, because l is local and the handler runs after build has
    // returned. The pipeline is captured as a pointer and must still exist when the report prints.
    r.detail().beforePrint = [pipeline, lineFields, documentFields] {
        // Anything but L, a null included, counts as a document. Both sets are assigned for each
        // row, as visibility left from the row before would otherwise remain.
        const bool line = pipeline->value(QStringLiteral("TIPO_LINHA")).toString() == QLatin1String("L");
        for (rpt::Component *c : lineFields)
            c->visible = line;
        for (rpt::Component *c : documentFields)
            c->visible = !line;
    };
    return l;
}

} // namespace advances
