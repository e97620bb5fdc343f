#pragma once
#include <QDialog>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The exception dialog. Once DBSync ran, Translate is the application's
// exception handler: an ordinary error is shown as the database's readable
// message; an error of the on-line accounting posting ("CTB_ONLINE") lists
// the inconsistencies the posting left and clears them.
class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    QLabel *Image1 = nullptr;           // background, the whole window
    QLabel *Image2 = nullptr;           // the symbol
    QPlainTextEdit *Memo1 = nullptr;    // the message for the user
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // The raw text of the last ordinary error.
    QString sMensagemTecnica;

    // The handler. The ordinary path raises nothing: when the translation
    // itself fails (a lost connection) the raw text is shown instead. The
    // accounting path lets an error of its own steps leave, after clearing.
    void Translate(std::exception_ptr error);

    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

    // What the copy puts on the clipboard.
    QString informacoesTecnicas() const;

    static constexpr const char *MarcadorContabil = "CTB_ONLINE";
    static const QString SqlMensagemErro;
    static const QString SqlGravaInconsistencia;
    static const QString SqlZeraInconsistencia;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraMensagem(const QString &mensagemTecnica);
    QString traduz(const QString &mensagemTecnica);
    void processaInconsistencias();
};

extern TF_Erro *F_Erro;
