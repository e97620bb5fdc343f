/*
 * Allocates a new report window per call; the caller takes it over.
 */
#include "U_RelAcompanhamentoAdiantFornec.h"

#include "ReportWindow.h"

namespace advances {

QDialog *createReportWindow()
{
    return new TF_RelAcompanhamentoAdiantFornec;
}

} // namespace advances
