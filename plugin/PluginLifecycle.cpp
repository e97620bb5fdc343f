#include "PluginLifecycle.h"

#include "LoadSections.h"

#include "error_dialog/U_Erro.h"
#include "reports/supplier_advances/ReportWindow.h"
#include "session/U_Datamodule_Library.h"
#include "session/UtilRotinas.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"

#include <QDialog>
#include <QPointer>
#include <cstdio>

namespace plugin {

// The newest report window; nothing reads it but the name is the platform's.
QPointer<QDialog> F_RelAcompanhamentoAdiantFornec;

namespace PluginLifecycle {

namespace {

bool g_suiteInitialized = false;
bool g_loaded = false;

template <class T>
void release(T *&instance)
{
    T *object = instance;
    instance = nullptr;
    delete object;
}

} // namespace

bool suiteInitialized()
{
    return g_suiteInitialized;
}

void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    LoadSections::runInitialization();

    g_suiteInitialized = true;
    ui::Application &app = ui::Application::instance();
    F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(nullptr);
    F_Erro = new TF_Erro(nullptr);
    DataModule_Library = new TDataModule_Library(&app);
    // Short date format: every date the plug-in writes is dd/mm/yyyy (see
    // session::valueText and the report formats).
}

void dbSync(const QString &hostConnectionName)
{
    ui::Application &app = ui::Application::instance();
    app.mainWindow();
    app.setExceptionHandler([](std::exception_ptr error) {
        // After LibExit there is no dialog: fall back to a plain box.
        if (F_Erro)
            F_Erro->Translate(error);
        else
            ui::Msg::show(ui::Msg::Icon::Error, ui::Application::messageOf(error));
    });
    DataModule_Library->HandOff(hostConnectionName);
}

void openReport(bool modal)
{
    QDialog *window = advances::createReportWindow();
    F_RelAcompanhamentoAdiantFornec = window;
    ui::Application::instance().adopt(window);
    if (!modal) {
        window->setModal(false);
        window->show();
        return;
    }
    // The window is freed on every path of the modal call.
    struct Free
    {
        QDialog *w;
        ~Free() { delete w; }
    } free{window};
    const QDateTime server = RetornaDataHoraServidor();
    QDateTime local = QDateTime::currentDateTime();
    local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    const double serverDays = server.toSecsSinceEpoch() / 86400.0;
    const double localDays = local.toSecsSinceEpoch() / 86400.0;
    if (serverDays - kClockTolerance > localDays || serverDays + kClockTolerance < localDays) {
        ui::Msg::show(ui::Msg::Icon::Warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    window->exec();
}

void libExit()
{
    ui::Application &app = ui::Application::instance();
    app.clearExceptionHandler();
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);
    g_suiteInitialized = false;
}

void guarded(const char *entry, const std::function<void()> &work) noexcept
{
    try {
        work();
    } catch (...) {
        reportFailure(entry, std::current_exception());
    }
}

void reportFailure(const char *entry, std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const ui::SilentAbort &) {
            return;   // the user was told already
        } catch (...) {
        }
        std::fprintf(stderr, "vortaadiant: %s: %s\n", entry, qPrintable(ui::Application::messageOf(error)));
        ui::Application::instance().handleException(error);
    } catch (...) {
        // Nothing may leave an entry point, not even a failing report.
    }
}

void unload()
{
    if (!g_loaded)
        return;
    // Runs from the unload hook: an error here would end the host, and no
    // window may be shown any more.
    try {
        if (g_suiteInitialized) {
            // The component suite's own check at unload: LibExit was skipped.
            std::fputs("Need call dxFinalize before free library!\n", stderr);
            libExit();
        }
        if (ui::Application::exists())
            ui::Application::destroyInstance();
        LoadSections::runFinalization();
    } catch (...) {
        std::fprintf(stderr, "vortaadiant: unload: %s\n", qPrintable(ui::Application::messageOf(std::current_exception())));
    }
    g_loaded = false;
}

} // namespace PluginLifecycle

} // namespace plugin
