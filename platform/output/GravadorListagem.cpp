/*
 * Writes the rows of an open query to an output file, as semicolon-separated text or as an xlsx
 * sheet. gravaCsv walks the query's cursor once and hands UTF-8 blocks to the ArquivoSaida, while
 * gravaXlsx reads the cells by index, twice, and lets libxlsxwriter fill the temporary file by
 * name. textoCelula serves both, giving the CSV its fields and the sheet its column widths.
 * Neither writer confirms the output: the caller does that once they return.
 */
#include "platform/base/FieldTypes.h"
#include "GravadorListagem.h"
#include "ArquivoSaida.h"

#include "platform/db/Query.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace gravador {

namespace {

// Midnight counts as no time of day, so a date-time at 00:00 is shown as a bare date in both
// formats.
bool temHora(const QDateTime &dt)
{
    return dt.time() != QTime(0, 0);
}

QString titulo(const Query &q, int coluna)
{
    return q.fieldName(coluna).toUpper();
}

// Reports progress at most every 1% (and at the end), so the callback
// costs nothing per row.
struct Andamento
{
    const Progresso &progresso;
    int total;
    // Computed from total, so it must stay declared after it. With 1005 rows the step is 10: calls
    // come at 10, 20 and on to 1000, and the equality test adds 1005. A total of 0 gives step 1,
    // so each row is reported.
    int passo = std::max(1, total / 100);
    void operator()(int feitos) const
    {
        if (progresso && (feitos % passo == 0 || feitos == total))
            progresso(feitos, total);
    }
};

} // namespace

void campoCsv(QString &linha, const QString &texto)
{
    if (texto.contains(u';') || texto.contains(u'"') || texto.contains(u'\n') || texto.contains(u'\r')) {
        QString t = texto;
        // Inner quotes are doubled before the outer pair goes on, or that pair would be doubled
        // too: a"b becomes "a""b".
        t.replace(u'"', QStringLiteral("\"\""));
        linha += u'"' + t + u'"';
    } else {
        linha += texto;
    }
}

QString textoNumero(double valor)
{
    if (!std::isfinite(valor))
        return {};
    // 15 significant digits: the value as stored, without binary noise.
    QString t = QString::number(valor, 'g', 15);
    // 'g' switches to an exponent above 15 integer digits: 1e15 arrives as 1e+15 and is rewritten
    // as 1000000000000000.00.
    if (t.contains(u'e')) {
        t = QString::number(valor, 'f', 2);
    }
    const QString ponto = QLocale().decimalPoint();
    if (ponto != QLatin1String("."))
        t.replace(u'.', ponto);
    return t;
}

