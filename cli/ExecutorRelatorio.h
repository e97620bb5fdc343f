#pragma once
#include "OpcoesLinhaComando.h"

#include <QString>
#include <cstdio>
#include <stdexcept>

namespace advances {
class AdvanceReport;
struct Filters;
}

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

// One run of the report without a user: connects, takes the report's
// defaults and the options, checks them as the window does, writes the
// output through a temporary file and renames it into place. Messages go
// to `erros`; returns the exit code (namespace saida). Needs a
// QGuiApplication (the layouts measure their fonts).
int executaRelatorio(const OpcoesLinhaComando &opcoes, bool stderrTerminal, std::FILE *erros = stderr);

// The options' filters over the report's defaults (those a window shows
// when it opens), where an option was not given. Throws EmpresaRecusada
// (also for a session company the login may not see) and ErroDeUso.
advances::Filters filtrosDasOpcoes(advances::AdvanceReport &relatorio, const OpcoesLinhaComando &opcoes);

// The session company: --empresa-sessao, else VORTA_EMPRESA, else 1.
// Throws ErroDeUso when VORTA_EMPRESA holds no company code.
int empresaSessao(const OpcoesLinhaComando &opcoes);
