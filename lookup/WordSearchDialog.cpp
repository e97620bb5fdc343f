/*
 * Adds a search bar to the common dialog and runs the searches and sorts behind it. The bar offers
 * a column, an operator, a text and a choice of letter case. prepareWrapped must come first: it
 * loads the wrapped statement, opens the query and fills the column list from the result.
 * searchWrapped and sortWrapped then each read the statement back, replace its filter or its
 * order, and open the query again. The name of the sorted column is remembered so that the grid's
 * title can show it after an opening.
 */
#include "WordSearchDialog.h"
#include "SearchCondition.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace lookup {

WordSearchDialog::WordSearchDialog(QWidget *parent, const QString &objectName, const QStringList &operators)
    : SearchDialog(parent, objectName)
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(8);

    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(4);
    m_fields->setVerticalSpacing(4);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumContentsLength(10);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    ComboBox2->addItems(operators);
    // The base class created this as a child of the dialog. Its event filter moves along with it,
    // so Enter in the text still searches.
    Word_Search->setParent(Panel1);
    m_fields->addWidget(ComboBox1, 0, 0);
    m_fields->addWidget(ComboBox2, 0, 1);
    m_fields->addWidget(Word_Search, 1, 0, 1, 2);
    m_fields->setColumnStretch(0, 3);
    m_fields->setColumnStretch(1, 2);
    bar->addLayout(m_fields, 1);

    // Radio buttons with the same parent exclude each other, so this frame keeps one of the three
    // checked.
    auto *cases = new QFrame(Panel1);
    cases->setObjectName(QStringLiteral("Panel_Caixa"));
    cases->setFrameShape(QFrame::StyledPanel);
    cases->setFrameShadow(QFrame::Sunken);
    auto *caseLayout = new QVBoxLayout(cases);
    caseLayout->setContentsMargins(8, 2, 8, 2);
    caseLayout->setSpacing(0);
    RadioMaiuscula = new QRadioButton(tr("&Maiúsculas"), cases);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(tr("Mi&núsculas"), cases);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(tr("&Idêntico"), cases);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    caseLayout->addWidget(RadioMaiuscula);
    caseLayout->addWidget(RadioMinuscula);
    caseLayout->addWidget(RadioIdentico);
    bar->addWidget(cases, 0, Qt::AlignTop);

    // A grid added to body() after this constructor lands below the bar.
    body()->addWidget(Panel1);
}

// Needs the opened query, whose fields it lists. Each item carries as its data whether the column
// is text, which whereLine reads later to decide on a cast.
void WordSearchDialog::fillColumns()
{
    ComboBox1->clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        ComboBox1->addItem(Query->fieldName(i), SearchStatement::isTextType(Query->fieldType(i)));
}

// Positions count from 1: in a box of three, 2 selects index 1, while 0 or 4 selects nothing.
void WordSearchDialog::selectPosition(QComboBox *box, int position)
{
    box->setCurrentIndex(position >= 1 && position <= box->count() ? position - 1 : -1);
}

SearchStatement::CaseMode WordSearchDialog::caseMode() const
{
    if (RadioMaiuscula->isChecked())
        return SearchStatement::CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return SearchStatement::CaseMode::Lower;
    return SearchStatement::CaseMode::AsTyped;
}

// Upper case, "Iniciado" and "alfa" on a text column NOME give WHERE Upper("NOME") LIKE :PESQUISA,
// with "ALFA%" handed to the dialect's likePattern for the value. The typed text is folded in the
// same direction as the column, or the two would not match. With no operator selected the text is
// empty and searchCondition throws.
QString WordSearchDialog::whereLine(QString *value) const
{
    if (ComboBox1->currentIndex() < 0)
        throw std::runtime_error(tr("Nenhuma coluna de pesquisa selecionada.").toStdString());
    const QString operador = ComboBox2->currentText();
    const SearchStatement::CaseMode mode = caseMode();
    QString typed = Word_Search->text();
    if (mode == SearchStatement::CaseMode::Upper)
        typed = base::asciiUpper(typed);
    else if (mode == SearchStatement::CaseMode::Lower)
        typed = base::asciiLower(typed);
    const SearchCondition condition = searchCondition(operador, typed);
    const QString column = SearchStatement::columnExpression(
        ComboBox1->currentText(), ComboBox1->currentData().toBool(), mode, isLikeOperator(operador));
    *value = isLikeOperator(operador) ? Query->dialect().likePattern(condition.value) : condition.value;
    return QStringLiteral("WHERE ") + column + QLatin1Char(' ') + condition.sql;
}

