#pragma once
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

// The progress line of long runs on standard error. On a terminal one line
// rewritten in place a few times a second; otherwise (asked for with
// --progresso, e.g. into a log) a plain line about once a second.
class LinhaProgresso
{
public:
    LinhaProgresso(bool ativo, bool terminal, std::FILE *saida = stderr);
    ~LinhaProgresso();

    bool ativo() const { return m_ativo; }
    // "etapa: feitos de total"; shown now when `feitos` reaches `total`.
    void mostra(const QString &etapa, int feitos, int total);
    // A line without counts (a step that gives none).
    void etapa(const QString &texto);
    // Ends the rewritten line so later messages start on their own.
    void termina();

private:
    bool cedo() const;   // too soon after the last line
    void escreve(const QString &texto, bool forca);

    bool m_ativo;
    bool m_terminal;
    std::FILE *m_saida;
    QElapsedTimer m_relogio;
    bool m_pendente = false;    // a rewritten line is open
    QString m_ultimoTexto;   // a line is not written twice in a row
    qint64 m_ultima = -1;
    qsizetype m_largura = 0;
};
