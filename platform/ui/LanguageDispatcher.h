#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

namespace ui {

// The language dispatcher: three numbered languages (1 "Portuguese",
// 2 "Spanish", 3 "English"). Changing the active language swaps the Qt
// translators and tells every translated window (LanguageChange events);
// a number outside 1 to 3 is kept but loads no translation.
//
// Each language brings Qt's own catalogue (pt_BR, es, en: the texts of
// standard buttons, edit menus, the print dialog) and, for Spanish and
// English, the plug-in's. An override translator (the translation file)
// is installed after them, so its texts win.
class LanguageDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    static QStringList languageNames() { return {"Portuguese", "Spanish", "English"}; }
    int activeLanguage() const { return m_active; }
    QString languageName() const;   // of the active language; empty outside 1..3
    void setActiveLanguage(int language);

    // The locale name of Qt's catalogue for a language ("pt_BR", "es",
    // "en"); empty outside 1..3.
    static QString qtLocaleName(int language);

    // Installed after the language's catalogues, now and on every change;
    // null removes it. Not owned.
    void setOverride(QTranslator *translator);
    QTranslator *overrideTranslator() const { return m_override; }

    // The dispatcher in use by the plug-in (the data module's); may be null.
    static LanguageDispatcher *current();
    static void setCurrent(LanguageDispatcher *dispatcher);

signals:
    void languageChanged(int language);

private:
    void installTranslators();
    void removeTranslators();

    int m_active = 1;
    std::vector<std::unique_ptr<QTranslator>> m_installed;
    QPointer<QTranslator> m_override;
};

} // namespace ui
