#pragma once
#include <QHash>
#include <QString>
#include <QTranslator>

namespace ui {

// The optional translation file that replaces built-in texts of the widgets
// the plug-in's windows show (Qt's own texts: edit menus, standard buttons,
// the print dialog; and those of our grid, viewer and outline).
//
// An ini-style UTF-8 text; only its first section (the language) is used:
//
//   ; a comment
//   [Português (Brasil)]
//   &Copy=&Copiar texto             replaces "&Copy" wherever it appears
//   QLineEdit::&Paste=Co&lar aqui   only in that context ("Context::Text")
//
// Key and value are trimmed; in either, "\n", "\t", "\=" and "\\" stand for
// a line break, a tab, "=" and "\". Later sections are checked, not used.
class TranslationFile : public QTranslator
{
    Q_OBJECT
public:
    explicit TranslationFile(QObject *parent = nullptr);

    // Reads the file. False, with error() naming the file (and the line),
    // when it cannot be read or a line is not understood; the texts are
    // then left empty.
    bool load(const QString &path);
    QString error() const { return m_error; }
    QString fileName() const { return m_path; }
    QString languageSection() const { return m_section; }
    int count() const { return int(m_texts.size()); }

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return m_texts.isEmpty(); }

private:
    QHash<QString, QString> m_texts;   // "Context::Text" or "Text" -> replacement
    QString m_path;
    QString m_section;
    QString m_error;
};

} // namespace ui
