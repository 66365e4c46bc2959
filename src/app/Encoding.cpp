#include "app/Encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quorvel::app {

QString de_cp1252(const QByteArray& bytes) {
    QStringDecoder dec("windows-1252");
    return dec.decode(bytes);
}

QByteArray para_cp1252(const QString& texto, bool* ok) {
    QByteArray out;
    out.reserve(texto.size());
    bool tudo_ok = true;
    QStringEncoder enc("windows-1252", QStringConverter::Flag::Stateless);
    for (const QChar c : texto) {
        QByteArray b = enc.encode(QStringView(&c, 1));
        if (enc.hasError() || b.size() != 1) {
            enc.resetState();
            tudo_ok = false;
            out.append('?');
        } else {
            out.append(b);
        }
    }
    if (ok)
        *ok = tudo_ok;
    return out;
}

QString decodifica_texto(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return de_cp1252(bytes);
}

} // namespace quorvel::app
