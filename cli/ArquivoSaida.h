#pragma once
#include <QString>
#include <stdexcept>

// A failure to write the output file.
class ErroSaida : public std::runtime_error
{
public:
    explicit ErroSaida(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The output written beside its destination under a temporary name and
// renamed over it only when the whole run succeeded, so a refused filter or
// a failure leaves no file (and no half-written one, nor a damaged older one).
class ArquivoSaida
{
public:
    // Reserves the temporary file; throws ErroSaida when the folder cannot
    // take it.
    explicit ArquivoSaida(const QString &destino);
    ~ArquivoSaida();   // removes the temporary file unless confirmed
    ArquivoSaida(const ArquivoSaida &) = delete;
    ArquivoSaida &operator=(const ArquivoSaida &) = delete;

    QString temporario() const { return m_temporario; }
    QString destino() const { return m_destino; }

    // Renames the temporary file over the destination (atomically on the
    // same file system); throws ErroSaida.
    void confirma();

private:
    QString m_destino;
    QString m_temporario;
    bool m_confirmado = false;
};
