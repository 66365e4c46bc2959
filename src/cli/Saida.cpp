/*
 * Output helpers shared by the commands: text written as UTF-8 without checking each write, text
 * escaped to fit on one line, and one final flush of standard output that reports any failed
 * write.
 */
#include "cli/Saida.h"

#include "app/Destino.h"

#include <cerrno>
#include <cstring>

namespace quorvel::cli {

void escreve(FILE* f, const QString& texto) {
    const QByteArray b = texto.toUtf8();
    // A short write is not reported here; the stream's error flag keeps it until termina_saida
    // checks it.
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), f);
}

QString escapa(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            r += QStringLiteral("\\\\");
        else if (u == u'\n')
            r += QStringLiteral("\\n");
        else if (u == u'\r')
            r += QStringLiteral("\\r");
        else if (u == u'\t')
            r += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029)
            r += QStringLiteral("\\x") + QString::number(u, 16).rightJustified(2, u'0');
        else
            r += c;
    }
    return r;
}

bool termina_saida() {
    // errno is cleared so that a stale value is not reported; when it stays 0 the message has no
    // reason appended.
    errno = 0;
    const bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (ok)
        return true;
    const int erro = errno;
    escreve(stderr, QStringLiteral("quorvel-cli: não foi possível escrever a saída") +
                        (erro ? QStringLiteral(": ") + app::texto_erro_sistema(erro)
                              : QString()) +
                        u'\n');
    return false;
}

} // namespace quorvel::cli
