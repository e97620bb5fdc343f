#pragma once
#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "reports/supplier_advances/core/Filters.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace db { class Query; }

// The report's filter values, as the report form binds them. Written in
// tests as "key=value" words over the form's defaults, e.g.
// "fornecedor=9001 rede=1 pendente=N base=2024-06-30".
struct StatementFilters
{
    double empresa = 0;
    double fornecedor = 0;
    double empenho = 0;
    bool rede = false;
    QDate inicial{2024, 1, 1};
    QDate final_{2024, 12, 31};
    QDate base{2024, 12, 31};
    bool pendentes = true;
    bool compensados = true;
    bool alfabetica = false;
    double ordemVenda = 0;
    double anoOrdemCompra = 2024;
    double numeroOrdemCompra = 0;

    static StatementFilters parse(const QString &words);
    // The same filters as the report's core takes them.
    advances::Filters core() const;
};

// A fresh test database with the statements' master data, the database
// component "Data_Base" attached to it, and the statements run the way the
// report form runs them.
class StatementHarness
{
public:
    enum class Dados { Fixtures, Demo };
    // Demo: the template's demo books as they are (no fixtures loaded);
    // useFixtures() switches to the fixtures later.
    explicit StatementHarness(Dados data = Dados::Fixtures);
    ~StatementHarness();

    // Removes the financial rows and loads the fixtures' master data.
    void useFixtures();

    // Removes every financial row, then loads scenarios/<name>.sql.
    void loadScenario(const QString &name);
    // Runs SQL on the test connection; fails the test on error.
    void exec(const QString &sql);
    // Adds `advances` generated advances with their movements (the
    // benchmarks' generator, every movement kind and currency case); another
    // seed than the generator's own (0) makes other books.
    bool generate(int advances, double seed = 0);

    // The test connection's name, for a second connection of a test's own.
    QString connectionName() const;

    // The statement text compiled into the program (Q_Relatorio, ...).
    static QStringList statement(const QString &name);

    // Opens the statement with the filters bound as the report form binds
    // them (optional blocks switched before open) and returns its rows, each
    // as the listed columns joined by '|'. A column written "NAME:n" shows n
    // decimals (2 by default); null shows as "-", dates as yyyy-MM-dd.
    QStringList rows(const QString &statementName, const StatementFilters &f, const QStringList &columns);
    // Every column of every row, as exactly as the program reads them, the
    // column names first; `text` runs another copy of the statement.
    QStringList everyColumn(const QString &statementName, const StatementFilters &f, const QStringList &text = {});
    // The statement opened as the report form opens it.
    std::unique_ptr<db::Query> open(const QString &statementName, const StatementFilters &f);
    // The output column names of the open statement, in order.
    QStringList columns(const QString &statementName, const StatementFilters &f);

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_database;
};
