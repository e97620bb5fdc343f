#pragma once
#include "TestDatabase.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// The runner as a separate process on a fresh demo database, and the
// report's statements run in the test with the same filters for comparison.

// The filters both sides use, written the way the runner takes them.
struct FiltrosCli
{
    int empresa = 0;
    double fornecedor = 0;
    bool rede = false;
    double empenho = 0;
    double ordemVenda = 0;
    double anoOrdemCompra = QDate::currentDate().year();
    double numeroOrdemCompra = 0;
    QDate inicial{2026, 1, 1};
    QDate final_{2026, 12, 31};
    QDate base{2026, 12, 31};
    bool pendentes = true;
    bool compensados = true;
    bool analitico = true;
    bool alfabetica = false;

    // Every filter as an option (nothing left to the defaults).
    QStringList opcoes() const;
};

Q_DECLARE_METATYPE(FiltrosCli)

struct ResultadoCli
{
    int codigo = -1;
    QString saida;    // standard output
    QString erros;    // standard error
};

// A statement's rows as the test reads them through the database layer.
struct Linhas
{
    QStringList colunas;                     // upper case
    std::vector<QVector<QVariant>> valores;  // one per row
    int coluna(const QString &nome) const { return int(colunas.indexOf(nome.toUpper())); }
};

class CliFixture
{
public:
    CliFixture();
    ~CliFixture();

    TestDatabase &db() { return *m_db; }

    // Runs vorta_report_cli with the arguments on the test database.
    // `ambiente` adds or overrides variables ("NAME=value").
    ResultadoCli executa(const QStringList &argumentos, const QStringList &ambiente = {}) const;
    // The same environment and folder on a process the test starts itself.
    void prepara(QProcess &processo, const QStringList &ambiente = {}) const;
    // Waits for a started runner and collects its exit code and texts.
    static ResultadoCli resultado(QProcess &processo);

    // Q_Relatorio, Q_SubRelatorio or Q_RelatorioSintetico with the filters
    // bound as the report window binds them.
    Linhas linhas(const QString &instrucao, const FiltrosCli &f) const;

    // A folder for output files, emptied for each test.
    QString pasta() const;
    QString arquivo(const QString &nome) const { return pasta() + u'/' + nome; }
    void limpaPasta() const;
    // Files in the folder (hidden ones too: temporary files must not stay).
    QStringList arquivosNaPasta() const;

    // Runs a program and returns its standard output (fails the test on a
    // non-zero exit).
    static QByteArray programa(const QString &nome, const QStringList &argumentos);

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<class QTemporaryDir> m_pasta;
};
