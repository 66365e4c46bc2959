#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace quorvel::orders {

// The three kinds of order file: each has its extension and its folder in the working tree.
enum class TipoOrdem { Fornecedores, Salarios, Cobrancas };

// ".for", ".sal" or ".cob".
QString extensao_de(TipoOrdem tipo);

// The kind's folder relative to the application directory: "TRANSFER/FORNECED", ...
QString pasta_relativa_de(TipoOrdem tipo);

// The recommended folder of a kind: <application directory>/TRANSFER/<kind>/ with its
// trailing "/".
QString pasta_recomendada(TipoOrdem tipo);

// The kind an existing file belongs to, by ".cob", ".for" or ".sal" in its name (tested in
// that order, without regard to case); empty when the name holds none of them.
std::optional<TipoOrdem> tipo_do_ficheiro(const QString& caminho);

// True when the two texts name the same existing folder (links and "a/../a" included), or,
// for folders that do not exist, the same cleaned path.
bool mesma_pasta(const QString& a, const QString& b);

// An order file's name: the day as "yymmdd", the number left-padded with "0" to two digits
// (100 follows 99), then the extension.
QString nome_ordem(const QDate& dia, int numero, const QString& extensao);

// The first name of today's series (app::hoje()) that no file in the folder holds. The folder
// may end with "/" or "\" or not. Nothing is reserved: GravaOrdem creates the file
// exclusively and moves on to the next number when the name is taken meanwhile.
QString gera_nome_ficheiro(const QString& pasta, const QString& extensao);

// The next name in the same day's series, or today's first name when the name is of another
// day; "" when the name has no "." or its number cannot be read (that is logged).
QString incContadorFich(const QString& nome);

} // namespace quorvel::orders
