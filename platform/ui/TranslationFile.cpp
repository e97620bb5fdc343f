/*
 * Parses a text file of key and value pairs into a hash and answers Qt's text lookups from it.
 * load() decodes the whole file, then checks it line by line: separator() finds where the key ends
 * and unescape() decodes each half. translate() reads the resulting hash, so after a failed load,
 * which empties it, no text is replaced.
 */
#include "TranslationFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ui {

namespace {

// Undoes the escapes; false on a backslash before anything else.
bool unescape(const QString &in, QString &out)
{
    out.clear();
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= in.size())
            return false;
        switch (in.at(i).unicode()) {
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case '=': out += u'='; break;
        case '\\': out += u'\\'; break;
        default: return false;
        }
    }
    return true;
}

// The first "=" that no backslash escapes.
qsizetype separator(const QString &line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Skips the escaped character too: in "a\=b=c" the "=" at index 2 is passed over and 4 is
        // returned.
        if (line.at(i) == u'\\')
            ++i;
        else if (line.at(i) == u'=')
            return i;
    }
    return -1;
}

} // namespace

TranslationFile::TranslationFile(QObject *parent)
    : QTranslator(parent)
{
}

bool TranslationFile::load(const QString &path)
{
    m_texts.clear();
    m_section.clear();
    m_error.clear();
    m_path = path;
    // Also drops pairs read from earlier lines, so a file is used whole or not at all; m_path
    // keeps the refused name.
    auto fail = [&](const QString &why) {
        m_texts.clear();
        m_section.clear();
        m_error = tr("Arquivo de tradução \"%1\": %2").arg(path, why);
        return false;
    };

    if (QFileInfo(path).isDir())
        return fail(tr("é uma pasta, não um arquivo."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so only this check tells a cut-short read
    // from a complete one.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return fail(tr("o texto não está em UTF-8."));

    int section = 0;   // sections seen so far
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also removes the carriage return of files with CRLF line ends.
        const QString line = lines.at(n).trimmed();
        const QString where = tr("linha %1").arg(n + 1);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']') || line.size() < 3)
                return fail(tr("%1: seção mal formada.").arg(where));
            if (++section == 1)
                m_section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = separator(line);
        if (eq < 0)
            return fail(tr("%1: esperado \"texto=tradução\".").arg(where));
        if (section == 0)
            return fail(tr("%1: texto antes da primeira seção.").arg(where));
        QString key, value;
        // Splitting and trimming come before unescaping, so an escaped "=" stays in its half and
        // an escaped tab or line break at either end survives.
        if (!unescape(line.left(eq).trimmed(), key) || !unescape(line.mid(eq + 1).trimmed(), value))
            return fail(tr("%1: barra invertida sem sentido.").arg(where));
        if (key.isEmpty())
            return fail(tr("%1: texto vazio.").arg(where));
        // A repeated key keeps its last value.
        if (section == 1)
            m_texts.insert(key, value);
    }
    return true;
}

QString TranslationFile::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!sourceText || m_texts.isEmpty())
        return {};
    const QString source = QString::fromUtf8(sourceText);
    if (context && *context) {
        const auto it = m_texts.constFind(QString::fromUtf8(context) + QStringLiteral("::") + source);
        if (it != m_texts.constEnd())
            return it.value();
    }
    // A null string for an unknown text lets Qt go on to the next translator.
    return m_texts.value(source);
}

} // namespace ui
