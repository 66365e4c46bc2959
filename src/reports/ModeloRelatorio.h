#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::reports {

// A font as a template names it.
struct FonteModelo {
    QString familia = QStringLiteral("DejaVu Sans Mono");
    double pontos = 9.0;
    bool negrito = false;
};

// Which wording of a letter a file takes: the lines every file shares, or those of a
// collection or a payment file where the template words them apart.
enum class VarianteCarta { nenhuma, cobranca, pagamento };

// One numbered line of a letter as its template gives it: the text for every file and the
// wordings for collection and payment files, each absent where the template gives none.
struct LinhaCarta {
    std::optional<QString> comum;
    std::optional<QString> cobranca;
    std::optional<QString> pagamento;
};

// The values a letter's fields ({nib}, {total}, ...) are filled with.
struct CamposCarta {
    QString nib;       // the ordering NIB as printed
    QString total;     // the total amount, as printed
    QString ficheiro;  // the file's name
    QString codope;    // the operation code
    QString descricao; // the operation code's description
    QString nome;      // the ordering party's name
    QString registos;  // the number of records
    QString data;      // the processing date
};

// A report template: how a staged document is laid on pages. The format is described in
// data/RELATORIOS.txt.
struct ModeloRelatorio {
    QString ficheiro; // where it was read from, for messages
    QString pagina = QStringLiteral("A4");
    bool paisagem = false;
    double margem_esquerda = 15, margem_topo = 15, margem_direita = 15, margem_fundo = 15; // mm
    FonteModelo fonte_titulo{QStringLiteral("DejaVu Sans"), 12.0, true};
    FonteModelo fonte_cabecalho;
    FonteModelo fonte_colunas{QStringLiteral("DejaVu Sans Mono"), 9.0, true};
    FonteModelo fonte_corpo;
    FonteModelo fonte_rodape{QStringLiteral("DejaVu Sans"), 8.0, false};
    // Texts with fields {cab1}..{cab10}, {rod1}, {rod2}, {pagina}, {paginas}. The title,
    // heading lines and column headings are repeated at the top of every page.
    QString titulo;
    QStringList cabecalhos;
    QStringList colunas;
    QString rodape;
    // A letter's text lines by line number; empty in the template of any other document.
    std::map<int, LinhaCarta> carta;
    // The EAN file's letter, a document of its own in the same template ("carta_ean" keys).
    std::map<int, QString> carta_ean;
};

// Reads and checks a template file. Empty, with a message for the user naming the file
// and the line at fault in erro, when the file is missing, unreadable or malformed.
std::optional<ModeloRelatorio> le_modelo(const QString& caminho, QString& erro);
// The same over a template's text (nome only names it in messages).
std::optional<ModeloRelatorio> interpreta_modelo(const QString& texto, const QString& nome, QString& erro);

// Letter lines are cut to this many characters when staged; the last two (the signature) to
// the wider width.
inline constexpr qsizetype largura_linha_carta = 90;
inline constexpr qsizetype largura_assinatura_carta = 150;

// The letter's lines for a file of that variant, its fields filled in and each line cut as
// staged: (nlinha, text) in line order. A line without a text for that variant is empty.
std::vector<std::pair<int, QString>> linhas_carta(const ModeloRelatorio& modelo, VarianteCarta variante,
                                                  const CamposCarta& campos);

// The EAN letter's lines, filled and cut as linhas_carta cuts them (the last two to the
// wider width): (nlinha, text) in line order.
std::vector<std::pair<int, QString>> linhas_carta_ean(const ModeloRelatorio& modelo,
                                                      const CamposCarta& campos);

// The delivered template of a document for the active network: the covering letter
// (numero 2) or the detail listing (numero 3).
QString caminho_modelo(int numero);
inline constexpr int modelo_carta = 2;
inline constexpr int modelo_listagem = 3;

} // namespace quorvel::reports
