#pragma once
#include <QMainWindow>

class PluginLibrary;

// The ERP's main window, reduced to what loads and drives the plug-in.
class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    HostWindow(PluginLibrary &plugin, const QString &connectionName);

private:
    PluginLibrary &m_plugin;
};
