#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace rpt {

// Where a report reads its rows. The engine resolves field names to indexes
// once per run and then reads by index, so a row costs no name lookups.
class DataPipeline
{
public:
    virtual ~DataPipeline() = default;

    QString name;
    // Close the data source when the report that opened it ends.
    bool closeAtEnd = false;

    virtual bool isOpen() const = 0;
    virtual void open() = 0;
    virtual void close() = 0;

    // Cursor over the rows the pipeline sees (a query's row filter decides).
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual int recNo() const = 0;          // 0-based
    virtual int recordCount() const = 0;    // a source read as it goes: the rows so far
    // Whether the row exists (a source read as it goes reads up to it).
    virtual bool hasRow(int row) { return row >= 0 && row < recordCount(); }
    // The rows before `row` are not read again (a source read as it goes
    // may forget them).
    virtual void releaseRowsBefore(int row) { Q_UNUSED(row); }

    virtual int fieldIndex(const QString &fieldName) const = 0;   // -1 when none
    virtual QVariant value(int field) const = 0;                  // current row
    virtual QVariant valueAt(int row, int field) const = 0;       // without moving
    QVariant value(const QString &fieldName) const;
};

// Rows held in memory: for generated data (benchmarks) and for layouts
// that print values computed in code.
class MemoryPipeline : public DataPipeline
{
public:
    explicit MemoryPipeline(const QStringList &fields = {}, const QString &pipelineName = {});

    void setFields(const QStringList &fields);
    QStringList fields() const { return m_fields; }
    void reserve(size_t rows) { m_rows.reserve(rows); }
    void addRow(std::vector<QVariant> row);
    void clearRows() { m_rows.clear(); m_pos = 0; }

    bool isOpen() const override { return m_open; }
    void open() override { m_open = true; m_pos = 0; }
    void close() override { m_open = false; }
    void first() override { m_pos = 0; }
    void next() override { if (m_pos < int(m_rows.size())) ++m_pos; }
    bool eof() const override { return m_pos >= int(m_rows.size()); }
    int recNo() const override { return m_pos; }
    int recordCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString &fieldName) const override;
    QVariant value(int field) const override { return valueAt(m_pos, field); }
    QVariant valueAt(int row, int field) const override;

private:
    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_open = false;
};

} // namespace rpt
