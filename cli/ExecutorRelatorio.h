#pragma once
#include "OpcoesLinhaComando.h"

#include <cstdio>

// One run of the report without a user: connects, opens the report window
// off screen with its defaults, applies the options, lets the window check
// them, writes the output through a temporary file and renames it into
// place. Messages go to `erros`; returns the exit code (namespace saida).
// Needs a QApplication.
int executaRelatorio(const OpcoesLinhaComando &opcoes, bool stderrTerminal, std::FILE *erros = stderr);
