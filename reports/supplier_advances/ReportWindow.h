#pragma once
class QDialog;

namespace advances {

// Creates a new report window (F_RelAcompanhamentoAdiantFornec), not shown.
QDialog *createReportWindow();

} // namespace advances
