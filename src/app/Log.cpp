/*
 * Writes the day log through clsLog and reads INI values for the configuration. regista_log builds
 * a clsLog for today's file and the user from estado(), so nothing is logged until path_aplicacao
 * is set.
 */
#include "app/Log.h"

#include "app/Encoding.h"
#include "app/Estado.h"

#include <QFile>

namespace quorvel::app {

bool clsLog::Log2File(const QString& strMensagem) const {
    // With no file name, or a file that cannot be opened (for instance when the LOG folder is
    // missing), the line is silently dropped.
    if (Ficheiro.isEmpty())
        return true;
    QFile f(Ficheiro);
    // Unbuffered append: the whole line goes out in one write, so two copies of the
    // program writing the same day file never interleave inside a line.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return true;
    const QString linha = agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u';' + Utilizador + u';' +
                          strMensagem + QStringLiteral("\r\n");
    f.write(linha.toUtf8());
    return true;
}

QString clsLog::GetStringFromFile(const QString& appName, const QString& KeyName, const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // INI files of the installation are single-byte text; a UTF-8 file reads right too.
    const QString texto = decodifica_texto(f.readAll());
    bool na_seccao = false;
    // Splitting on LF alone also serves CR LF files, because trimmed removes the CR.
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[')) {
            const auto fim = linha.indexOf(u']');
            // A section header without "]" takes the rest of the line as its name.
            const QStringView nome = linha.mid(1, fim < 0 ? -1 : fim - 1).trimmed();
            na_seccao = nome.compare(appName, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!na_seccao)
            continue;
        const auto igual = linha.indexOf(u'=');
        // The first matching key returns at once, so a later duplicate is never reached.
        if (igual < 0 || linha.left(igual).trimmed().compare(KeyName, Qt::CaseInsensitive) != 0)
            continue;
        QStringView valor = linha.mid(igual + 1).trimmed();
        // Quotes are stripped only when the same quote opens and closes: "abc" gives abc, while
        // "abc' stays as it is.
        if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
            valor = valor.mid(1, valor.size() - 2);
        return valor.left(254).toString();
    }
    return {};
}

QString ficheiro_log_do_dia() {
    return estado().path_aplicacao + QStringLiteral("/LOG/") + hoje().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".log");
}

void regista_log(const QString& strMensagem) {
    if (estado().path_aplicacao.isEmpty())
        return;
    clsLog log;
    log.Ficheiro = ficheiro_log_do_dia();
    log.Utilizador = estado().utilizador;
    log.Log2File(strMensagem);
}

QString texto_erro(const QString& nome, int numero, const QString& descricao) {
    return QStringLiteral("Function ") + nome + QStringLiteral("( Erro nr.") + QString::number(numero) +
           QStringLiteral(" - ") + descricao + u')';
}

} // namespace quorvel::app
