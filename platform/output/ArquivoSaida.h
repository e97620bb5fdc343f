#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <sys/types.h>

// A failure to write the output file.
class ErroSaida : public std::runtime_error
{
public:
    explicit ErroSaida(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The output written beside its destination under a short temporary name
// and renamed over it only when the whole run succeeded, so a refused
// filter, a failure or an interruption leaves no file (and no half-written
// one, nor a damaged older one). "-" is the standard output, written
// directly. Messages name the destination as it was given.
class ArquivoSaida
{
public:
    // Checks the destination (an existing one must be a regular file; the
    // folder must exist and take new files; the name must fit its file
    // system) and reserves the temporary file. `nativo`, when given, holds
    // the name's bytes as the command line had them (names that are not
    // valid UTF-8 keep them). Throws ErroSaida.
    explicit ArquivoSaida(const QString &destino, const QByteArray &nativo = {});
    ~ArquivoSaida();   // removes the temporary file unless confirmed
    ArquivoSaida(const ArquivoSaida &) = delete;
    ArquivoSaida &operator=(const ArquivoSaida &) = delete;

    bool saidaPadrao() const { return m_padrao; }
    QString destino() const { return m_destino; }
    // The temporary file for writers that open a file by name.
    QString temporario() const;
    QByteArray temporarioNativo() const;
    QByteArray pastaNativa() const { return m_pasta; }

    // Writes to the temporary file (or the standard output). Throws ErroSaida.
    void escreve(const char *dados, qsizetype tamanho);
    void escreve(const QByteArray &dados) { escreve(dados.constData(), dados.size()); }

    // The last bytes written so far (for a writer's own end marker).
    QByteArray fim(int tamanho) const;

    // A writer that works by name failed: finds the system's reason (a full
    // disk, a quota, an I/O error) and throws ErroSaida naming the
    // destination; `detalhe` (plain text) when the system shows none.
    [[noreturn]] void falhaDeGravacao(const QString &detalhe) const;
    // The same search alone: throws ErroSaida when the system shows a reason.
    void confereSistema() const;

    // A PDF that `escreve` writes by name into the temporary file. A failure
    // the system explains (a full disk, a quota) is reported as such for the
    // destination; a PDF without its end marker (a write lost without a
    // word) is refused. Does not confirm.
    void gravaPdf(const std::function<void(const QString &temporario)> &escreve);

    // Gives the file the older file's mode (or a new file's), flushes it to
    // disk and renames it over the destination. Throws ErroSaida.
    void confirma();

    // The message for a system error number, naming the destination.
    QString mensagem(int erro) const;

private:
    QString m_destino;
    QByteArray m_pasta;        // the destination's folder
    QByteArray m_nome;         // its name in that folder
    QByteArray m_temporario;   // the temporary file's name in that folder
    int m_pastaFd = -1;
    int m_fd = -1;
    bool m_padrao = false;
    bool m_existia = false;
    mode_t m_modo = 0;
    bool m_confirmado = false;
};

// SIGINT, SIGTERM and SIGHUP remove the temporary file of the output being
// written and end the process with 128 + the signal's number.
void removeTemporarioAoInterromper();
