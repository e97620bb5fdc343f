#pragma once
#include "forms/C_Form5.h"

#include <QString>
#include <memory>

class QLabel;
class QTableView;
namespace db {
class Query;
class QueryModel;
}

namespace rpt {
class DBPipeline;
class Label;
class Report;
} // namespace rpt

// "Inconsistências Contábeis": the accounting inconsistencies that a failed
// on-line posting left, in a grid and as a printed list. Lives only while
// the exception dialog handles one such error.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    // Opens Q_Inconsistencia and runs the creation handling; database
    // errors of either leave the constructor.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QToolButton *B_Imprime = nullptr;
    db::Query *Q_Inconsistencia = nullptr;
    db::QueryModel *DS_Inconsistencia = nullptr;
    QWidget *cxGrid1 = nullptr;                  // the table view and its footer
    QTableView *cxGrid1DBTableView1 = nullptr;
    QLabel *cxGrid1Footer = nullptr;             // the row count under the first column

    std::unique_ptr<rpt::Report> Relatorio;
    std::unique_ptr<rpt::DBPipeline> Q_Relatorio;
    rpt::Label *pplbEmpresa = nullptr;
    rpt::Label *pplbPeriodo = nullptr;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void RelatorioBeforePrint(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);

    // The statement of Q_Inconsistencia.
    static QStringList SqlInconsistencia();
    // The footer's count, in the grid's summary format.
    static QString textoTotal(int linhas);

private:
    void criaGrade();
    void criaRelatorio();
    void atualizaRodape();
    void posicionaRodape();
};

extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
