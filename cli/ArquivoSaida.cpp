/*
 * Reserves a uniquely named file in the destination's folder, for the caller to fill through its
 * path, and moves it into place on confirmation. The constructor refuses a folder as destination
 * or a missing parent before it creates anything. Without a successful confirma(), the destructor
 * deletes the reserved file.
 */
#include "ArquivoSaida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

QString motivo(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

} // namespace

ArquivoSaida::ArquivoSaida(const QString &destino)
    : m_destino(QFileInfo(destino).absoluteFilePath())
{
    const QFileInfo info(m_destino);
    if (info.isDir())
        throw ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": é uma pasta.").arg(destino));
    if (!info.absoluteDir().exists())
        throw ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": a pasta não existe.").arg(destino));
    // Kept in the destination's folder because rename cannot cross file systems. For "a.pdf" the
    // name is ".a.pdf." plus six generated characters.
    QTemporaryFile reserva(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    reserva.setAutoRemove(false);
    if (!reserva.open())
        throw ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(destino, reserva.errorString()));
    m_temporario = reserva.fileName();
    reserva.close();
}

ArquivoSaida::~ArquivoSaida()
{
    if (!m_confirmado && !m_temporario.isEmpty())
        QFile::remove(m_temporario);
}

void ArquivoSaida::confirma()
{
    // The reservation was made private; the report gets the permissions a
    // newly created file would have.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::chmod(QFile::encodeName(m_temporario).constData(), 0666 & ~mascara);
    // If this throws, m_confirmado is still false, so the destructor removes the temporary file.
    if (std::rename(QFile::encodeName(m_temporario).constData(), QFile::encodeName(m_destino).constData()) != 0)
        throw ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(m_destino, motivo(errno)));
    m_confirmado = true;
}
