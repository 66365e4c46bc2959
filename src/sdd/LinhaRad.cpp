/*
 * Describes and reads RAD lines: 18 fixed fields of a 103-byte line, each given as a start and a
 * length. procura_controlo scans a whole file for control bytes without keeping any line.
 * TrataLinha runs that scan first, then reads the file a second time and cuts each full-length
 * line into fields with corta_linha_rad.
 */
#include "sdd/LinhaRad.h"

#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "files/Caminhos.h"
#include "sdd/LeitorLinhas.h"

#include <QFile>

namespace quorvel::sdd {

namespace {
// Visual Basic's "Bad file mode": the number the log has always carried for a file that
// cannot be read.
constexpr int erro_leitura = 54;
} // namespace

const std::array<CampoRad, campos_linha_rad>& campos_rad() {
    // Fields follow each other without gaps, each starting where the previous one ends.
    static constexpr std::array<CampoRad, campos_linha_rad> c{{{0, 1},
                                                               {1, 1},
                                                               {2, 1},
                                                               {3, 1},
                                                               {4, 6},
                                                               {10, 4},
                                                               {14, 11},
                                                               {25, 2},
                                                               {27, 2},
                                                               {29, 13},
                                                               {42, 3},
                                                               {45, 6},
                                                               {51, 21},
                                                               {72, 1},
                                                               {73, 1},
                                                               {74, 14},
                                                               {88, 1},
                                                               {89, 14}}};
    static_assert(c.back().inicio + c.back().tamanho == tamanho_linha_rad);
    return c;
}

QStringList corta_linha_rad(QByteArrayView linha) {
    QStringList campos;
    campos.reserve(campos_linha_rad);
    // A short line still gives all 18 fields: a 50-byte line cuts the field at 45 to 5 bytes and
    // leaves every field from 51 empty.
    for (const CampoRad& c : campos_rad())
        campos << app::de_cp1252(c.inicio < linha.size()
                                     ? linha.sliced(c.inicio, qMin(c.tamanho, linha.size() - c.inicio))
                                     : QByteArrayView());
    return campos;
}

bool procura_controlo(const QString& caminho, std::optional<qint64>& linha, QString& erro,
                      qint64* completas) {
    linha.reset();
    if (completas)
        *completas = 0;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = app::em_portugues(f.errorString());
        return false;
    }
    // guarda 0 keeps no bytes, since only the control flag and the lengths are needed.
    LeitorLinhas leitor(f, 0);
    for (qint64 n = 1; leitor.proxima(); ++n) {
        if (leitor.tem_controlo()) {
            // Stops at the first line with a control byte and reports success with its 1-based
            // number; completas then counts only the lines before it.
            linha = n;
            return true;
        }
        if (completas && leitor.comprimento() == tamanho_linha_rad)
            ++*completas;
    }
    // Without a control byte, success means the whole file was read; a read error returns false
    // with its reason.
    erro = leitor.erro();
    return erro.isEmpty();
}

QString texto_ficheiro_binario(const QString& nome, qint64 linha) {
    return QStringLiteral("O ficheiro ") + nome + QStringLiteral(" não é um ficheiro de texto: a linha ") +
           QString::number(linha) + QStringLiteral(" tem caracteres de controlo.");
}

ListagemRad TrataLinha(const QString& caminho) {
    ListagemRad r;
    // Every read failure is logged under erro_leitura, shown to the user, and leaves no lines, so
    // a caller never lists part of a file.
    const auto falha = [&](const QString& motivo) {
        app::regista_log(QStringLiteral("FUNÇÃO TrataLinha ( Erro nr.") + QString::number(erro_leitura) +
                         QStringLiteral(" - ") + caminho + QStringLiteral(": ") + motivo + u')');
        app::mostra_mensagem(
            0, QStringLiteral("Não é possível ler o ficheiro ") + caminho + QStringLiteral(": ") + motivo, 1);
        r.linhas.clear();
        r.ok = false;
        return r;
    };
    std::optional<qint64> controlo;
    QString erro;
    if (!procura_controlo(caminho, controlo, erro))
        return falha(erro);
    // A binary file is shown but not logged, and it leaves ok false with no lines.
    if (controlo) {
        app::mostra_mensagem(0, texto_ficheiro_binario(files::busca_nome_fich(caminho), *controlo), 1);
        r.ok = false;
        return r;
    }
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return falha(app::em_portugues(f.errorString()));
    // Lines are kept up to one byte past a full line, but comprimento still has the real length,
    // so only exact 103-byte lines are cut into fields.
    LeitorLinhas leitor(f, tamanho_linha_rad + 1);
    while (leitor.proxima()) {
        ++r.lidas;
        // An incomplete line is shown to the user with its number and skipped, but lidas still
        // counts it.
        if (leitor.comprimento() != tamanho_linha_rad) {
            app::mostra_mensagem(0,
                                 QStringLiteral("LINHA ") + QString::number(r.lidas) +
                                     QStringLiteral(" INCOMPLETA. NÃO VAI SER LISTADA!"),
                                 1);
            continue;
        }
        r.linhas.push_back(corta_linha_rad(leitor.linha()));
    }
    if (!leitor.erro().isEmpty())
        return falha(leitor.erro());
    return r;
}

} // namespace quorvel::sdd
