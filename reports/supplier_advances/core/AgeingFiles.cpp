/*
 * Writes the ageing table as CSV or as a workbook, both under the same titles, so a column means
 * the same in either file. The CSV is built whole in memory and written once. The workbook is
 * filled downwards with one running row number: lines, totals, shares, then the figures the chart
 * draws from. Amounts stay in whole cents until the moment a cell or field is written.
 */
#include "AgeingFiles.h"
#include "AgeLimits.h"
#include "AgeingTable.h"

#include "platform/output/ListingWriter.h"
#include "platform/output/OutputFile.h"
#include "platform/output/XlsxWorkbook.h"

#include <QCoreApplication>
#include <algorithm>

namespace advances {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("TF_RelAcompanhamentoAdiantFornec", source);
}

// Both writers fill their fields by position, so a change of order here must be made in each of
// them as well.
QStringList titles(const AgeingTable &table)
{
    return QStringList{QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                       QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_EMPRESA"),
                       QStringLiteral("QUANTIDADE")}
         + ageing::bucketColumns(table.limits()) + QStringList{QStringLiteral("TOTAL")};
}

// Counts the titles placed before the buckets in titles(); the two must change together, or
// amounts land under the wrong headings.
constexpr int FirstBucketColumn = 5;

} // namespace

void writeAgeingCsv(const AgeingTable &table, output::OutputFile &out)
{
    QString csv;
    // Each field is followed by a semicolon, so the last one is dropped before the line break;
    // call it only after at least one field.
    auto endLine = [&csv] {
        csv.chop(1);
        csv += u'\n';
    };
    for (const QString &t : titles(table)) {
        output::appendCsvField(csv, t);
        csv += u';';
    }
    endLine();
    for (const AgeingTable::Line &l : table.lines()) {
        for (const QString &field : {QString::number(l.supplier), l.supplierName, QString::number(l.company),
                                     l.companyName, QString::number(l.count)}) {
            output::appendCsvField(csv, field);
            csv += u';';
        }
        for (qint64 c : l.cents)
            csv += output::numberText(AgeingTable::amount(c)) + u';';
        csv += output::numberText(AgeingTable::amount(l.total)) + u';';
        endLine();
    }
    out.write(csv.toUtf8());
}

void writeAgeingXlsx(const AgeingTable &table, output::OutputFile &out)
{
    output::XlsxWorkbook book(out);
    book.addSheet(text("Por Idade"));
    lxw_format *bold = book.format({}, true);
    lxw_format *amount = book.format(QStringLiteral("#,##0.00"));
    lxw_format *boldAmount = book.format(QStringLiteral("#,##0.00"), true);
    lxw_format *share = book.format(QStringLiteral("0.00%"), true);

    const QStringList columns = titles(table);
    const int buckets = table.bucketCount();
    // Limits 30,60 make four buckets, in columns 5 to 8 counted from zero, with the total in
    // column 9.
    const int totalColumn = FirstBucketColumn + buckets;
    std::vector<double> width(size_t(columns.size()), output::XlsxWorkbook::DefaultColumnWidth);
    // Widths only grow, up to 60: a 20-character name asks for 22, a 100-character one stops at
    // 60.
    auto widen = [&width](int c, qsizetype size) { width[size_t(c)] = std::min(60.0, std::max(width[size_t(c)], size + 2.0)); };
    for (int c = 0; c < columns.size(); ++c) {
        book.writeString(0, c, columns[c], bold);
        widen(c, columns[c].size());
    }

    int row = 0;
    for (const AgeingTable::Line &l : table.lines()) {
        ++row;
        book.writeNumber(row, 0, double(l.supplier));
        book.writeString(row, 1, l.supplierName);
        widen(1, l.supplierName.size());
        book.writeNumber(row, 2, double(l.company));
        book.writeString(row, 3, l.companyName);
        widen(3, l.companyName.size());
        book.writeNumber(row, 4, l.count);
        for (int b = 0; b < buckets; ++b)
            book.writeNumber(row, FirstBucketColumn + b, AgeingTable::amount(l.cents[size_t(b)]), amount);
        book.writeNumber(row, totalColumn, AgeingTable::amount(l.total), amount);
    }
    // Amounts are not measured as they are written; this reserves a width of at least 18 for each
    // amount column.
    for (int c = FirstBucketColumn; c <= totalColumn; ++c)
        widen(c, 16);

    // The totals and each bucket's share of them.
    ++row;
    book.writeString(row, 1, QStringLiteral("TOTAL"), bold);
    book.writeNumber(row, 4, table.count(), bold);
    for (int b = 0; b < buckets; ++b)
        book.writeNumber(row, FirstBucketColumn + b, AgeingTable::amount(table.bucketTotals()[size_t(b)]), boldAmount);
    book.writeNumber(row, totalColumn, AgeingTable::amount(table.total()), boldAmount);
    ++row;
    book.writeString(row, 1, text("% do total"), bold);
    // The percent format multiplies by 100 on display, so a share of 25 is stored as 0.25 and
    // reads 25.00%.
    for (int b = 0; b < buckets; ++b)
        book.writeNumber(row, FirstBucketColumn + b, table.share(b) / 100.0, share);
    // With a total of zero there is nothing to share out, so the cell shows 0% instead of 100%.
    book.writeNumber(row, totalColumn, table.total() == 0 ? 0.0 : 1.0, share);

    // The chart's data: the largest suppliers apart, the rest together.
    row += 2;
    // Kept apart because `row` moves on with each series, while the chart still needs this row for
    // its categories.
    const int captionsRow = row;
    book.writeString(row, 1, text("Gráfico: maiores fornecedores"), bold);
    const QStringList captions = ageing::bucketCaptions(table.limits());
    for (int b = 0; b < buckets; ++b)
        book.writeString(row, FirstBucketColumn + b, captions[b], bold);
    output::XlsxWorkbook::StackedColumnChart chart;
    for (const AgeingTable::Series &s : table.chartSeries()) {
        ++row;
        book.writeString(row, 1, s.name);
        widen(1, s.name.size());
        for (int b = 0; b < buckets; ++b)
            book.writeNumber(row, FirstBucketColumn + b, AgeingTable::amount(s.cents[size_t(b)]), amount);
        // The chart is given the rows its series were written to, so it draws from the sheet's own
        // cells.
        chart.seriesRows.push_back(row);
    }

    // Set only now, once the lines and the series names have had their chance to widen the
    // columns.
    for (int c = 0; c < columns.size(); ++c)
        book.setColumnWidth(c, width[size_t(c)]);
    book.freezePanes(1, 0);
    chart.title = text("Adiantamentos em Aberto por Idade");
    chart.categoriesRow = captionsRow;
    chart.firstCol = FirstBucketColumn;
    // Ends at the last bucket, so the total column is not drawn as one more category.
    chart.lastCol = FirstBucketColumn + buckets - 1;
    chart.nameCol = 1;
    chart.row = 1;
    // Leaves one empty column between the total and the chart.
    chart.col = totalColumn + 2;
    chart.xScale = 1.8;
    chart.yScale = 1.6;
    if (!chart.seriesRows.empty())
        book.insertChart(chart);
    book.save();
}

} // namespace advances
