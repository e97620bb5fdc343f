#pragma once
#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace db { class Database; }
namespace ui {
class LanguageDispatcher;
class TranslationFile;
}

namespace session {

// The component suite's localizer: built-in texts of the widgets (Qt's own,
// our grid's and viewer's), replaced from "traducaodevexpress.ini" when the
// host ships one. A file that cannot be read or understood leaves the
// built-in texts and a warning that names it.
struct SuiteLocalizer
{
    bool active = false;
    int languageIndex = 0;
    QString fileName;
    ui::TranslationFile *translator = nullptr;   // installed while active
    QString loadError;                       // why the file was not used
    bool errorShown = false;
};

// One grid style (font, colours) of the shared style repository.
struct GridStyle
{
    QString name;
    QString fontName;     // empty: colours only
    int fontHeight = 0;   // negative = pixels, as the form stored it
    QColor background;
    QColor text;
};

} // namespace session

// The plug-in's shared services: the database component "Data_Base", the
// language dispatcher, the localizer and the shared grid styles.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner = nullptr);
    ~TDataModule_Library() override;

    db::Database *Database1 = nullptr;
    ui::LanguageDispatcher *siLangDispatcher_Main = nullptr;
    session::SuiteLocalizer cxLocalizer;
    QList<session::GridStyle> Main_StyleRepository;

    void DataModuleCreate();
    // Loads the localizer from a translation file (DataModuleCreate's
    // step, given the file). False when the file was refused; never throws.
    bool CarregaLocalizador(const QString &path);
    void Database1AfterConnect(db::Database &db);
    void SetEmpresa(double codigoEmpresa);
    // The company the session starts in: "DEFAULT COMPANY", else 1.
    static double empresaPadrao(const db::Database &db);
    // The host's parameters from the session table ("name=value" lines,
    // each ended by CR LF); the rows are deleted afterwards.
    QString LeParametrosSessao();
    // DBSync's hand-off: attach to the host's connection, take over its
    // parameters and language. On a read-only replica the host could write
    // none: the parameters stay, with the connection's current company.
    void HandOff(const QString &hostConnectionName);

    // Folder of the host executable (where the translation file lives).
    static QString hostFolder();
    // The parameter list Database1 connects with before any hand-off.
    static QStringList designTimeParams();

private:
    QStringList replicaParams() const;
};

extern TDataModule_Library *DataModule_Library;
