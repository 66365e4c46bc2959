/*
 * Converts lists of client references into the reference file format of 60-character records.
 * Le_REF reads the raw file. carrega_referencias splits it into lines, cuts each reference to 9
 * digits with trata_linha, and appends check digits from Algoritmo under the six-digit creditor
 * identification. registos_referencias lays the rows out as fixed records. grava_REF writes those
 * bytes to the destination and then to the TRANSFER/REFERENC and TMP copies. Problems are shown
 * through the user interface and logged with texto_erro.
 */
#include "sdd/ConversorReferencias.h"

#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "files/Caminhos.h"
#include "sdd/Referencias.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::sdd {

namespace {

// Visual Basic's "Bad file mode" and "Path/File access error": the numbers the log has always
// carried for a file that cannot be read or written.
constexpr int erro_leitura = 54;
constexpr int erro_escrita = 75;

// Accepts ASCII digits only and is false on empty input, so an empty creditor identification never
// counts as numeric.
bool numerico(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// An all-zero input gives "".
QString sem_zeros_iniciais(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u'0')
        ++i;
    return s.mid(i);
}

// The lines of a text: ended by CR (a LF right after it belongs to it), LF or the end.
QStringList linhas_de(const QString& texto) {
    QStringList linhas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n')
            continue;
        linhas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    // A last line without a terminator is kept, and a trailing terminator adds no empty line.
    // Example: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
    if (inicio < texto.size())
        linhas << texto.mid(inicio);
    return linhas;
}

bool mesmo_ficheiro(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    // Files that exist are compared by their resolved paths, links followed. Otherwise the cleaned
    // absolute paths are compared, so a file not yet created still matches its own spelling.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

QString pasta_referencias() {
    return app::estado().path_aplicacao + QStringLiteral("/TRANSFER/REFERENC");
}

// Example: "12A4" is not all digits, so its "A" becomes "0", giving "1204", which is padded to
// "120400000". "1234567890123" keeps "123456789".
QString trata_linha(const QString& referencia) {
    QString r = referencia.left(9);
    if (!numerico(referencia))
        for (QChar& c : r)
            if (c < u'0' || c > u'9')
                c = u'0';
    return r.leftJustified(9, u'0');
}

QString Le_REF(const QString& caminho) {
    QFile f(caminho);
    // A missing file is not an error: its empty text loads an empty list.
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly)) {
        app::regista_log(
            app::texto_erro(QStringLiteral("Le_REF"), erro_leitura,
                            caminho + QStringLiteral(": ") + app::em_portugues(f.errorString())));
        return erro_grave;
    }
    const QByteArray bytes = f.readAll();
    // This check catches a read that stopped partway, so a partly read file is not converted.
    if (f.error() != QFileDevice::NoError) {
        app::regista_log(
            app::texto_erro(QStringLiteral("Le_REF"), erro_leitura,
                            caminho + QStringLiteral(": ") + app::em_portugues(f.errorString())));
        return erro_grave;
    }
    return app::de_cp1252(bytes);
}

CargaReferencias carrega_referencias(const QString& texto, const QString& id_cred, bool de_ficheiro,
                                     const QString& ficheiro) {
    CargaReferencias r;
    // The identification is padded on the left to 6 characters but not cut.
    const QString credor = id_cred.trimmed().rightJustified(6, u'0');
    const bool credor_numerico = numerico(id_cred.trimmed());
    for (const QString& linha : linhas_de(texto)) {
        if (linha.trimmed().isEmpty())
            continue;
        QString referencia = linha;
        if (de_ficheiro) {
            // A short line stops the loading: the rows already built stay in r.linhas, with
            // formato_valido false.
            if (linha.size() < tamanho_linha_referencia) {
                app::interface_utilizador().mostra(
                    app::Mensagem{QStringLiteral("SDD Referências"),
                                  QStringLiteral("O Ficheiro de Referências não tem um formato válido!"),
                                  app::Icone::Critico, app::Botoes::Ok});
                r.formato_valido = false;
                return r;
            }
            // The field is characters 40 to 59. Example: "00000000000000012345" loses its leading
            // zeros to give "12345", which trata_linha turns into "123450000".
            const QString campo = linha.mid(inicio_referencia, tamanho_referencia);
            // A reference of 2 characters or fewer after trimming is skipped and not counted.
            if (campo.trimmed().size() <= 2)
                continue;
            referencia = sem_zeros_iniciais(campo.trimmed());
        }
        const QString nove = trata_linha(referencia);
        // The count is taken before the check digits, so a failed computation is still counted and
        // still adds a row holding only the 9 digits.
        ++r.referencias;
        QString cd;
        // With a non-numeric identification no check digits are computed and no message is shown;
        // the row holds just the 9 digits.
        if (credor_numerico && numerico(nove)) {
            cd = Algoritmo(QString(credor + nove));
            if (cd.isEmpty()) {
                app::interface_utilizador().mostra(app::Mensagem{
                    QStringLiteral("SDD Referências"),
                    QStringLiteral(
                        "Não foi possível aplicar o algoritmo de cálculo do checkdigit das referências. ") +
                        app::quebra + QStringLiteral("O ficheiro ") + ficheiro +
                        QStringLiteral(" tem caracteres inválidos."),
                    app::Icone::Critico, app::Botoes::Ok});
                app::regista_log(app::texto_erro(QStringLiteral("frm_convReferencia.algoritmo"), 13,
                                                 QStringLiteral("Type mismatch")));
            }
        }
        // The row keeps the reference as read (for a file, without its leading zeros) beside the
        // normalised one.
        r.linhas.push_back({referencia, nove + cd});
    }
    return r;
}

