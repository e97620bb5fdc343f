/*
 * Builds the common window of the search dialogs and routes its buttons, keys and grid events to a
 * few handlers, some of them virtual. The constructor makes the tool bar, query, search text and
 * menus; a derived class then adds its grid through attachGrid or createQueryGrid. Opening the
 * query leads to queryOpened, which sizes the columns and selects the first row. From then on a
 * change of the grid's current row moves the query along, so both stand on the same record.
 */
#include "SearchDialog.h"
#include "LookupGlyphs.h"
#include "LookupToolButton.h"
#include "SearchStatement.h"
#include "platform/db/Query.h"
#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace lookup {

namespace {

// Numbers stand right-aligned, as in the platform's grids.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it sets the alignment from the model and would overwrite
    // this one. Dates, times and booleans are not text for isTextType either, so they are
    // right-aligned as well.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!SearchStatement::isTextType(index.data(Qt::EditRole).metaType()))
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

SearchDialog::SearchDialog(QWidget *parent, const QString &objectName)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Pesquisa "));
    setWindowIcon(LookupGlyphs::window());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto *bar = new QHBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(4, 3, 4, 3);
    bar->setSpacing(1);

    B_OK = makeToolBarButton(Panel_ToolBar, QStringLiteral("B_OK"), tr("&OK"), LookupGlyphs::ok());
    B_Cancela = makeToolBarButton(Panel_ToolBar, QStringLiteral("B_Cancela"), tr("&Cancela"),
                                  LookupGlyphs::cancel());
    ToolButton1 = new QFrame(Panel_ToolBar);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFrameShape(QFrame::VLine);
    ToolButton1->setFrameShadow(QFrame::Sunken);
    ToolButton1->setFixedHeight(34);
    B_Localiza = makeToolBarButton(Panel_ToolBar, QStringLiteral("B_Localiza"), tr("&Localizar"),
                                   LookupGlyphs::search(), tr("Localiza um registro"));
    // The button starts disabled, but F3 runs through Localizar1, which has an enabled state of
    // its own.
    B_Localiza->setEnabled(false);
    B_Tabela = makeToolBarButton(Panel_ToolBar, QStringLiteral("B_Tabela"), tr("&Tabela"),
                                 LookupGlyphs::table());
    B_Tabela->hide();
    bar->addWidget(B_OK);
    bar->addWidget(B_Cancela);
    bar->addSpacing(3);
    bar->addWidget(ToolButton1);
    bar->addSpacing(3);
    bar->addWidget(B_Localiza);
    bar->addWidget(B_Tabela);
    bar->addStretch(1);
    outer->addWidget(Panel_ToolBar);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel_Panel"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(4, 4, 4, 4);
    m_body->setSpacing(4);
    outer->addLayout(m_body, 1);

    Query = new ::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));

    // The search text gets no layout here; a derived class places it. The event filter stays
    // installed when the widget moves to another parent.
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this);

    // A shortcut on an action that sits only in a pop-up menu does not fire from the window. That
    // is why these three actions are also added to the dialog itself.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Localizar1 = PopupMenu1->addAction(tr("&Localizar"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addAction(tr("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    // Return is the main key and Enter the one on the numeric keypad; Qt treats them as different
    // keys.
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(tr("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    // The menu and its keys work anywhere on the window.
    addActions({Localizar1, OK1, Cancela1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar2 = PopupMenu2->addAction(tr("Localizar"));
    Localizar2->setObjectName(QStringLiteral("Localizar2"));
    // This action is not added to the window, so the shortcut serves the menu only and eventFilter
    // triggers the action. Adding it to the window would make Return ambiguous with OK1.
    Localizar2->setShortcut(QKeySequence(Qt::Key_Return));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });

    ui::EventGuard::connect(B_OK, &QToolButton::clicked, this, [this](auto &&...) { B_OKClick(); });
    ui::EventGuard::connect(B_Cancela, &QToolButton::clicked, this, [this](auto &&...) { B_CancelaClick(); });
    ui::EventGuard::connect(B_Localiza, &QToolButton::clicked, this, [this](auto &&...) { B_LocalizaClick(); });
    ui::EventGuard::connect(Localizar1, &QAction::triggered, this, [this](auto &&...) { B_LocalizaClick(); });
    ui::EventGuard::connect(OK1, &QAction::triggered, this, [this](auto &&...) { B_OKClick(); });
    ui::EventGuard::connect(Cancela1, &QAction::triggered, this, [this](auto &&...) { B_CancelaClick(); });
    ui::EventGuard::connect(Localizar2, &QAction::triggered, this, [this](auto &&...) { searchFromText(); });
    // The virtual call happens when the signal arrives, so an override in a derived class runs
    // even though the connection is made in this constructor.
    connect(Query, &::db::Query::opened, this, [this] { ui::EventGuard::run([this] { queryOpened(); }); });
}

SearchDialog::~SearchDialog() = default;

// The grid must already have its model: before that there is no selection model to connect to, and
// a later setModel would install a new one that is not connected here. Scroll areas report the
// menu position in viewport coordinates, hence the mapping through the viewport.
void SearchDialog::attachGrid(QTableView *grid)
{
    m_grid = grid;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &pos) { PopupMenu1->popup(grid->viewport()->mapToGlobal(pos)); });
    ui::EventGuard::connect(grid, &QAbstractItemView::doubleClicked, this,
                        [this](const QModelIndex &index) { gridDoubleClicked(index); });
    ui::EventGuard::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                        [this](int section) { titleClicked(section); });
    ui::EventGuard::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                        [this](const QModelIndex &current, const QModelIndex &) {
                            // The current index becomes invalid when the grid loses its rows; the
                            // query is then left where it is.
                            if (current.isValid())
                                Query->moveTo(queryRow(current));
                        });
}

