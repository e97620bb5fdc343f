/*
 * Gives layout tests a database with known rows, three queries on it, and helpers that ask a
 * finished page model where a component ended up. A test class derived from LayoutTest gets the
 * tables once and new queries before each test; it can lay out a report on them and check the
 * result with pagesOf, itemsOf and COMPARE_MM. The queries depend on the database, so they are
 * released first.
 */
#pragma once
// The small book the engine's layout tests lay out: advances of three
// suppliers (a long memo, a word too long for its box, a null amount), their
// movements, and 120 rows under one key; a fresh query of each per test.
#include "TestDatabase.h"
#include "TestLocale.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/PageModel.h"

#include <QtTest>
#include <memory>
#include <vector>

namespace layouttest {

inline const QString kAmount = QStringLiteral("#,0.00;-#,0.00");

inline bool nearMm(double a, double b) { return qAbs(a - b) < 0.01; }

// A macro, not a function, so that the return inside QFAIL leaves the test itself. Both arguments
// are evaluated once, into a_ and e_, and the message shows the expression as written.
#define COMPARE_MM(actual, expected)                                                                   \
    do {                                                                                               \
        const double a_ = (actual), e_ = (expected);                                                   \
        if (!nearMm(a_, e_))                                                                           \
            QFAIL(qPrintable(QStringLiteral("%1 is %2 mm, expected %3 mm").arg(#actual).arg(a_).arg(e_))); \
    } while (0)

// Page index of every item a component produced, in placement order.
inline QList<int> pagesOf(const rpt::PageModel &m, const rpt::Component &c)
{
    // One entry per item, not per page: two items on the first page and one on the second give 0,
    // 0, 1.
    QList<int> out;
    for (int p = 0; p < m.pageCount(); ++p) {
        for (const rpt::PageItem &it : m.page(p)) {
            if (it.component == &c)
                out << p;
        }
    }
    return out;
}

inline std::vector<const rpt::PageItem *> itemsOf(const rpt::PageModel &m, const rpt::Component &c, int page = -1)
{
    return m.itemsOf(&c, page);
}

} // namespace layouttest

class LayoutTest : public QObject
{
    Q_OBJECT
protected:
    // Declared from the database down to the queries, so that destruction, which runs in reverse,
    // also ends with the database.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_data;
    std::unique_ptr<db::Query> m_master;
    std::unique_ptr<db::Query> m_sub;
    std::unique_ptr<db::Query> m_many;

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        m_db = std::make_unique<TestDatabase>();
        // Cases the rows provide: supplier 10 adds up to 350.50; supplier 20 has more compensated
        // than advanced, 1200.00 against 1000.00; supplier 30 has null memos. Keys 1, 3 and 4 have
        // two, three and one movements, keys 2 and 5 none.
        QVERIFY(m_db->runScript(
            "CREATE TABLE t_adiant (fornecedor integer, nome varchar(60), chave integer, valor numeric(15,2),"
            " compensado numeric(15,2), doc text, dia date);"
            "INSERT INTO t_adiant VALUES"
            " (10, 'Alfa', 1, 100.00, 30.00, 'Compensação da nota fiscal de entrada número 4711 contra o"
            " adiantamento pago ao fornecedor no mês anterior, conforme acordo comercial', '2026-03-01'),"
            " (10, 'Alfa', 2, 250.50, 0.00, 'curto', '2026-03-02'),"
            " (20, 'Beta', 3, 1000.00, 1200.00, 'Palavralongademaisparaacaixadomemo fim', '2026-03-03'),"
            " (30, 'Gama', 4, 0.00, NULL, NULL, '2026-03-04'),"
            " (30, 'Gama', 5, 10.00, 0.00, NULL, '2026-03-05');"
            "CREATE TABLE t_mov (chave integer, seq integer, valor numeric(15,2), doc text);"
            "INSERT INTO t_mov VALUES (1, 1, 5.00, 'NF 1'), (1, 2, 7.00, 'NF 2'),"
            " (3, 1, 1.00, 'A'), (3, 2, 2.00, 'B'), (3, 3, 3.00, 'C'), (4, 1, 9.00, 'D');"
            "CREATE TABLE t_muitos AS SELECT n, 3 AS chave, n::numeric(15,2) AS valor FROM generate_series(1, 120) n;"));
        m_data = std::make_unique<db::Database>();
        m_data->attach(m_db->connectionName());
    }
    void cleanupTestCase()
    {
        m_master.reset();
        m_sub.reset();
        m_many.reset();
        m_data.reset();
        m_db.reset();
    }
    void init()
    {
        m_master = std::make_unique<db::Query>();
        // Sorted by supplier first, so that the rows of one supplier follow each other and a group
        // on fornecedor breaks once for each.
        m_master->setSql({"select fornecedor, nome, chave, valor, compensado, doc, dia", "from t_adiant",
                          "order by fornecedor, chave"});
        m_sub = std::make_unique<db::Query>();
        m_sub->setSql({"select chave, seq, valor, doc from t_mov order by chave, seq"});
        m_many = std::make_unique<db::Query>();
        m_many->setSql({"select n, chave, valor from t_muitos order by n"});
    }
};
