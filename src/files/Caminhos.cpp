/*
 * Splits a path at its last slash or backslash into a folder and a file name.
 */
#include "files/Caminhos.h"

namespace quorvel::files {

namespace {

// Returns -1 when neither separator occurs. For "a\b/c.txt" it returns 3, which gives the folder
// "a\b/" and the name "c.txt".
qsizetype ultimo_separador(const QString& caminho) {
    return std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
}

} // namespace

QString busca_nome_fich(const QString& caminho) {
    return caminho.mid(ultimo_separador(caminho) + 1);
}

QString busca_caminho_fich(const QString& caminho) {
    const qsizetype i = ultimo_separador(caminho);
    return i < 0 ? QString() : caminho.left(i + 1);
}

} // namespace quorvel::files
