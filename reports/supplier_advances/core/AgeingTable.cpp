/*
 * Sums open advances into one line per supplier and company, split by age bucket, with running
 * totals over all lines. addListing() turns each row into a balance in cents and hands it to
 * addAdvance(), which keeps the sums in step; share() and chartSeries() only read them. The rows
 * must come grouped by supplier and then company, because only the latest line is compared.
 */
#include "AgeingTable.h"
#include "AgeLimits.h"

#include "platform/db/Query.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace advances {

// The size of m_totals, fixed here, is the bucket count that every line and chart series copies.
AgeingTable::AgeingTable(const std::vector<int> &limits, const QDate &base)
    : m_limits(limits), m_base(base), m_totals(size_t(ageing::bucketCount(limits)), 0)
{
}

// Rounds instead of truncating: 0.29 * 100.0 falls just under 29 in binary, and a plain cast would
// give 28.
qint64 AgeingTable::cents(double amount)
{
    return qint64(std::llround(amount * 100.0));
}

void AgeingTable::addAdvance(qint64 supplier, const QString &supplierName, qint64 company,
                             const QString &companyName, const QDate &date, qint64 balanceCents)
{
    // Tested before a line is made, so a supplier with nothing open gets no empty line. Negative
    // balances do pass.
    if (balanceCents == 0)
        return;
    // The advances come supplier by supplier, company by company.
    if (m_lines.empty() || m_lines.back().supplier != supplier || m_lines.back().company != company) {
        Line l;
        l.supplier = supplier;
        l.supplierName = supplierName;
        l.company = company;
        l.companyName = companyName;
        l.cents.assign(m_totals.size(), 0);
        m_lines.push_back(std::move(l));
    }
    // Days are positive for dates before the base date and negative after it. QDate gives 0 when
    // either date is invalid.
    const int bucket = ageing::bucketOf(date.daysTo(m_base), m_limits);
    // Taken after the push_back above, which may move the lines in memory.
    Line &l = m_lines.back();
    ++l.count;
    l.cents[size_t(bucket)] += balanceCents;
    l.total += balanceCents;
    m_totals[size_t(bucket)] += balanceCents;
    m_total += balanceCents;
    ++m_count;
}

void AgeingTable::addListing(db::Query &q, const std::function<void(int)> &progress)
{
    const int supplier = q.fieldIndex(QStringLiteral("codigo_fornecedor"));
    const int supplierName = q.fieldIndex(QStringLiteral("razao_social"));
    const int company = q.fieldIndex(QStringLiteral("codigo_empresa"));
    const int companyName = q.fieldIndex(QStringLiteral("razao_empresa"));
    const int date = q.fieldIndex(QStringLiteral("data"));
    const int value = q.fieldIndex(QStringLiteral("valor_adiantamento"));
    const int compensated = q.fieldIndex(QStringLiteral("t_compensado"));
    const int reimbursed = q.fieldIndex(QStringLiteral("t_resarcido"));
    int rows = 0;
    for (q.first(); !q.eof(); q.next()) {
        // The analytic line's balance: each amount is already in cents.
        const qint64 balance = cents(q.value(value).toDouble()) - cents(q.value(compensated).toDouble())
                             - cents(q.value(reimbursed).toDouble());
        addAdvance(q.value(supplier).toLongLong(), q.value(supplierName).toString(), q.value(company).toLongLong(),
                   q.value(companyName).toString(), q.value(date).toDate(), balance);
        // Read once: the rows behind are let go.
        q.releaseRowsBefore(q.recNo());
        // Counts every row read, including those left out for a zero balance. The test is needed
        // because calling an empty std::function throws.
        if (progress)
            progress(++rows);
    }
}

double AgeingTable::share(int bucket) const
{
    // 2500 of 10000 cents gives 25.0. The bucket is not range-checked.
    return m_total == 0 ? 0.0 : double(m_totals[size_t(bucket)]) * 100.0 / double(m_total);
}

std::vector<AgeingTable::Series> AgeingTable::chartSeries(int top) const
{
    // Each supplier's lines (one per company, one after the other) summed,
    // in the listing's order.
    std::vector<Series> suppliers;
    std::vector<qint64> totals;
    qint64 last = 0;
    for (const Line &l : m_lines) {
        // The empty() test covers a first supplier whose code is 0, equal to the initial value of
        // last.
        if (suppliers.empty() || l.supplier != last) {
            last = l.supplier;
            suppliers.push_back({QString::number(l.supplier) + QStringLiteral(" - ") + l.supplierName,
                                 std::vector<qint64>(m_totals.size(), 0)});
            totals.push_back(0);
        }
        for (size_t b = 0; b < l.cents.size(); ++b)
            suppliers.back().cents[b] += l.cents[b];
        totals.back() += l.total;
    }
    std::vector<size_t> order(suppliers.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts indexes, so names and totals stay matched; being stable, it leaves ties in listing
    // order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return totals[a] > totals[b]; });

    std::vector<Series> chart;
    Series rest{QCoreApplication::translate("TF_RelAcompanhamentoAdiantFornec", "Demais"),
                std::vector<qint64>(m_totals.size(), 0)};
    bool anyRest = false;
    for (size_t k = 0; k < order.size(); ++k) {
        if (int(k) < top) {
            chart.push_back(std::move(suppliers[order[k]]));
            continue;
        }
        anyRest = true;
        for (size_t b = 0; b < rest.cents.size(); ++b)
            rest.cents[b] += suppliers[order[k]].cents[b];
    }
    // Seven suppliers with a top of 5 give six series; with five or fewer no rest is added.
    if (anyRest)
        chart.push_back(std::move(rest));
    return chart;
}

} // namespace advances
