/*
 * Defines the exception dialog and its global pointer, null at first; Translate reports through
 * the shared message box function.
 */
#include "U_Erro.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"

TF_Erro *F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
}

void TF_Erro::Translate(std::exception_ptr error)
{
    Msg::show(Msg::Icon::Error, Application::messageOf(error));
}
