#pragma once
#include "OpcoesLinhaComando.h"

#include <QString>
#include <cstdio>
#include <stdexcept>

class TF_RelAcompanhamentoAdiantFornec;

// A company the options name that is not among the user's companies: the
// window has no way to choose it, so it has no message for it.
struct EmpresaRecusada
{
    int codigo;
    bool daSessao = false;   // the session company (--empresa-sessao, VORTA_EMPRESA)
};

// A value the run cannot take that only shows once it starts (a variable of
// the environment, a date the window's field would move).
class ErroDeUso : public std::runtime_error
{
public:
    explicit ErroDeUso(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// One run of the report without a user: connects, opens the report window
// off screen with its defaults, applies the options, lets the window check
// them, writes the output through a temporary file and renames it into
// place. Messages go to `erros`; returns the exit code (namespace saida).
// Needs a QApplication.
int executaRelatorio(const OpcoesLinhaComando &opcoes, bool stderrTerminal, std::FILE *erros = stderr);

// Writes the options' filters into the window (whose defaults are loaded),
// leaving the window's defaults where an option was not given. Throws
// EmpresaRecusada (also for a session company the login may not see) and
// ErroDeUso.
void aplicaFiltros(TF_RelAcompanhamentoAdiantFornec &janela, const OpcoesLinhaComando &opcoes);

// The session company: --empresa-sessao, else VORTA_EMPRESA, else 1.
// Throws ErroDeUso when VORTA_EMPRESA holds no company code.
int empresaSessao(const OpcoesLinhaComando &opcoes);
