#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {
LanguageDispatcher *g_current = nullptr;
const char *const kSuffix[] = {nullptr, "es", "en"};
} // namespace

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
}

LanguageDispatcher::~LanguageDispatcher()
{
    for (auto &t : m_installed)
        QCoreApplication::removeTranslator(t.get());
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

void LanguageDispatcher::setActiveLanguage(int language)
{
    m_active = language;
    for (auto &t : m_installed)
        QCoreApplication::removeTranslator(t.get());
    m_installed.clear();
    // Portuguese is the source language; the others come from the
    // translation catalogues compiled into the plug-in.
    if (language == 2 || language == 3) {
        const QString suffix = QLatin1String(kSuffix[language - 1]);
        for (const char *catalogue : {"vorta"}) {
            auto t = std::make_unique<QTranslator>();
            if (t->load(QStringLiteral(":/i18n/%1_%2.qm").arg(QLatin1String(catalogue), suffix))) {
                QCoreApplication::installTranslator(t.get());
                m_installed.push_back(std::move(t));
            }
        }
    }
    emit languageChanged(language);
}
