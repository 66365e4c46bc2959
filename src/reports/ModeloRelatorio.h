#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::reports {

// A font as a template names it.
struct FonteModelo {
    QString familia = QStringLiteral("DejaVu Sans Mono");
    double pontos = 9.0;
    bool negrito = false;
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
};

// Reads and checks a template file. Empty, with a message for the user naming the file
// and the line at fault in erro, when the file is missing, unreadable or malformed.
std::optional<ModeloRelatorio> le_modelo(const QString& caminho, QString& erro);
// The same over a template's text (nome only names it in messages).
std::optional<ModeloRelatorio> interpreta_modelo(const QString& texto, const QString& nome, QString& erro);

// The delivered template of a document for the active network: the covering letter
// (numero 2) or the detail listing (numero 3).
QString caminho_modelo(int numero);
inline constexpr int modelo_carta = 2;
inline constexpr int modelo_listagem = 3;

} // namespace quorvel::reports
