#pragma once
#include "AgeLimits.h"

#include <array>
#include <vector>

namespace rpt {
class Band;
class BarChart;
class CheckBox;
class DataPipeline;
class DBText;
class Image;
class Label;
class Line;
class Report;
}

namespace advances {

class AgeingTable;

// The open advances by age (ppReport3): the chart of the buckets on the
// first page, then one line per supplier (and company) with the count and
// the balance per bucket, the totals and each bucket's share. The columns
// follow the run's limits: arrange() places them before each run.
struct AgeingLayout
{
    // A row of column captions; the first page has one under the chart,
    // the pages after it one under the page header.
    struct Captions
    {
        rpt::Label *company = nullptr;
        rpt::Label *supplier = nullptr;
        rpt::Label *count = nullptr;
        std::array<rpt::Label *, ageing::MaxBuckets> buckets{};
        rpt::Label *total = nullptr;
        rpt::Line *topRule = nullptr;
        rpt::Line *bottomRule = nullptr;
    };

    rpt::Image *ppImage3 = nullptr;
    rpt::Label *ppNomeUsuario3 = nullptr;
    rpt::CheckBox *myCheckBox5 = nullptr;
    rpt::CheckBox *myCheckBox6 = nullptr;
    rpt::Band *title = nullptr;
    rpt::BarChart *chart = nullptr;
    rpt::Label *noRows = nullptr;
    Captions firstCaptions, captions;
    rpt::DBText *companyField = nullptr;
    rpt::DBText *supplierField = nullptr;
    rpt::DBText *countField = nullptr;
    std::array<rpt::DBText *, ageing::MaxBuckets> bucketFields{};
    rpt::DBText *totalField = nullptr;
    rpt::Label *countTotal = nullptr;
    std::array<rpt::Label *, ageing::MaxBuckets> bucketTotals{};
    std::array<rpt::Label *, ageing::MaxBuckets> bucketShares{};
    rpt::Label *grandTotal = nullptr;
    rpt::Label *grandShare = nullptr;

    // The fields of the lines' pipeline: one per bucket slot, B0 (after the
    // base date) to B<MaxBuckets - 1>.
    static QStringList lineFields();
    // The fields of the header's pipeline (one row): the filters' captions.
    static QStringList headerFields();

    // Lays ppReport3 out over the lines; the page header reads `header`.
    static AgeingLayout build(rpt::Report &ppReport3, rpt::DataPipeline *lines, rpt::DataPipeline *header);
    // Columns for the table's buckets (the company's only when
    // `withCompany`), totals, shares and chart from the table.
    void arrange(const AgeingTable &table, bool withCompany);
};

} // namespace advances
