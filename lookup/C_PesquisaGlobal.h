#pragma once
#include "SearchDialog.h"

#include <QVariant>
#include <QVariantList>

class QFrame;
class QLabel;
class QRadioButton;
class QTableView;
class QToolButton;

// The member of the search family that runs the caller's own statement.
// Before Open the caller sets Query's statement, ResultField and
// WordSearch; with WordSearch the statement filters by the parameter
// :WordSearch, which the search binds to the typed text (upper case in the
// letters a to z) with percent signs after the search mode. A title click
// sorts by that column, ascending and descending in turn.
class TF_PesquisaGlobal : public lookup::SearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    QTableView *DBGrid1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *lblModoPesquisa = nullptr;
    QRadioButton *rbConteudo = nullptr;
    QRadioButton *rbIniciadoPor = nullptr;
    QRadioButton *rbFinalizadoPor = nullptr;
    QToolButton *B_Pesquisa = nullptr;

    int ResultField = 1;          // 1-based column returned by Open
    bool WordSearch = false;      // show the search bar
    QWidget *TableForm = nullptr;
    QVariantList Results;         // every column of the accepted row

    // Shows the dialog modally; returns column ResultField of the accepted
    // row with its own type, or a null QVariant on cancel. An error while
    // the first list opens propagates once the dialog has closed.
    QVariant Open();
    // One value of Results, 1-based; null outside.
    QVariant GetResults(int index) const;

    void B_LocalizaClick() override;

protected:
    void showEvent(QShowEvent *event) override;
    void titleClicked(int section) override;

private:
    QString pattern(const QString &text) const;
    void bindWordSearch(const QString &text);
    std::exception_ptr m_showError;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
