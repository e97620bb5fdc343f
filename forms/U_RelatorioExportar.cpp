/*
 * Builds a dialog with a format box and a path field, and hands the caller's query or report to a
 * ReportExporter on saving. The constructor creates the widgets and then runs FormCreate, which
 * makes the exporter; the destructor runs FormDestroy, which releases it. In between,
 * b_arquivoClick fills caminho from the file dialog, and B_LocalizaClick reads caminho and the
 * format box to choose the export. Q_Registro (Excel) or ppRelatorio (PDF) must be set by then.
 */
#include "U_RelatorioExportar.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {

// An open folder, for the file button.
QIcon folderGlyph()
{
    QPixmap pm(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before the folder is drawn over part
    // of it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x20, 0x20, 0x50), 1.2));
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                             QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
    return QIcon(pm);
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent)
    : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("Panel_Exportar"));
    formLayout()->addWidget(body, 1);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);

    Label1 = new QLabel(QStringLiteral("Formato"), body);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxComboFormaExportar = new QComboBox(body);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label1->setBuddy(cxComboFormaExportar);

    Label11 = new QLabel(QStringLiteral("Caminho"), body);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caminho = new QLineEdit(body);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setMinimumWidth(300);
    Label11->setBuddy(caminho);

    b_arquivo = new QToolButton(body);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(folderGlyph());
    b_arquivo->setAutoRaise(true);
    // Without focus, the button stays out of the tab order and a click leaves the focus where it
    // was.
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setFixedSize(23, 22);

    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label11, 1, 0);
    grid->addWidget(caminho, 1, 1);
    grid->addWidget(b_arquivo, 1, 2);
    grid->setColumnStretch(1, 1);

    ui::EventGuard::connect(b_arquivo, &QToolButton::clicked, this, [this](bool) { b_arquivoClick(b_arquivo); });

    // Runs last, once the widgets exist. A virtual call made in a constructor reaches this class's
    // FormCreate, not an override in a derived class.
    ui::EventGuard::run([this] { FormCreate(this); });
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    ui::EventGuard::run([this] { FormDestroy(this); });
}

QFileDialog *TF_RelatorioExportar::SaveDialog1()
{
    // The dialog is kept for later calls; its parent, this window, deletes it.
    if (!m_saveDialog) {
        m_saveDialog = new QFileDialog(this);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog1"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        // Added to a name without an extension: "lista" comes back as "lista.xlsx".
        m_saveDialog->setDefaultSuffix(QStringLiteral("xlsx"));
        m_saveDialog->setOption(QFileDialog::DontUseNativeDialog, true);
        // The exports ask themselves where they do.
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    return m_saveDialog;
}

void TF_RelatorioExportar::FormCreate(QObject *Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    F_Print_Form5 = std::make_unique<forms::ReportExporter>();
}

void TF_RelatorioExportar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // Looked up by text, so the order of the items does not matter. A format picked earlier is
    // reset here.
    cxComboFormaExportar->setCurrentIndex(cxComboFormaExportar->findText(QStringLiteral("Excel")));
}

void TF_RelatorioExportar::FormDestroy(QObject *Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    // exporter() dereferences this pointer, so it must not be called after this point.
    F_Print_Form5.reset();
}

void TF_RelatorioExportar::b_arquivoClick(QObject *)
{
    QFileDialog *dialog = SaveDialog1();
    // Cancelling leaves the path in caminho as it was.
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog->selectedFiles();
    if (!files.isEmpty())
        caminho->setText(files.first());
}

void TF_RelatorioExportar::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const QString path = caminho->text();
    // An empty path ends here, before either export routine is called, with the focus put in the
    // field to fill.
    if (path.isEmpty()) {
        ui::Msg::show(ui::Msg::Icon::Information,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString format = cxComboFormaExportar->currentText();
    // The texts must match the items added in the constructor; with any other text nothing is
    // exported.
    if (format == QStringLiteral("Excel"))
        exporter().exportar_excel2(Q_Registro, path);
    else if (format == QStringLiteral("PDF"))
        exporter().exportar_pdf(ppRelatorio, path + QStringLiteral(".pdf"));
}
