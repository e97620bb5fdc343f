#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db { class Query; }

namespace advances {

// The open advances by age: one line per supplier and company with the
// count of open advances and their balances at the base date summed per
// age bucket (see AgeLimits.h), in the order the advances come. Amounts are
// held in cents, so the sums are exact.
class AgeingTable
{
public:
    struct Line
    {
        qint64 supplier = 0;
        QString supplierName;
        qint64 company = 0;
        QString companyName;
        int count = 0;
        std::vector<qint64> cents;   // per bucket
        qint64 total = 0;
    };
    // One stack of the chart: a supplier (all its companies) or the rest.
    struct Series
    {
        QString name;
        std::vector<qint64> cents;   // per bucket
    };

    AgeingTable() = default;
    AgeingTable(const std::vector<int> &limits, const QDate &base);

    // One advance as the analytic listing's line shows it. Its balance is
    // its value less what was compensated and reimbursed up to the base
    // date; a balance of zero is not open and is left out.
    void addAdvance(qint64 supplier, const QString &supplierName, qint64 company, const QString &companyName,
                    const QDate &date, qint64 balanceCents);
    // Every row of the analytic master statement (Q_Relatorio), open, read
    // once through its cursor; `progress` is told each row.
    void addListing(db::Query &master, const std::function<void(int)> &progress = {});

    const std::vector<int> &limits() const { return m_limits; }
    int bucketCount() const { return int(m_totals.size()); }
    const std::vector<Line> &lines() const { return m_lines; }
    const std::vector<qint64> &bucketTotals() const { return m_totals; }
    qint64 total() const { return m_total; }
    int count() const { return m_count; }
    // A bucket's part of the whole open balance, in percent (0 without any).
    double share(int bucket) const;

    // The `top` suppliers with the largest open totals (ties: in the
    // listing's order), each apart, then the others together as "Demais"
    // when there are any.
    std::vector<Series> chartSeries(int top = 5) const;

    static double amount(qint64 cents) { return double(cents) / 100.0; }
    static qint64 cents(double amount);

private:
    std::vector<int> m_limits;
    QDate m_base;
    std::vector<Line> m_lines;
    std::vector<qint64> m_totals;
    qint64 m_total = 0;
    int m_count = 0;
};

} // namespace advances
