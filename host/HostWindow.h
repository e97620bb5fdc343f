#pragma once
#include <QMainWindow>

namespace host {

class PluginLibrary;

// The ERP's main window, reduced to what loads and drives the plug-in.
class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    HostWindow(PluginLibrary &plugin, const QString &connectionName);

    // Opens the report through the plug-in; a failure of the call is shown
    // to the user and the host goes on.
    void openReport(bool modal);

private:
    PluginLibrary &m_plugin;
};

} // namespace host
