/*
 * Builds the ageing report once with a slot for each possible bucket, then fits it to a run's
 * table. build() creates the bands and keeps pointers to the components that vary; arrange() sets
 * their columns, texts and visibility, so it has to follow build() and come before the report
 * prints. places() works out the columns once per run, and captions, lines and totals share the
 * result, which keeps them aligned. The supplier lines print from the pipeline, while totals,
 * shares and chart are written straight from the table.
 */
#include "AgeingLayout.h"
#include "AgeingTable.h"
#include "LayoutParts.h"

#include "platform/report/Band.h"
#include "platform/report/BarChart.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Report.h"

namespace advances {

using namespace layout;

namespace {

constexpr double CompanyWidth = 14.0;
constexpr double CountWidth = 13.0;
constexpr double BucketWidth = 23.0;
constexpr double TotalWidth = 26.0;
constexpr double Gap = 1.5;
constexpr double ChartHeight = 76.0;
// Counted from the top of the caption text: the bottom rule lies 4.8 below it and 0.6 remains
// under that. The 0.6 above the text, for the top rule, is added separately.
constexpr double CaptionHeight = 5.4;

// Where each column lies for a run: x and width, left to right.
struct Places
{
    // The company's box stays null in a run without that column, which place() takes as hidden.
    QRectF company, supplier, count, total;
    // Holds the run's buckets only, so it can be shorter than MaxBuckets: check the size before
    // indexing by slot.
    std::vector<QRectF> buckets;
};

Places places(int buckets, bool withCompany, double top, double height)
{
    Places p;
    double x = 0;
    if (withCompany) {
        p.company = QRectF(x, top, CompanyWidth, height);
        x += CompanyWidth + Gap;
    }
    const double numbers = CountWidth + Gap + buckets * (BucketWidth + Gap) + TotalWidth;
    p.supplier = QRectF(x, top, PrintableWidth - numbers - x - Gap, height);
    x = p.supplier.right() + Gap;
    p.count = QRectF(x, top, CountWidth, height);
    x += CountWidth + Gap;
    for (int b = 0; b < buckets; ++b) {
        p.buckets.emplace_back(x, top, BucketWidth, height);
        x += BucketWidth + Gap;
    }
    p.total = QRectF(x, top, TotalWidth, height);
    return p;
}

// A component moved to its column for the run, hidden when the run has none.
template <class T>
void place(T *c, const QRectF &box)
{
    // isNull() needs both width and height to be zero, so the zero-height boxes from arrange()
    // still count as columns. isEmpty() would hide every one of them.
    c->visible = !box.isNull();
    if (c->visible)
        c->geometry = QRectF(box.x(), c->geometry.y(), box.width(), c->geometry.height());
}

// Serves both caption rows; the prefix keeps their component names apart. The x of 0 and the width
// of 10 are placeholders until placeCaptions() runs, and only the vertical positions hold from
// here.
AgeingLayout::Captions buildCaptions(rpt::Band &band, double top, const QString &prefix)
{
    AgeingLayout::Captions c;
    const rpt::Font f = arial(8, true);
    const QRectF box(0, top, 10, 4.4);
    auto caption = [&](const QString &name, const QString &text, Qt::Alignment align) {
        rpt::Label &l = label(band, prefix + name, text, box, f, align);
        l.elide = true;
        return &l;
    };
    c.company = caption(QStringLiteral("Empresa"), QStringLiteral("Empresa"), Qt::AlignHCenter);
    c.supplier = caption(QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor"), Qt::AlignLeft);
    c.count = caption(QStringLiteral("Quantidade"), QStringLiteral("Qtde."), Qt::AlignRight);
    // Every slot gets a label, since the number of buckets is known only in arrange(). The text
    // stays empty until then.
    for (int b = 0; b < ageing::MaxBuckets; ++b)
        c.buckets[size_t(b)] = caption(QStringLiteral("Faixa%1").arg(b), QString(), Qt::AlignRight);
    c.total = caption(QStringLiteral("Total"), QStringLiteral("Total"), Qt::AlignRight);
    c.topRule = &rule(band, top - 0.6, prefix + QStringLiteral("lnColunasTopo"));
    c.bottomRule = &rule(band, top + 4.8, prefix + QStringLiteral("lnColunas"));
    return c;
}

void placeCaptions(AgeingLayout::Captions &c, const Places &p, const QStringList &bucketCaptions)
{
    place(c.company, p.company);
    place(c.supplier, p.supplier);
    place(c.count, p.count);
    // Runs over all slots, not just the run's buckets, so a slot used by an earlier, wider run is
    // hidden and its caption cleared.
    for (int b = 0; b < ageing::MaxBuckets; ++b) {
        const bool shown = b < int(p.buckets.size());
        place(c.buckets[size_t(b)], shown ? p.buckets[size_t(b)] : QRectF());
        c.buckets[size_t(b)]->text = shown ? bucketCaptions[b] : QString();
    }
    place(c.total, p.total);
}

// The loop at the end binds every DBText in the band to the header's row, including those the
// shared helpers added. A field added after that loop would miss the binding.
void buildHeader(rpt::Report &r, AgeingLayout &l, rpt::DataPipeline *header)
{
    rpt::Band &h = r.pageHeader();
    h.height = 42.2;
    CommonHeader common = buildCommonHeader(
        h, {QStringLiteral("Adiantamentos em Aberto por Idade"), QStringLiteral("ppImage3"),
            QStringLiteral("myCheckBox5"), 223.0, QStringLiteral("myCheckBox6"), 254.8, 32.8});
    l.ppImage3 = common.logo;
    l.myCheckBox5 = common.pending;
    l.myCheckBox6 = common.settled;

    const rpt::Font labelFont = arial(10, true), valueFont = arial(10);
    buildFilterLines(h, {labelFont, valueFont, arial(10, true, true), arial(10, false, true)}, 32.8);
    constexpr double lh = FilterLineHeight;
    label(h, QStringLiteral("lblDataBase"), QStringLiteral("Data Base:"), QRectF(0, 37.3, 27.2, lh), labelFont,
          Qt::AlignRight);
    textField(h, QStringLiteral("txtDataBase"), QStringLiteral("DATA_BASE"), QRectF(27.5, 37.3, 18.6, lh), valueFont,
              Qt::AlignLeft, DateFormat);
    label(h, QStringLiteral("lblFaixas"), QStringLiteral("Faixas (dias):"), QRectF(120.0, 37.3, 35.6, lh),
          arial(10, true, true), Qt::AlignRight);
    textField(h, QStringLiteral("txtFaixas"), QStringLiteral("FAIXAS"), QRectF(156.9, 37.3, 64.0, lh),
              arial(10, false, true));
    // The filters are the run's, whatever line prints below.
    for (const auto &c : h.components())
        if (auto *field = dynamic_cast<rpt::DBText *>(c.get()))
            field->pipeline = header;
}

void buildTitle(rpt::Report &r, AgeingLayout &l)
{
    rpt::Band &t = r.title();
    l.title = &t;
    t.height = ChartHeight + CaptionHeight + 1.0;
    l.chart = &t.add<rpt::BarChart>(QRectF(0, 1.0, PrintableWidth, ChartHeight - 2.0));
    l.chart->name = QStringLiteral("chtFaixas");
    l.chart->font = arial(8);
    // Lies over the chart's own area; arrange() shows exactly one of the two.
    l.noRows = &label(t, QStringLiteral("lblSemLinhas"), NoRowsNotice, QRectF(1.1, 1.5, 200.0, 4.0), arial(9, true));
    l.firstCaptions = buildCaptions(t, ChartHeight + 0.6, QStringLiteral("lblPrimeira"));
}

// The field names given here must match lineFields(), as they are how each component finds its
// value. Horizontal boxes are placeholders, as in the captions.
void buildDetail(rpt::Report &r, AgeingLayout &l)
{
    rpt::Band &d = r.detail();
    d.height = 4.0;
    const rpt::Font f = arial(8);
    auto field = [&](const QString &name, Qt::Alignment align, const QString &format = {}) {
        rpt::DBText &t = textField(d, QStringLiteral("txt") + name, name, QRectF(0, 0.3, 10, 3.4), f, align, format);
        t.elide = true;
        return &t;
    };
    l.companyField = field(QStringLiteral("CODIGO_EMPRESA"), Qt::AlignHCenter);
    l.supplierField = field(QStringLiteral("DESCRICAO_FORNECEDOR"), Qt::AlignLeft);
    l.countField = field(QStringLiteral("QUANTIDADE"), Qt::AlignRight);
    for (int b = 0; b < ageing::MaxBuckets; ++b) {
        l.bucketFields[size_t(b)] = field(QStringLiteral("B%1").arg(b), Qt::AlignRight, AmountFormat);
        // A bucket where the supplier has nothing prints blank, so the filled ones stand out; the
        // total has no such setting.
        l.bucketFields[size_t(b)]->blankWhenZero = true;
    }
    l.totalField = field(QStringLiteral("TOTAL"), Qt::AlignRight, AmountFormat);
}

void buildSummary(rpt::Report &r, AgeingLayout &l)
{
    rpt::Band &s = r.summary();
    s.height = 10.6;
    rule(s, 0, QStringLiteral("lnTotal"));
    const rpt::Font f = arial(8, true);
    // These are plain labels, not calculated fields: arrange() writes their text, so they show the
    // table's exact sums.
    auto value = [&](const QString &name, double top) {
        rpt::Label &v = label(s, name, QString(), QRectF(0, top, 10, 3.6), f, Qt::AlignRight);
        v.elide = true;
        return &v;
    };
    label(s, QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), QRectF(1.1, 0.6, 40.0, 3.6), f);
    label(s, QStringLiteral("lblParticipacao"), QStringLiteral("% do total"), QRectF(1.1, 5.0, 40.0, 3.6), f);
    l.countTotal = value(QStringLiteral("lblTotalQuantidade"), 0.6);
    for (int b = 0; b < ageing::MaxBuckets; ++b) {
        l.bucketTotals[size_t(b)] = value(QStringLiteral("lblTotalFaixa%1").arg(b), 0.6);
        // The share sits 4.4 below its bucket's total, in the same column. The count has no share.
        l.bucketShares[size_t(b)] = value(QStringLiteral("lblParticipacaoFaixa%1").arg(b), 5.0);
    }
    l.grandTotal = value(QStringLiteral("lblTotalGeral"), 0.6);
    l.grandShare = value(QStringLiteral("lblParticipacaoGeral"), 5.0);
    rule(s, 9.4, QStringLiteral("lnTotal2"));
}

} // namespace

// Lists all the bucket slots whatever the run uses, so the pipeline's fields need not change with
// the limits.
QStringList AgeingLayout::lineFields()
{
    QStringList f{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DESCRICAO_FORNECEDOR"), QStringLiteral("QUANTIDADE")};
    for (int b = 0; b < ageing::MaxBuckets; ++b)
        f << QStringLiteral("B%1").arg(b);
    f << QStringLiteral("TOTAL");
    return f;
}

QStringList AgeingLayout::headerFields()
{
    return {QStringLiteral("RAZAO_SOCIAL_EMPRESA"), QStringLiteral("RAZAO_FORNECEDOR"),
            QStringLiteral("CONTA_CONTABIL"),       QStringLiteral("P_ORDEM_COMPRA"),
            QStringLiteral("P_ORDEM_VENDA"),        QStringLiteral("DATA_INICIAL"),
            QStringLiteral("DATA_FINAL"),           QStringLiteral("DATA_BASE"),
            QStringLiteral("FAIXAS")};
}

// The returned struct holds plain pointers into the report's components, so it must not be used
// after the report is gone.
AgeingLayout AgeingLayout::build(rpt::Report &r, rpt::DataPipeline *lines, rpt::DataPipeline *header)
{
    AgeingLayout l;
    setUpPage(r);
    r.name = QStringLiteral("ppReport3");
    r.pipeline = lines;
    buildHeader(r, l, header);
    buildTitle(r, l);
    rpt::Band &c = r.columnHeader();
    c.height = CaptionHeight + 0.6;
    l.captions = buildCaptions(c, 0.6, QStringLiteral("lblColuna"));
    buildDetail(r, l);
    buildSummary(r, l);

    rpt::Band &f = r.pageFooter();
    f.height = 9.5;
    CommonFooter footer = buildFooter(f, {QStringLiteral("ppNomeUsuario3"), 172.2, 184.7, 270.1, 281.5});
    l.ppNomeUsuario3 = footer.user;
    return l;
}

// Can be called again for another run: each position is set absolutely, visibility is set both
// ways and the chart is refilled, so nothing adds up from the run before.
void AgeingLayout::arrange(const AgeingTable &table, bool withCompany)
{
    const int buckets = table.bucketCount();
    const QStringList bucketCaptions = ageing::bucketCaptions(table.limits());
    // Top and height are zero because place() takes only x and width from these boxes and keeps
    // each component's own vertical position.
    const Places p = places(buckets, withCompany, 0, 0);
    placeCaptions(firstCaptions, p, bucketCaptions);
    placeCaptions(captions, p, bucketCaptions);

    place(companyField, p.company);
    place(supplierField, p.supplier);
    place(countField, p.count);
    place(totalField, p.total);
    const rpt::DisplayFormat amount(AmountFormat), percent(PercentFormat);
    place(countTotal, p.count);
    countTotal->text = QString::number(table.count());
    // Slots past the run's buckets get a null box and are hidden. Their old text may remain, but
    // the table must not be read for them, as it has no such bucket.
    for (int b = 0; b < ageing::MaxBuckets; ++b) {
        const QRectF box = b < buckets ? p.buckets[size_t(b)] : QRectF();
        place(bucketFields[size_t(b)], box);
        place(bucketTotals[size_t(b)], box);
        place(bucketShares[size_t(b)], box);
        if (b < buckets) {
            bucketTotals[size_t(b)]->text = amount.formatNumber(AgeingTable::amount(table.bucketTotals()[size_t(b)]));
            bucketShares[size_t(b)]->text = percent.formatNumber(table.share(b));
        }
    }
    place(grandTotal, p.total);
    place(grandShare, p.total);
    grandTotal->text = amount.formatNumber(AgeingTable::amount(table.total()));
    // The total can be zero with lines present, when positive and negative balances cancel out.
    // The bucket shares are then 0 as well, so the sum must not claim 100.
    grandShare->text = percent.formatNumber(table.total() == 0 ? 0.0 : 100.0);

    // The chart: a bar per bucket, a stack per large supplier and the rest.
    const bool empty = table.lines().empty();
    // Decided by the lines, not by the total, for the same reason.
    chart->visible = !empty;
    noRows->visible = empty;
    chart->categories = bucketCaptions;
    chart->series.clear();
    // With the default limit this gives at most six series: five suppliers and the rest. Values go
    // from cents to currency units only here, after the summing.
    for (const AgeingTable::Series &s : table.chartSeries()) {
        rpt::BarChart::Series series{s.name, QColor(), {}};
        for (qint64 c : s.cents)
            series.values.push_back(AgeingTable::amount(c));
        chart->series.push_back(std::move(series));
    }
    // Without lines the notice takes the chart's place, the captions under it.
    const double top = empty ? 6.6 : ChartHeight + 0.6;
    // The band shrinks with its content: 6.6 + 5.4 = 12.0 without lines, 76.6 + 5.4 = 82.0 with
    // the chart.
    title->height = top + CaptionHeight;
    for (rpt::Label *c : {firstCaptions.company, firstCaptions.supplier, firstCaptions.count, firstCaptions.total})
        c->geometry.moveTop(top);
    for (rpt::Label *c : firstCaptions.buckets)
        c->geometry.moveTop(top);
    // The offsets repeat those in buildCaptions(); change them together, or the rules drift from
    // the text.
    firstCaptions.topRule->geometry.moveTop(top - 0.6);
    firstCaptions.bottomRule->geometry.moveTop(top + 4.8);
}

} // namespace advances