// The statement must already contain the parameter, so this comes after setSql.
void WordSearchDialog::bindSearchValue(const QString &value)
{
    Query->paramByName(QLatin1String(SearchParameter)).setAsString(value);
}

bool WordSearchDialog::isRowid(const QString &fieldName)
{
    return fieldName.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

void WordSearchDialog::prepareWrapped(const QStringList &lines, int defaultField, int defaultOperator,
                                      pgStyle style, bool offerRowid, QWidget *searchButton)
{
    Query->close();
    Query->setSql(lines);
    const int order = SearchStatement::lastLineWith(lines, QLatin1String(SearchStatement::OrderAnchor));
    m_orderField.clear();
    if (order >= 0 && order + 1 < lines.size()) {
        // The initial order names the caller's caption.
        QString name = lines[order + 1].mid(QStringLiteral("ORDER BY ").size()).trimmed();
        // Undoes quotedName: "A""B" in quotes becomes A"B again, the form in which the query is
        // asked for its field.
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        m_orderField = name;
    }
    // m_orderField is set before this because opening the query leads to queryOpened, which draws
    // the sort arrow from it.
    Query->open();
    if (style == pgWordSearch) {
        if (searchButton)
            searchButton->show();
        Panel1->show();
        Localizar1->setEnabled(true);
        fillColumns();
        // The default position counts all columns of the result, so it is applied before ROWID is
        // taken out. With ROWID and NOME, position 2 selects NOME, which stays selected when ROWID
        // goes.
        selectPosition(ComboBox1, defaultField);
        if (!offerRowid)
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (isRowid(ComboBox1->itemText(i)))
                    ComboBox1->removeItem(i);
        selectPosition(ComboBox2, defaultOperator);
        m_searchBarInUse = true;
    } else {
        if (searchButton)
            searchButton->hide();
        Panel1->hide();
        // Turns F3 off as well, since the action carries that shortcut.
        Localizar1->setEnabled(false);
        m_searchBarInUse = false;
    }
    showOrder();
}

int WordSearchDialog::searchWrapped()
{
    ui::WaitCursor wait;
    QString value;
    // Built first because it can throw; the query's statement is then still unchanged.
    const QString where = whereLine(&value);
    QStringList lines = Query->sql();
    SearchStatement::replaceWhere(lines, where);
    Query->setSql(lines);
    bindSearchValue(value);
    Query->open();
    return Query->recordCount();
}

// The section number is used as the query's field index, so the grid must show the fields in query
// order. An earlier filter stays in the statement.
void WordSearchDialog::sortWrapped(int section)
{
    if (section < 0 || section >= Query->fieldCount())
        return;
    ui::WaitCursor wait;
    const QString field = Query->fieldName(section);
    QStringList lines = Query->sql();
    SearchStatement::replaceOrder(lines, field);
    Query->setSql(lines);
    m_orderField = field;
    Query->open();
}

// The arrow points one way because replaceOrder writes a plain ORDER BY, which sorts ascending. It
// is hidden when no order is known or the result has no such column.
void WordSearchDialog::showOrder()
{
    QTableView *view = grid();
    if (!view)
        return;
    const int column = m_orderField.isEmpty() ? -1 : Query->fieldIndex(m_orderField);
    view->horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        view->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
}

void WordSearchDialog::queryOpened()
{
    SearchDialog::queryOpened();
    showOrder();
}

void WordSearchDialog::showEvent(QShowEvent *event)
{
    SearchDialog::showEvent(event);
    ui::EventGuard::run([this] {
        // When Panel1 is hidden the text is not visible to the dialog, and the focus goes to the
        // grid instead. Selecting the old text lets new typing replace it.
        if (m_searchBarInUse && Word_Search->isVisibleTo(this)) {
            Word_Search->setFocus();
            Word_Search->selectAll();
        } else if (grid()) {
            grid()->setFocus();
        }
    });
}

} // namespace lookup
