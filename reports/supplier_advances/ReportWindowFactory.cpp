#include "U_RelAcompanhamentoAdiantFornec.h"

#include "plugin/ReportWindow.h"

QDialog *createReportWindow()
{
    return new TF_RelAcompanhamentoAdiantFornec;
}
