#pragma once
#include "OpcoesLinhaComando.h"

#include <cstdio>

class TF_RelAcompanhamentoAdiantFornec;

// A company the options name that is not among the user's companies: the
// window has no way to choose it, so it has no message for it.
struct EmpresaRecusada
{
    int codigo;
};

// One run of the report without a user: connects, opens the report window
// off screen with its defaults, applies the options, lets the window check
// them, writes the output through a temporary file and renames it into
// place. Messages go to `erros`; returns the exit code (namespace saida).
// Needs a QApplication.
int executaRelatorio(const OpcoesLinhaComando &opcoes, bool stderrTerminal, std::FILE *erros = stderr);

// Writes the options' filters into the window (whose defaults are loaded),
// leaving the window's defaults where an option was not given. Throws
// EmpresaRecusada.
void aplicaFiltros(TF_RelAcompanhamentoAdiantFornec &janela, const OpcoesLinhaComando &opcoes);

// The session company: --empresa-sessao, else VORTA_EMPRESA, else 1.
int empresaSessao(const OpcoesLinhaComando &opcoes);