QString textoCelula(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    const int tipo = valor.typeId();
    if (isNumericType(tipo))
        return textoNumero(valor.toDouble());
    if (tipo == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == QMetaType::QDateTime) {
        const QDateTime dt = valor.toDateTime();
        return dt.toString(temHora(dt) ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    }
    return valor.toString();
}

void gravaCsv(Query &q, ArquivoSaida &saida, const Progresso &progresso)
{
    const int colunas = q.fieldCount();
    // A listing read as it is written does not know its length yet.
    const Andamento andamento{progresso, q.isUnidirectional() ? 0 : q.recordCount()};

    QString linha;
    for (int c = 0; c < colunas; ++c) {
        if (c)
            linha += u';';
        campoCsv(linha, titulo(q, c));
    }
    linha += u'\n';
    // The titles open the first block, so a query without rows still yields its header line.
    QByteArray bloco = linha.toUtf8();
    int feitos = 0;
    for (q.first(); !q.eof(); q.next()) {
        linha.clear();
        for (int c = 0; c < colunas; ++c) {
            if (c)
                linha += u';';
            campoCsv(linha, textoCelula(q.value(c)));
        }
        linha += u'\n';
        bloco += linha.toUtf8();
        if (bloco.size() > (1 << 16)) {
            saida.escreve(bloco);
            bloco.clear();
        }
        // Comes after the row's text is in the block; nothing here goes back to an earlier row.
        q.releaseRowsBefore(q.recNo());
        andamento(++feitos);
    }
    saida.escreve(bloco);
}

namespace {

// Keeps whole seconds only: 10:20:30.750 goes in as 10:20:30.
lxw_datetime paraExcel(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

// libxlsxwriter prints its failures on standard error in its own words;
// the runner reports them itself, so they are kept off the terminal.
class StderrCalado
{
public:
    StderrCalado()
    {
        // Text the program had already buffered leaves for the real stderr now; flushed after the
        // switch, it would be lost in /dev/null.
        std::fflush(stderr);
        m_antigo = ::dup(STDERR_FILENO);
        const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_antigo >= 0 && nulo >= 0)
            ::dup2(nulo, STDERR_FILENO);
        if (nulo >= 0)
            ::close(nulo);
    }
    ~StderrCalado()
    {
        // The library's buffered text must go out while the descriptor still points at /dev/null,
        // or it would appear on the terminal.
        std::fflush(stderr);
        if (m_antigo >= 0) {
            ::dup2(m_antigo, STDERR_FILENO);
            ::close(m_antigo);
        }
    }
    StderrCalado(const StderrCalado &) = delete;
    StderrCalado &operator=(const StderrCalado &) = delete;

private:
    int m_antigo = -1;
};

// Owns the libxlsxwriter workbook: construct, fill through livro(), then fecha(). If an exception
// leaves earlier, the destructor closes the workbook and ignores the result. The ArquivoSaida must
// outlive it.
class Planilha
{
public:
    explicit Planilha(ArquivoSaida &saida) : m_saida(saida)
    {
        lxw_workbook_options opcoes{};
        // Rows go to disk as they are written: memory stays flat for long
        // listings. Its scratch files sit beside the destination, so a full
        // disk there shows as such, and they go with the run.
        opcoes.constant_memory = LXW_TRUE;
        // Folder and name are kept in members so that the pointers given to the library stay valid
        // as long as the workbook.
        m_pasta = saida.pastaNativa();
        opcoes.tmpdir = m_pasta.data();
        m_nome = saida.temporarioNativo();
        StderrCalado calado;
        m_livro = workbook_new_opt(m_nome.constData(), &opcoes);
        if (!m_livro)
            falha(QStringLiteral("não foi possível criar a planilha."));
    }
    ~Planilha()
    {
        if (m_livro) {
            // A workbook that was not saved is still closed (its temporary
            // files go); the partial file goes with the output's.
            StderrCalado calado;
            workbook_close(m_livro);
        }
    }
    lxw_workbook *livro() const { return m_livro; }
    void fecha()
    {
        lxw_error erro;
        {
            StderrCalado calado;
            erro = workbook_close(m_livro);
        }
        // workbook_close frees the workbook even when it returns an error, so the pointer is
        // cleared before falha can throw; otherwise the destructor would close it again.
        m_livro = nullptr;
        if (erro != LXW_NO_ERROR)
            falha(QStringLiteral("a planilha não pôde ser concluída (erro %1 da biblioteca xlsx).").arg(int(erro)));
        // The archive ends with its central directory's closing record; a
        // write lost without a word leaves it out.
        if (m_saida.fim(22).left(4) != QByteArray("PK\x05\x06", 4))
            falha(QStringLiteral("a planilha ficou incompleta."));
    }
    [[noreturn]] void falha(const QString &motivo) const { m_saida.falhaDeGravacao(motivo); }
    void confere(lxw_error erro) const
    {
        if (erro != LXW_NO_ERROR)
            falha(QStringLiteral("erro %1 da biblioteca xlsx.").arg(int(erro)));
    }

private:
    ArquivoSaida &m_saida;
    QByteArray m_pasta;
    QByteArray m_nome;
    lxw_workbook *m_livro = nullptr;
};

} // namespace

void gravaXlsx(const Query &q, ArquivoSaida &saida, const QString &nomePlanilha, const Progresso &progresso)
{
    const int colunas = q.fieldCount();
    const int linhas = q.recordCount();
    // The titles take one sheet row: with a limit of 1048576, at most 1048575 records fit.
    if (linhas + 1 > int(LXW_ROW_MAX))
        throw ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": a listagem tem mais linhas do que uma "
                                       "planilha comporta.").arg(saida.destino()));
    const Andamento andamento{progresso, linhas};

    // Column widths from the texts the cells will show (the rows are in
    // memory already, so this costs one pass).
    std::vector<double> largura(size_t(colunas), 8.43);
    for (int c = 0; c < colunas; ++c)
        largura[size_t(c)] = std::max(largura[size_t(c)], titulo(q, c).size() + 2.0);
    for (int r = 0; r < linhas; ++r)
        for (int c = 0; c < colunas; ++c) {
            // Two characters of margin: a 20-character text asks for 22, and a 100-character one
            // in a column at the default width gets 60.
            const double w = textoCelula(q.valueAt(r, c)).size() + 2.0;
            if (w > largura[size_t(c)])
                largura[size_t(c)] = std::min(w, 60.0);
        }

    Planilha p(saida);
    const QByteArray nome = nomePlanilha.toUtf8();
    // Null asks the library for its default sheet name; a name it rejects, such as one over 31
    // characters, gives a null sheet.
    lxw_worksheet *folha = workbook_add_worksheet(p.livro(), nome.isEmpty() ? nullptr : nome.constData());
    if (!folha)
        p.falha(QStringLiteral("nome de planilha inválido."));
    lxw_format *negrito = workbook_add_format(p.livro());
    format_set_bold(negrito);
    lxw_format *data = workbook_add_format(p.livro());
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *dataHora = workbook_add_format(p.livro());
    format_set_num_format(dataHora, "dd/mm/yyyy hh:mm:ss");

    for (int c = 0; c < colunas; ++c)
        p.confere(worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), largura[size_t(c)], nullptr));
    worksheet_freeze_panes(folha, 1, 0);

    for (int c = 0; c < colunas; ++c)
        p.confere(worksheet_write_string(folha, 0, lxw_col_t(c), titulo(q, c).toUtf8().constData(), negrito));
    for (int r = 0; r < linhas; ++r) {
        // Row 0 holds the titles. In constant memory mode a row can no longer be changed once a
        // later one is started, so rows are written in increasing order.
        const lxw_row_t linha = lxw_row_t(r + 1);
        for (int c = 0; c < colunas; ++c) {
            const QVariant v = q.valueAt(r, c);
            if (v.isNull())
                continue;
            const lxw_col_t col = lxw_col_t(c);
            const int tipo = v.typeId();
            if (isNumericType(tipo)) {
                const double n = v.toDouble();
                // A sheet number cannot be NaN or infinite; the cell stays empty, as the CSV field
                // does.
                if (std::isfinite(n))
                    p.confere(worksheet_write_number(folha, linha, col, n, nullptr));
            } else if (tipo == QMetaType::QDate) {
                lxw_datetime dt = paraExcel(QDateTime(v.toDate(), QTime(0, 0)));
                p.confere(worksheet_write_datetime(folha, linha, col, &dt, data));
            } else if (tipo == QMetaType::QDateTime) {
                const QDateTime valor = v.toDateTime();
                lxw_datetime dt = paraExcel(valor);
                p.confere(worksheet_write_datetime(folha, linha, col, &dt, temHora(valor) ? dataHora : data));
            } else {
                const QString t = v.toString();
                if (!t.isEmpty())
                    p.confere(worksheet_write_string(folha, linha, col, t.toUtf8().constData(), nullptr));
            }
        }
        andamento(r + 1);
    }
    // Closing here, not in the destructor, is what lets a failed or incomplete archive reach the
    // caller as an error.
    p.fecha();
}

} // namespace gravador
