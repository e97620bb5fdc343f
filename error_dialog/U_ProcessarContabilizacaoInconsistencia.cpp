/*
 * Lists accounting inconsistencies in a grid with a row count below it, and prints them as a
 * report. A single query, Q_Inconsistencia, feeds both: ColunasGrade maps its model onto the
 * grid's columns and a DBPipeline hands it to the report. The constructor builds grid and report
 * around the closed query, opens it, and lets FormCreate read the company and period that
 * RelatorioBeforePrint later writes in the page header. The query's signals keep the footer
 * current, so the footer has to exist before the query opens.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "session/UtilRotinas.h"

#include "platform/base/FieldTypes.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Report.h"
#include "platform/report_view/ReportPrinting.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// One grid column: the query field it reads, its heading and its width.
struct Coluna
{
    const char *campo;
    const char *titulo;
    int largura;    // pixels; 0 = the rest of the grid
};

// The order here is the order on screen. The column of width 0 has to stay last, because the grid
// stretches its last section and no other.
const Coluna kColunas[] = {
    {"CODIGO_EMPRESA", "Empresa", 76},
    {"DATA", "Data", 74},
    {"CHAVE", "Chave", 69},
    {"ESPECIE", "Espécie", 126},
    {"DOCUMENTO", "Documento", 146},
    {"DESCRICAO", "Descrição", 0},
};
// Taken from the table, so a new entry also widens the field map and the loops.
constexpr int kNumColunas = int(std::size(kColunas));

// The grid's six columns over the query's model, found by field name so the
// statement's column order does not matter.
class ColunasGrade : public QAbstractTableModel
{
public:
    ColunasGrade(db::Query *query, QObject *parent)
        : QAbstractTableModel(parent), m_query(query), m_fonte(query->model())
    {
        // The source's reset is passed on in two halves because the view must be told before the
        // rows change as well as after.
        connect(m_fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(m_fonte, &QAbstractItemModel::modelReset, this, [this] {
            // The map is rebuilt before the reset ends, since the view may ask for data as soon as
            // it does.
            mapeia();
            endResetModel();
        });
        connect(m_fonte, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &de, const QModelIndex &ate) {
                    // Source and grid columns do not match by number, so the changed rows are
                    // announced across the full width.
                    emit dataChanged(index(de.row(), 0), index(ate.row(), kNumColunas - 1));
                });
        // The query may still be closed at this point, as it is when the window builds its grid;
        // the map is then filled on the reset that follows.
        mapeia();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A table has no child rows, so a valid parent gets 0.
        return parent.isValid() ? 0 : m_fonte->rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kNumColunas; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // A negative entry means there is no field to read, and the column stays blank while the
        // others still show.
        if (!index.isValid() || m_campos[index.column()] < 0)
            return {};
        const int campo = m_campos[index.column()];
        // Numbers stand on the right, as the suite's grid puts numeric fields.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(base::isNumericType(m_query->fieldType(campo).id())
                                           ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
        // Dates show the day, as the printed list does; the time of the
        // posting, when there is one, is in the tip.
        const QModelIndex fonte = m_fonte->index(index.row(), campo);
        // For a date-time field the cell shows only the day, while the tip asks the source for its
        // display text. A posting at 14:20 thus shows no time until the pointer rests on it. Null
        // values and fields of other types fall through to the source with the role unchanged.
        if ((role == Qt::DisplayRole || role == Qt::ToolTipRole)
            && m_query->fieldType(campo).id() == QMetaType::QDateTime) {
            const QVariant valor = m_query->valueAt(index.row(), campo);
            if (valor.typeId() == QMetaType::QDateTime && !valor.isNull()) {
                if (role == Qt::ToolTipRole)
                    return m_fonte->data(fonte, Qt::DisplayRole);
                return valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
            }
        }
        return m_fonte->data(fonte, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Row headings and sections outside the table are left to the base class, which also keeps
        // the index into kColunas in range.
        if (orientation != Qt::Horizontal || section < 0 || section >= kNumColunas)
            return QAbstractTableModel::headerData(section, orientation, role);
        // The headings hold accented letters in plain char literals, so they are decoded as UTF-8.
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(kColunas[section].titulo);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

private:
    void mapeia()
    {
        // While the query is closed each entry is -1, which data() answers with an empty value.
        for (int i = 0; i < kNumColunas; ++i)
            m_campos[i] = m_query->isOpen() ? m_query->fieldIndex(QLatin1String(kColunas[i].campo)) : -1;
    }

    // Neither pointer is owned; the query and its model have to outlast their use here.
    db::Query *m_query;
    db::QueryModel *m_fonte;
    int m_campos[kNumColunas] = {};
};

// The component suite's Office 2003 look for the grid.
const char *kEstiloGrade = R"(
QTableView { gridline-color: #c5d5ec; selection-background-color: #fbe3a0; selection-color: black; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3effd, stop:1 #b4cdf0);
                       border: 0; border-right: 1px solid #8ba7d3; border-bottom: 1px solid #6f8fc4;
                       padding: 2px; color: black; }
QFrame#cxGrid1Rodape { background: #d8e6fb; border-top: 1px solid #8ba7d3; }
)";

QStringList leSql(const QString &recurso)
{
    QFile f(recurso);
    // The statement is built into the program, so failing to open it is a fatal build error and
    // not something the caller could handle.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("statement resource missing: %s", qPrintable(recurso));
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    // Blank lines at the end are dropped and inner ones kept: "select 1\n\n" splits into three
    // pieces and one remains.
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace

// The statement lives beside the form as a resource of this static library,
// which must be registered by hand (outside any namespace).
static void registraRecursos()
{
    // A local static is initialized once, on the first call, so the registration runs a single
    // time however many windows are created.
    static const bool pronto = [] {
        Q_INIT_RESOURCE(erro);
        return true;
    }();
    (void)pronto;
}

QStringList TF_ProcessarContabilizacaoInconsistencia::SqlInconsistencia()
{
    // Has to come before the read; an unregistered resource cannot be opened, and leSql would end
    // the program.
    registraRecursos();
    return leSql(QStringLiteral(":/erro/U_ProcessarContabilizacaoInconsistencia.sql"));
}

QString TF_ProcessarContabilizacaoInconsistencia::textoTotal(int linhas)
{
    return rpt::DisplayFormat::format(QVariant(double(linhas)), QStringLiteral("Total:,0"));
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    // Adds the maximize button to the flags the base form already set.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    B_Imprime = addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprimir o relatório"), glyph(Glyph::Imprime));
    ui::EventGuard::connect(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(B_Imprime); });

    Q_Inconsistencia = new db::Query(this, QStringLiteral("Data_Base"));
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSql(SqlInconsistencia());
    DS_Inconsistencia = Q_Inconsistencia->model();

    // Both functions use Q_Inconsistencia, so they follow its creation. The grid's signal
    // connections are in place before the first opening, which therefore already updates the
    // footer.
    criaGrade();
    criaRelatorio();

    // Open from the start, as the query was designed; then the creation
    // handling. Their errors leave the constructor for the caller to handle.
    Q_Inconsistencia->open();
    FormCreate(this);
    // Set last, after the steps that can throw: a constructor that fails runs no destructor for
    // this class, and the global would be left pointing to a dead window.
    F_ProcessarContabilizacaoInconsistencia = this;
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // A newer window may have taken over the global; only the one it points to clears it.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    ui::EventGuard::run([this] { FormDestroy(this); });
    // The query is a child that QWidget deletes after this class is gone; its
    // closing must not reach the footer of a half-destroyed window.
    if (Q_Inconsistencia)
        Q_Inconsistencia->disconnect(this);
}

void TF_ProcessarContabilizacaoInconsistencia::criaGrade()
{
    cxGrid1 = new QWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // Set on the container, so it reaches the table, its headings and the footer frame. The
    // footer's rule selects it by the object name cxGrid1Rodape, which must stay the same in both
    // places.
    cxGrid1->setStyleSheet(QLatin1String(kEstiloGrade));
    auto *grade = new QVBoxLayout(cxGrid1);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(0);

    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // The view is the model's parent and deletes it; setModel alone does not take ownership.
    cxGrid1DBTableView1->setModel(new ColunasGrade(Q_Inconsistencia, cxGrid1DBTableView1));
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setWordWrap(false);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(19);
    QHeaderView *titulos = cxGrid1DBTableView1->horizontalHeader();
    titulos->setHighlightSections(false);
    // Gives the description whatever width the fixed columns leave.
    titulos->setStretchLastSection(true);
    // The given widths, unless this machine's font needs more for a date.
    const int larguraData = cxGrid1DBTableView1->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    // The date column takes the larger of its table width and the measured text plus 12: a text of
    // 70 pixels gives 82 instead of 74, while one of 58 gives 70 and keeps 74. The column of width
    // 0 is skipped because it is stretched.
    for (int i = 0; i < kNumColunas; ++i)
        if (kColunas[i].largura > 0)
            titulos->resizeSection(i, qstrcmp(kColunas[i].campo, "DATA") == 0 ? qMax(kColunas[i].largura, larguraData)
                                                                              : kColunas[i].largura);
    grade->addWidget(cxGrid1DBTableView1, 1);

    auto *rodape = new QFrame(cxGrid1);
    rodape->setObjectName(QStringLiteral("cxGrid1Rodape"));
    rodape->setFixedHeight(21);
    // The label is in no layout; posicionaRodape sets its place by hand so that it can follow the
    // first column.
    cxGrid1Footer = new QLabel(rodape);
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    grade->addWidget(rodape);

    formLayout()->addWidget(cxGrid1, 1);

    // Resizing a column or scrolling sideways can move or resize the first column, and the total
    // has to stay under it.
    connect(titulos, &QHeaderView::sectionResized, this, [this] { posicionaRodape(); });
    connect(cxGrid1DBTableView1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { posicionaRodape(); });
    connect(Q_Inconsistencia, &db::Query::opened, this, [this] { atualizaRodape(); });
    connect(Q_Inconsistencia, &db::Query::closed, this, [this] { atualizaRodape(); });
    connect(Q_Inconsistencia, &db::Query::rowsChanged, this, [this] { atualizaRodape(); });
    // The query is still closed here, so this call starts the footer empty.
    atualizaRodape();
}

void TF_ProcessarContabilizacaoInconsistencia::atualizaRodape()
{
    // A closed query leaves the footer blank, while an open one without rows shows a total of 0.
    cxGrid1Footer->setText(Q_Inconsistencia->isOpen() ? textoTotal(Q_Inconsistencia->recordCount()) : QString());
    posicionaRodape();
}

void TF_ProcessarContabilizacaoInconsistencia::posicionaRodape()
{
    QHeaderView *titulos = cxGrid1DBTableView1->horizontalHeader();
    // The section position already takes scrolling into account, and the frame width converts it
    // to the footer's coordinates. With a frame of 1 and a first column of 76, the label starts at
    // 4 and is 70 wide; scrolled by 40 it starts at -36 and slides out with its column. The lower
    // limit of 0 covers columns narrower than 6 pixels.
    const int x = cxGrid1DBTableView1->frameWidth() + titulos->sectionViewportPosition(0);
    cxGrid1Footer->setGeometry(x + 3, 2, std::max(titulos->sectionSize(0) - 6, 0), 17);
}

void TF_ProcessarContabilizacaoInconsistencia::criaRelatorio()
{
    using namespace rpt;
    Q_Relatorio = std::make_unique<DBPipeline>(Q_Inconsistencia, QStringLiteral("Q_Relatorio"));
    Relatorio = std::make_unique<Report>(QStringLiteral("Relatorio"));
    Report &r = *Relatorio;
    // The report gets only the address; Q_Relatorio remains the owner, so the pipeline must stay
    // in place while the report uses it.
    r.pipeline = Q_Relatorio.get();
    r.deviceType = DeviceScreen;
    // Paper size 9 of the printer driver, as the driver measures it.
    r.page.paper = QPageSize::A4;
    // Page and band measures are in millimetres.
    r.page.paperWidth = 210.079;
    r.page.paperHeight = 296.863;
    r.page.orientation = QPageLayout::Portrait;
    r.page.marginTop = 6.35;
    r.page.marginLeft = 6.35;
    r.page.marginRight = 6.35;
    r.page.marginBottom = 19.05;
    // Fills in the header texts at print time, because FormCreate has not read them yet when this
    // layout is built.
    r.beforePrint = [this] { RelatorioBeforePrint(this); };

    const QString arial = QStringLiteral("Arial");
    const Font titulo(arial, 14, true);
    const Font italico(arial, 9, false, true);
    const Font texto8(arial, 8);
    const Font texto9(arial, 9);
    constexpr double h8 = 3.440;    // one line of 8 points
    constexpr double h9 = 3.969;    // one line of 9 points

    Band &cab = r.pageHeader();
    cab.height = 38.1;
    cab.canGrow = false;
    cab.addLabel(QStringLiteral("Relação Inconsistências Contabilização"), QRectF(99.748, 11.377, 97.102, 5.821),
                 titulo, Qt::AlignRight)
        .name = QStringLiteral("ppLabelTitulo");
    cab.addLine(QRectF(0.265, 18.256, 202.142, 0.794));
    cab.addLabel(QStringLiteral("Empresa:"), QRectF(0.794, 20.638, 14.023, h9), italico);
    // The dash holds the place until RelatorioBeforePrint writes the company's name. Keeping the
    // address requires that the label does not move as more items join the band.
    pplbEmpresa = &cab.addLabel(QStringLiteral("-"), QRectF(15.610, 20.638, 113.242, h9), italico);
    pplbEmpresa->name = QStringLiteral("pplbEmpresa");
    cab.addLabel(QStringLiteral("Período:"), QRectF(2.117, 25.400, 12.700, h9), italico);
    pplbPeriodo = &cab.addLabel(QStringLiteral("-"), QRectF(15.610, 25.400, 67.733, h9), italico);
    pplbPeriodo->name = QStringLiteral("pplbPeriodo");
    cab.addLine(QRectF(0, 32.808, 202.142, 0.529));
    cab.addLine(QRectF(0, 37.306, 202.142, 0.529));
    // Places the headings between the two rules above: 33.338 + 3.440 = 36.778, short of the lower
    // rule at 37.306.
    constexpr double topoTitulos = 33.338;
    cab.addLabel(QStringLiteral("Empresa"), QRectF(0.794, topoTitulos, 11.906, h8), texto8);
    cab.addLabel(QStringLiteral("Data"), QRectF(13.229, topoTitulos, 6.615, h8), texto8);
    cab.addLabel(QStringLiteral("Chave"), QRectF(40.217, topoTitulos, 8.202, h8), texto8);
    cab.addLabel(QStringLiteral("Espécie"), QRectF(49.477, topoTitulos, 10.848, h8), texto8);
    cab.addLabel(QStringLiteral("Documento"), QRectF(86.519, topoTitulos, 15.346, h8), texto8);
    cab.addLabel(QStringLiteral("Descrição"), QRectF(107.950, topoTitulos, 13.758, h8), texto8);

    Band &det = r.detail();
    det.height = 3.704;
    det.canGrow = true;
    det.addDBText(QStringLiteral("CODIGO_EMPRESA"), QRectF(0.529, 0, 11.113, h8), texto8, Qt::AlignRight)
        .name = QStringLiteral("ppDBTextEmpresa");
    det.addDBText(QStringLiteral("DATA"), QRectF(13.229, 0, 16.933, h8), texto8).name = QStringLiteral("ppDBTextData");
    // The key is right-aligned and its box ends where its heading does: 30.956 + 17.463 and 40.217
    // + 8.202 both give 48.419. Moving one means moving the other.
    det.addDBText(QStringLiteral("CHAVE"), QRectF(30.956, 0, 17.463, h8), texto8, Qt::AlignRight)
        .name = QStringLiteral("ppDBTextChave");
    det.addDBText(QStringLiteral("ESPECIE"), QRectF(49.213, 0, 35.983, h8), texto8)
        .name = QStringLiteral("ppDBTextEspecie");
    det.addDBText(QStringLiteral("DOCUMENTO"), QRectF(86.519, 0, 20.638, h8), texto8)
        .name = QStringLiteral("ppDBTextDocumento");
    // The printed list takes DESCRICAO_ERRO, while the grid reads DESCRICAO, so the statement has
    // to supply both. A long text stretches the memo, and the detail band, which is allowed to
    // grow, makes room for it.
    DBMemo &descricao = det.addDBMemo(QStringLiteral("DESCRICAO_ERRO"), QRectF(107.950, 0, 85.461, h8), texto8);
    descricao.name = QStringLiteral("ppDBMemoDescricao");
    descricao.stretch = true;

    Band &rod = r.pageFooter();
    // The text starts below the rule and ends at 0.529 + 3.969 = 4.498, which fits this height;
    // the band cannot grow, so a larger font would need a new value.
    rod.height = 5.027;
    rod.canGrow = false;
    rod.addLine(QRectF(0, 0, 202.142, 0.529));
    rod.addLabel(QStringLiteral("Vorta - Sistemas Corporativos - RB"), QRectF(0, 0.529, 52.652, h9), texto9);
    rod.addLabel(QStringLiteral("Emissão:"), QRectF(138.377, 0.529, 13.494, h9), texto9);
    rod.addSystemVariable(SystemVar::PrintDate, QRectF(153.723, 0.529, 17.198, h9), texto9)
        .name = QStringLiteral("ppSystemVariableData");
    rod.addLabel(QStringLiteral("Pag.:"), QRectF(178.859, 0.529, 7.938, h9), texto9, Qt::AlignRight);
    rod.addSystemVariable(SystemVar::PageNumber, QRectF(194.998, 0.529, 7.144, h9), texto9, Qt::AlignRight)
        .name = QStringLiteral("ppSystemVariablePagina");
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // Read once, at creation: the printed company is the one current when the window was built,
    // even if the session's company changes later.
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresaAtual());
    // Two readings of the server's clock, as the list has always printed.
    sPeriodoContabil = RetornaDataHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends of the period are the current day, so they differ only when midnight passes
    // between the two readings.
    sPeriodoContabil += QStringLiteral(" a ");
    sPeriodoContabil += RetornaDataHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject *)
{
    // Copies the stored texts over the placeholders, so a change to either string shows in the
    // next printing.
    pplbEmpresa->text = sEmpresaContabil;
    pplbPeriodo->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    // The layout starts out set for the screen; this sends it to the printer, and the setting
    // stays for later printings from the same window.
    Relatorio->deviceType = rpt::DevicePrinter;
    rpt::print(*Relatorio);
}