QTableView *SearchDialog::createQueryGrid(const QString &name)
{
    auto *view = new QTableView(this);
    view->setObjectName(name);
    view->setModel(Query->model());
    // The view does not take ownership of a delegate, so the delegate is made its child to be
    // deleted with it.
    view->setItemDelegate(new GridCellDelegate(view));
    styleGrid(view);
    attachGrid(view);
    body()->addWidget(view, 1);
    return view;
}

void SearchDialog::styleGrid(QTableView *grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next widget instead of stepping from cell to cell.
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Rows are the font height plus 6 pixels, so a 16-pixel font gives rows of 22.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QHeaderView *titles = grid->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(true);
    titles->setDefaultAlignment(Qt::AlignCenter);
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    QPalette pal = grid->palette();
    // Setting the inactive group too keeps the selected row in the same colours while another
    // window is active.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    grid->setPalette(pal);
}

// No row is copied out here; attachGrid has already moved the query to the grid's current row.
void SearchDialog::B_OKClick()
{
    accept();
}

void SearchDialog::B_CancelaClick()
{
    reject();
}

void SearchDialog::gridDoubleClicked(const QModelIndex &index)
{
    if (index.isValid())
        B_OKClick();
}

// Title clicks do nothing unless a derived class overrides this.
void SearchDialog::titleClicked(int)
{
}

// Grid row and query row are the same number here. A grid that reorders its rows must override
// this, or the query would move to the wrong record.
int SearchDialog::queryRow(const QModelIndex &gridIndex) const
{
    return gridIndex.row();
}

void SearchDialog::queryOpened()
{
    if (!m_grid)
        return;
    // Columns are fitted to their contents, then capped: one that needs 500 pixels is cut to 320,
    // one that needs 90 keeps 90.
    m_grid->resizeColumnsToContents();
    for (int c = 0; c < m_grid->model()->columnCount(); ++c)
        if (m_grid->columnWidth(c) > 320)
            m_grid->setColumnWidth(c, 320);
    goToFirstRow();
}

void SearchDialog::goToFirstRow()
{
    // The query is moved explicitly because the grid may be absent, or may already stand on its
    // first row and so report no change.
    Query->first();
    if (!m_grid)
        return;
    QAbstractItemModel *model = m_grid->model();
    if (!model || model->rowCount() == 0)
        return;
    // Takes the first visible column: with columns 0 and 1 hidden, column 2 becomes current. The
    // loop stops at the last column even if that one is hidden too.
    int column = 0;
    while (column < model->columnCount() - 1 && m_grid->isColumnHidden(column))
        ++column;
    m_grid->setCurrentIndex(model->index(0, column));
}

void SearchDialog::searchFromText()
{
    // If the search throws, the lines below are skipped and the focus stays in the text for a
    // correction.
    B_LocalizaClick();
    if (isVisible() && m_grid)
        m_grid->setFocus();
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The key arrives twice. Accepting the ShortcutOverride keeps OK1 from firing and makes Qt
        // deliver the key as a normal KeyPress, which then starts the search. Modifiers are not
        // checked, so Shift+Enter searches as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the search text belongs to its own menu, not to the
            // window's "OK".
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (Localizar2->isEnabled())
                Localizar2->trigger();
            // The key is consumed even when Localizar2 is disabled, so it cannot reach the dialog
            // and accept it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only closes the query and does not own it, so the query must outlive this object. A null pointer
// is allowed.
QueryCloser::~QueryCloser()
{
    if (m_query)
        m_query->close();
}

} // namespace lookup
