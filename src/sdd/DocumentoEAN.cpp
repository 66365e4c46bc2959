/*
 * Holds the records of an EAN file as a list of strings and turns them into and out of one text.
 * define_conteudo splits a text into records, and conteudo joins them back with CR LF. abre loads
 * an opened file's text and makes its path both the current and the opened file. substitui and
 * elimina change one record and refuse any position outside the list.
 */
#include "sdd/DocumentoEAN.h"

namespace quorvel::sdd {

namespace {
// Pieces of this many characters or fewer are left-overs of line ends, not records.
constexpr qsizetype maximo_pedaco_ignorado = 2;
} // namespace

QString DocumentoEAN::conteudo() const {
    QString texto;
    for (const QString& r : m_registos)
        texto += r + QStringLiteral("\r\n");
    return texto;
}

void DocumentoEAN::define_conteudo(const QString& texto) {
    m_registos.clear();
    qsizetype inicio = 0;
    const auto corta = [&](qsizetype fim) {
        if (fim - inicio > maximo_pedaco_ignorado)
            m_registos << texto.mid(inicio, fim - inicio);
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n')
            continue;
        corta(i);
        // A CR followed by another CR or by an LF makes one line end, so "ABC\r\nDEF" gives the
        // records ABC and DEF.
        if (c == u'\r' && i + 1 < texto.size() && (texto[i + 1] == u'\r' || texto[i + 1] == u'\n'))
            ++i;
        inicio = i + 1;
    }
    // A last record without its line end is still a record: saving keeps it.
    corta(texto.size());
}

bool DocumentoEAN::substitui(int indice, const QString& registo) {
    if (indice < 0 || indice >= m_registos.size())
        return false;
    m_registos[indice] = registo;
    return true;
}

bool DocumentoEAN::elimina(int indice) {
    if (indice < 0 || indice >= m_registos.size())
        return false;
    m_registos.removeAt(indice);
    return true;
}

void DocumentoEAN::inicia_novo(const QString& nome) {
    m_ficheiro_corrente = nome;
    m_ficheiro_aberto.clear();
    m_novo = true;
}

void DocumentoEAN::abre(const QString& caminho, const QString& texto) {
    define_conteudo(texto);
    m_ficheiro_corrente = caminho;
    m_ficheiro_aberto = caminho;
    m_novo = false;
    m_reload = false;
}

} // namespace quorvel::sdd
