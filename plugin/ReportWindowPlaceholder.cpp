#include "ReportWindow.h"

#include <QDialog>

// Stands in for the report window until its form exists.
QDialog *createReportWindow()
{
    auto *w = new QDialog;
    w->setObjectName(QStringLiteral("F_RelAcompanhamentoAdiantFornec"));
    w->setWindowTitle(QStringLiteral("Relatório de Acompanhamento de Adiantamentos a Fornecedores"));
    w->resize(507, 382);
    return w;
}
