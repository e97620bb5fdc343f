/*
 * Runs the caller's statement in a modal dialog and returns one column of the accepted row. Open()
 * enters exec(), and the resulting showEvent() binds an empty search and opens the query; each
 * later search binds the typed text and opens it again. An error from that first opening waits in
 * m_showError until exec() has ended, and Open() then throws it to the caller.
 */
#include "C_PesquisaGlobal.h"
#include "LookupGlyphs.h"
#include "LookupToolButton.h"
#include "OrdenaPorTitulo.h"
#include "SearchCondition.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {
const QString kWordSearch = QStringLiteral("WordSearch");
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : lookup::SearchDialog(parent, QStringLiteral("F_PesquisaGlobal"))
{
    resize(426, 336);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The base dialog's own search button gives way to B_Pesquisa, which is wired below to the
    // same B_LocalizaClick().
    B_Localiza->hide();
    ToolButton1->hide();
    Localizar1->setText(tr("&Pesquisar"));
    Localizar2->setText(tr("&Localizar"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto *bar = new QGridLayout(Panel1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setHorizontalSpacing(6);
    bar->setVerticalSpacing(4);
    lblModoPesquisa = new QLabel(tr("Modo de Pesquisa:"), Panel1);
    lblModoPesquisa->setObjectName(QStringLiteral("lblModoPesquisa"));
    rbConteudo = new QRadioButton(tr("Conteúdo"), Panel1);
    rbConteudo->setObjectName(QStringLiteral("rbConteudo"));
    rbConteudo->setChecked(true);
    rbIniciadoPor = new QRadioButton(tr("Iniciado por"), Panel1);
    rbIniciadoPor->setObjectName(QStringLiteral("rbIniciadoPor"));
    rbFinalizadoPor = new QRadioButton(tr("Finalizado por"), Panel1);
    rbFinalizadoPor->setObjectName(QStringLiteral("rbFinalizadoPor"));
    auto *modes = new QHBoxLayout;
    modes->setSpacing(10);
    modes->addWidget(lblModoPesquisa);
    modes->addWidget(rbConteudo);
    modes->addWidget(rbIniciadoPor);
    modes->addWidget(rbFinalizadoPor);
    modes->addStretch(1);
    bar->addLayout(modes, 0, 0, 1, 2);
    // The edit comes from the base class; as a child of Panel1 it is shown and hidden with the
    // search bar.
    Word_Search->setParent(Panel1);
    B_Pesquisa = lookup::makeBarButton(Panel1, QStringLiteral("B_Pesquisa"), tr("&Pesquisar"), lookup::LookupGlyphs::search());
    bar->addWidget(Word_Search, 1, 0);
    bar->addWidget(B_Pesquisa, 1, 1);
    body()->addWidget(Panel1);
    ui::EventGuard::connect(B_Pesquisa, &QToolButton::clicked, this, [this](auto &&...) { B_LocalizaClick(); });

    DBGrid1 = createQueryGrid(QStringLiteral("DBGrid1"));
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open()
{
    // Declared first, so its destructor runs on cancel, on acceptance and on a rethrown error
    // alike, after the return value has been read.
    lookup::QueryCloser closer(Query);
    m_showError = nullptr;
    Results.clear();
    const int result = exec();
    // The exchange empties the member before throwing, so the error is not kept for a later
    // Open().
    if (m_showError)
        std::rethrow_exception(std::exchange(m_showError, nullptr));
    if (result != QDialog::Accepted)
        return QVariant();
    // The row is copied while the query is still on it, so GetResults() works after Open() has
    // returned. After a cancel Results stays empty.
    for (int i = 0; i < Query->fieldCount(); ++i)
        Results << Query->value(i);
    // ResultField counts from 1 and the query from 0: ResultField 1 reads value(0).
    return Query->value(ResultField - 1);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // QVariantList::value() answers a null QVariant outside the list, so index 0, which becomes
    // -1, needs no check.
    return Results.value(index - 1);
}

// For " abc " the three modes give "%ABC%", "ABC%" and "%ABC". Empty text leaves "%%" or "%",
// which in LIKE matches any text but not NULL.
QString TF_PesquisaGlobal::pattern(const QString &text) const
{
    const QString v = base::asciiUpper(text.trimmed());
    if (rbIniciadoPor->isChecked())
        return v + QLatin1Char('%');
    if (rbFinalizadoPor->isChecked())
        return QLatin1Char('%') + v;
    return QLatin1Char('%') + v + QLatin1Char('%');
}

void TF_PesquisaGlobal::bindWordSearch(const QString &text)
{
    Query->paramByName(kWordSearch).setAsString(Query->dialect().likePattern(pattern(text)));
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    lookup::SearchDialog::showEvent(event);
    // Text from an earlier showing is dropped, to agree with the empty search bound below; the
    // chosen search mode is kept.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    Localizar1->setEnabled(WordSearch);
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
    try {
        // The empty text lists every row at first.
        if (Query->hasParam(kWordSearch))
            bindWordSearch(QString());
        Query->close();
        Query->open();
    } catch (...) {
        // Closing from inside the show would leave exec() waiting.
        m_showError = std::current_exception();
        // The queued call runs once exec() is processing events, so reject() ends that loop and
        // Open() can go on to rethrow.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    }
}

void TF_PesquisaGlobal::B_LocalizaClick()
{
    ui::WaitCursor wait;
    // There is no hasParam() test here, unlike in showEvent(): a caller that sets WordSearch has
    // to supply a statement with :WordSearch.
    bindWordSearch(Word_Search->text());
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::titleClicked(int section)
{
    // A section outside the query's columns is ignored, since it has no field name to sort by.
    if (section >= 0 && section < Query->fieldCount())
        OrdenaPorTitulo(Query, Query->fieldName(section));
}
