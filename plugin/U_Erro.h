#pragma once
#include <QDialog>
#include <exception>

// The exception dialog: Translate is the application's exception handler
// once DBSync ran.
class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);
    void Translate(std::exception_ptr error);
};

extern TF_Erro *F_Erro;
