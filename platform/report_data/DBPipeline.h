#pragma once
#include "platform/report/DataPipeline.h"

namespace db { class Query; }

namespace rpt {

// A pipeline over one of our queries (through the query's own cursor, so a
// handler that reads the query during printing sees the row being printed).
class DBPipeline : public DataPipeline
{
public:
    explicit DBPipeline(db::Query *query = nullptr, const QString &pipelineName = {});

    db::Query *query() const { return m_query; }
    void setQuery(db::Query *query) { m_query = query; }

    bool isOpen() const override;
    void open() override;
    void close() override;
    void first() override;
    void next() override;
    bool eof() const override;
    int recNo() const override;
    int recordCount() const override;
    bool hasRow(int row) override;
    void releaseRowsBefore(int row) override;
    int fieldIndex(const QString &fieldName) const override;
    QVariant value(int field) const override;
    QVariant valueAt(int row, int field) const override;

private:
    db::Query &q() const;
    db::Query *m_query;
};

} // namespace rpt
