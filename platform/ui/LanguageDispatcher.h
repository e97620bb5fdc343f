#pragma once
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

// The language dispatcher: three numbered languages (1 "Portuguese",
// 2 "Spanish", 3 "English"). Changing the active language swaps the Qt
// translators and tells every translated window (LanguageChange events);
// a number outside 1 to 3 is kept but loads no translation.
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

    // The dispatcher in use by the plug-in (the data module's); may be null.
    static LanguageDispatcher *current();
    static void setCurrent(LanguageDispatcher *dispatcher);

signals:
    void languageChanged(int language);

private:
    int m_active = 1;
    std::vector<std::unique_ptr<QTranslator>> m_installed;
};
