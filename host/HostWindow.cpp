/*
 * Shows a main window with the connection's name in its centre and a menu that opens one report,
 * either modal or modeless. Both menu entries end in openReport, which passes the call to the
 * plug-in library and turns a false answer into a message box. The window keeps only a reference
 * to the library, so the library has to outlive it.
 */
#include "HostWindow.h"
#include "PluginLibrary.h"

#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

namespace host {

HostWindow::HostWindow(PluginLibrary &plugin, const QString &connectionName)
    : m_plugin(plugin)
{
    setWindowTitle(QStringLiteral("Vorta ERP - Financeiro"));
    resize(900, 600);
    auto *label = new QLabel(QStringLiteral("Conectado: %1").arg(connectionName), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);

    QMenu *reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    const QString title = QStringLiteral("Relatório de Acompanhamento de Adiantamentos a Fornecedores");
    QAction *modal = reports->addAction(title);
    modal->setObjectName(QStringLiteral("actionReportModal"));
    connect(modal, &QAction::triggered, this, [this] { openReport(true); });
    QAction *modeless = reports->addAction(title + QStringLiteral(" (janela)"));
    modeless->setObjectName(QStringLiteral("actionReportModeless"));
    connect(modeless, &QAction::triggered, this, [this] { openReport(false); });
    reports->addSeparator();
    reports->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
}

void HostWindow::openReport(bool modal)
{
    // lastError() has to be read before another entry point is called, since each call clears it
    // first.
    if (!m_plugin.openReport(modal))
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("O relatório não pôde ser aberto.\n\n%1").arg(m_plugin.lastError()));
}

} // namespace host
