#pragma once
#include "SearchDialog.h"
#include "SearchStatement.h"
#include "pgStyle.h"

class QComboBox;
class QGridLayout;
class QRadioButton;

namespace lookup {

// A search dialog with the family's search bar: the search column, the
// operator, the search text and the case choice. It builds the WHERE line
// of a search; the typed value goes to the parameter PESQUISA.
class WordSearchDialog : public SearchDialog
{
    Q_OBJECT
public:
    QFrame *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;        // search column
    QComboBox *ComboBox2 = nullptr;        // operator
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;

protected:
    WordSearchDialog(QWidget *parent, const QString &objectName, const QStringList &operators);

    // Left part of the search bar: row 0 column and operator, row 1 the
    // search text; members add their own pieces to it.
    QGridLayout *fieldsLayout() const { return m_fields; }

    // The result's columns in order, each remembering whether it is text.
    void fillColumns();
    // Selects a 1-based position; outside the list leaves no selection.
    static void selectPosition(QComboBox *box, int position);

    SearchStatement::CaseMode caseMode() const;
    // "WHERE " + the column expression + the condition of the operator;
    // *value receives the text to bind to PESQUISA.
    QString whereLine(QString *value) const;
    // Binds PESQUISA on the query (after its statement is set).
    void bindSearchValue(const QString &value);

    // --- members that run the wrapped statement -------------------------
    // Open's steps before showing: the statement set and opened, the search
    // bar set up after the style (`searchButton` follows it), the default
    // column (counted over every column) and operator selected.
    void prepareWrapped(const QStringList &lines, int defaultField, int defaultOperator, pgStyle style,
                        bool offerRowid, QWidget *searchButton);
    // The search on the current statement; returns the rows found.
    int searchWrapped();
    // Ascending order by the clicked column; the search stays.
    void sortWrapped(int section);
    // The grid's sort indicator after the order of the statement.
    void showOrder();

    // Also shows the order on the grid's titles.
    void queryOpened() override;

    // The list starts at the search text (all of it selected), or at the
    // grid when there is no search bar.
    void showEvent(QShowEvent *event) override;

    static bool isRowid(const QString &fieldName);

    QString m_orderField;   // column of the ORDER BY line; empty for none

private:
    QGridLayout *m_fields = nullptr;
};

} // namespace lookup
