#pragma once
#include "AdvanceDocuments.h"

#include <memory>
#include <vector>

namespace output {
class OutputFile;
}
namespace rpt {
class MemoryPipeline;
class Report;
}

namespace advances {

// The documents of an advance laid out by the report engine: the title's
// fields, then each table (records, movements, postings) as a sub-report
// with its column captions, the selected movement shaded; and the same
// tables as CSV (one block per table) or xlsx (a sheet per table).
class DocumentsLayout
{
public:
    explicit DocumentsLayout(const AdvanceDocuments &documents);
    ~DocumentsLayout();
    DocumentsLayout(const DocumentsLayout &) = delete;
    DocumentsLayout &operator=(const DocumentsLayout &) = delete;

    rpt::Report &report() { return *m_report; }
    // The name an export proposes.
    QString title() const;

    void writeCsv(output::OutputFile &out) const;
    void writeXlsx(output::OutputFile &out) const;

private:
    struct Section
    {
        QString name;
        DocumentTable table;
    };
    std::vector<Section> sections() const;

    const AdvanceDocuments &m_documents;
    std::vector<std::unique_ptr<rpt::MemoryPipeline>> m_tables;
    std::unique_ptr<rpt::MemoryPipeline> m_sections;
    std::unique_ptr<rpt::Report> m_report;
};

} // namespace advances
