#include "U_RelAcompanhamentoAdiantFornec.h"

#include "ReportWindow.h"

QDialog *createReportWindow()
{
    return new TF_RelAcompanhamentoAdiantFornec;
}
