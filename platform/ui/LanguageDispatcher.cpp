/*
 * Keeps the set of installed Qt translators in step with one language number. The constructor, a
 * language change and a new override each end in installTranslators, and the last two first undo
 * the previous set through removeTranslators. A process-wide pointer, set from outside, names the
 * dispatcher in use.
 */
#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {
LanguageDispatcher *g_current = nullptr;
// Indexed by language minus one: 2 gives "es", 3 gives "en". The null entry for 1 is not read,
// since installTranslators skips that language.
const char *const kSuffix[] = {nullptr, "es", "en"};
} // namespace

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
    installTranslators();
}

LanguageDispatcher::~LanguageDispatcher()
{
    removeTranslators();
    if (g_current == this)
        g_current = nullptr;
}

LanguageDispatcher *LanguageDispatcher::current()
{
    return g_current;
}

void LanguageDispatcher::setCurrent(LanguageDispatcher *dispatcher)
{
    g_current = dispatcher;
}

QString LanguageDispatcher::languageName() const
{
    return m_active >= 1 && m_active <= 3 ? languageNames().at(m_active - 1) : QString();
}

QString LanguageDispatcher::qtLocaleName(int language)
{
    switch (language) {
    case 1: return QStringLiteral("pt_BR");
    case 2: return QStringLiteral("es");
    case 3: return QStringLiteral("en");
    default: return {};
    }
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    m_active = language;
    removeTranslators();
    installTranslators();
    // Sent after the swap, so slots that fetch texts get the new language; it is sent even when
    // the number did not change.
    emit languageChanged(language);
}

void LanguageDispatcher::setOverride(QTranslator *translator)
{
    // Must run while m_override still holds the old translator, or that one would stay installed.
    removeTranslators();
    m_override = translator;
    installTranslators();
}

void LanguageDispatcher::removeTranslators()
{
    if (m_override)
        QCoreApplication::removeTranslator(m_override);
    for (auto &t : m_installed)
        QCoreApplication::removeTranslator(t.get());
    m_installed.clear();
}

void LanguageDispatcher::installTranslators()
{
    auto install = [this](const QString &name, const QString &folder) {
        auto t = std::make_unique<QTranslator>();
        // Qt keeps only the raw pointer, so an installed translator is kept alive in m_installed;
        // one that fails is destroyed here.
        if (t->load(name, folder) && QCoreApplication::installTranslator(t.get()))
            m_installed.push_back(std::move(t));
    };
    // A catalogue that is missing (Qt's not installed) leaves Qt's
    // English texts.
    const QString qt = qtLocaleName(m_active);
    if (!qt.isEmpty())
        install(QStringLiteral("qtbase_") + qt, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Portuguese is the source language; the others come from the
    // translation catalogues compiled into the plug-in.
    if (m_active == 2 || m_active == 3)
        install(QStringLiteral("vorta_") + QLatin1String(kSuffix[m_active - 1]), QStringLiteral(":/i18n"));
    if (m_override)
        QCoreApplication::installTranslator(m_override);
}

} // namespace ui
