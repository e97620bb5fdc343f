/*
 * Writes progress lines to a stream at a limited rate. mostra() and etapa() build the text,
 * escreve() drops it when it comes too soon or repeats the last one, and termina(), which the
 * destructor also runs, closes a line left open on a terminal.
 */
#include "LinhaProgresso.h"

LinhaProgresso::LinhaProgresso(bool ativo, bool terminal, std::FILE *saida)
    : m_ativo(ativo), m_terminal(terminal), m_saida(saida)
{
    m_relogio.start();
}

LinhaProgresso::~LinhaProgresso()
{
    termina();
}

void LinhaProgresso::mostra(const QString &etapa, int feitos, int total)
{
    // Called once per row: the line is only made when it would be written.
    const bool ultima = total > 0 && feitos >= total;
    if (!m_ativo || (!ultima && cedo()))
        return;
    if (total <= 0)   // not known while the rows come
        escreve(QStringLiteral("%1 %2").arg(etapa).arg(feitos), false);
    else
        escreve(QStringLiteral("%1: %2 de %3").arg(etapa).arg(feitos).arg(total), feitos >= total);
}

void LinhaProgresso::etapa(const QString &texto)
{
    if (m_ativo)
        escreve(texto, true);
}

bool LinhaProgresso::cedo() const
{
    // A negative m_ultima means nothing was written yet, so the first line is not held back. On a
    // terminal, after a line at 1000 ms, 1150 ms is too soon and 1200 ms is not.
    return m_ultima >= 0 && m_relogio.elapsed() - m_ultima < (m_terminal ? 200 : 1000);
}

void LinhaProgresso::escreve(const QString &texto, bool forca)
{
    if ((!forca && cedo()) || texto == m_ultimoTexto)
        return;
    m_ultima = m_relogio.elapsed();
    m_ultimoTexto = texto;
    const QByteArray t = texto.toUtf8();
    if (m_terminal) {
        // Pad over the longer text the line may still show.
        const qsizetype largura = texto.size();
        // A text of 24 characters after one of 30 gets 6 spaces.
        const QByteArray brancos(std::max<qsizetype>(0, m_largura - largura), ' ');
        std::fprintf(m_saida, "\r%s%s", t.constData(), brancos.constData());
        m_largura = largura;
        m_pendente = true;
    } else {
        std::fprintf(m_saida, "%s\n", t.constData());
    }
    std::fflush(m_saida);
}

void LinhaProgresso::termina()
{
    if (m_pendente) {
        std::fputc('\n', m_saida);
        std::fflush(m_saida);
        m_pendente = false;
        m_largura = 0;
    }
}