QByteArray registos_referencias(const std::vector<LinhaReferencia>& linhas, const QString& id_cred,
                                bool* ok) {
    // Example: "1234" becomes "001234", and "12345678" keeps "345678".
    const QString credor = id_cred.trimmed().rightJustified(6, u'0').right(6);
    QString texto;
    texto.reserve(qsizetype(linhas.size()) * (tamanho_linha_referencia + 2));
    for (const LinhaReferencia& l : linhas) {
        // The record is 1 + 6 + 21 + 11 + 20 + 1 = 60 characters before CR LF. The non-normalised
        // field starts at index 39, so carrega_referencias reads it back with inicio_referencia.
        texto += u'1' + credor + QString(21, u' ') + l.normalizada.rightJustified(11, u'0').right(11) +
                 l.nao_normalizada.trimmed().left(20).rightJustified(20, u'0') + QStringLiteral(" \r\n");
    }
    return app::para_cp1252(texto, ok);
}

int grava_REF(const QString& destino, const QByteArray& conteudo, const QString& entrada, QString* erro,
              bool* ocupado) {
    QString motivo;
    // Logs the reason, copies it into erro when asked, and yields the failure value 0.
    const auto falha = [&] {
        app::regista_log(app::texto_erro(QStringLiteral("grava_REF"), erro_escrita, motivo));
        if (erro)
            *erro = motivo;
        return 0;
    };
    const bool gravado = ocupado ? app::grava_novo(destino, conteudo, motivo, *ocupado)
                                 : app::grava_destino(destino, conteudo, motivo);
    // When another file took the chosen name, the function returns at once: no log and no copies.
    if (ocupado && *ocupado)
        return 0;
    if (!gravado) {
        motivo = destino + QStringLiteral(": ") + motivo;
        return falha();
    }
    // The copy is named after the input file. It is skipped when entrada is empty or when the copy
    // would be the input or destino itself.
    const QString copia = pasta_referencias() + u'/' + files::busca_nome_fich(entrada);
    if (!entrada.isEmpty() && !mesmo_ficheiro(copia, entrada) && !mesmo_ficheiro(copia, destino)) {
        QDir().mkpath(pasta_referencias());
        if (!app::grava_destino(copia, conteudo, motivo)) {
            motivo = copia + QStringLiteral(": ") + motivo;
            return falha();
        }
    }
    // The TMP copy is named after destino and skipped when it would be destino or the input.
    const QString tmp =
        app::estado().path_aplicacao + QStringLiteral("/TMP/") + files::busca_nome_fich(destino);
    if (!mesmo_ficheiro(tmp, destino) && !mesmo_ficheiro(tmp, entrada)) {
        QDir().mkpath(app::estado().path_aplicacao + QStringLiteral("/TMP"));
        if (!app::grava_destino(tmp, conteudo, motivo)) {
            motivo = tmp + QStringLiteral(": ") + motivo;
            return falha();
        }
    }
    // -1 signals success; every failure path returns 0.
    return -1;
}

} // namespace quorvel::sdd
