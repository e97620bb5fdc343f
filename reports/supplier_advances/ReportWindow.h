#pragma once
class QDialog;

// Creates a new report window (F_RelAcompanhamentoAdiantFornec), not shown.
QDialog *createReportWindow();
