#!/usr/bin/env python3
"""Turns the runner's --help text into its manual page (roff), so the page
and the help cannot say different things.

ajuda-para-man.py --versao V AJUDA.txt SAIDA.1

The help's shape: "Uso: PROG ..." first, a paragraph of description, then
sections "Título:" holding items "  TERMO   descrição" whose continuation
lines are indented further; the "Exemplo:" section is kept as typed."""
import re
import sys


def roff(texto):
    texto = texto.replace("\\", "\\e").replace("-", "\\-")
    if texto.startswith((".", "'")):
        texto = "\\&" + texto
    return texto


def main(argv):
    versao = argv[argv.index("--versao") + 1]
    entrada, saida = [a for i, a in enumerate(argv[1:], 1) if argv[i - 1] != "--versao" and a != "--versao"]
    linhas = open(entrada, encoding="utf-8").read().splitlines()
    uso = re.match(r"^Uso: (\S+) (.*)$", linhas[0])
    if not uso:
        sys.exit("a ajuda não começa com 'Uso: PROGRAMA ...'")
    prog, sinopse = uso.groups()
    out = [
        '.TH %s 1 "" "%s %s" "Comandos do usuário"' % (prog.upper().replace("_", "\\_"), prog, versao),
        ".SH NOME",
        "%s \\- %s" % (roff(prog), "relatório de acompanhamento de adiantamentos a fornecedores sem interface"),
        ".SH SINOPSE",
        ".B %s" % roff(prog),
        roff(sinopse),
        ".SH DESCRIÇÃO",
    ]
    i = 1
    while i < len(linhas) and not re.match(r"^\S.*:$", linhas[i]):
        if linhas[i].strip():
            out.append(roff(linhas[i].strip()))
        elif out[-1] != ".PP" and out[-1] != ".SH DESCRIÇÃO":
            out.append(".PP")
        i += 1
    # Each section's descriptions start in one column: the indentation of
    # its continuation lines.
    colunas = {}
    secao = None
    for linha in linhas[i:]:
        if re.match(r"^\S.*:$", linha):
            secao = linha
        elif len(linha) - len(linha.lstrip()) > 4:
            conta = colunas.setdefault(secao, {})
            recuo = len(linha) - len(linha.lstrip())
            conta[recuo] = conta.get(recuo, 0) + 1
    literal = False
    secao = None
    for linha in linhas[i:]:
        if not linha.strip():
            continue
        titulo = re.match(r"^(\S.*):$", linha)
        if titulo:
            secao = linha
            if literal:
                out.append(".fi")
            out.append(".SH %s" % roff(titulo.group(1).upper()))
            literal = titulo.group(1) == "Exemplo"
            if literal:
                out.append(".nf")
            continue
        if literal:
            out.append(roff(linha.strip()))
            continue
        conta = colunas.get(secao)
        coluna = max(conta, key=conta.get) if conta else 0
        item = re.match(r"^ {1,4}(\S.*?)(?: {2,}(\S.*))?$", linha)
        if item and coluna and len(linha) > coluna and linha[coluna - 1] == " " and linha[coluna] != " " \
                and re.match(r"^ {1,4}\S+( \S+)* *$", linha[:coluna]):
            out.append(".TP")
            out.append("\\fB%s\\fR" % roff(linha[:coluna].strip()))
            out.append(roff(linha[coluna:].strip()))
        elif item:
            out.append(".TP")
            out.append("\\fB%s\\fR" % roff(item.group(1)))
            if item.group(2):
                out.append(roff(item.group(2)))
        else:
            # The help's own line breaks hold its small lists (pdf:, csv:...).
            out.append(".br")
            out.append(roff(linha.strip()))
    if literal:
        out.append(".fi")
    out += [".SH VEJA TAMBÉM", "/usr/share/doc/vorta\\-adiantamentos/README.md"]
    with open(saida, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


main(sys.argv)
