#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::sdd {

// The EAN file in hand: its records (only in memory until saved), which file they came from
// or were last written to, whether it is a new file and whether it holds unsaved
// insertions or alterations. One document belongs to one EAN screen; the main window may
// keep it across the screen's close so that the records come back when it opens again.
class DocumentoEAN final {
public:
    // The records as one text, each followed by CR LF (what a file of them holds).
    QString conteudo() const;
    // Replaces the records by those of a text: it is cut at each carriage return (a carriage
    // return or line feed right after it goes with it) and at a lone line feed; a piece of
    // more than 2 characters is a record, shorter pieces are ignored.
    void define_conteudo(const QString& texto);
    const QStringList& registos() const { return m_registos; }
    bool vazio() const { return m_registos.isEmpty(); }
    void limpa() { m_registos.clear(); }

    void acrescenta(const QString& registo) { m_registos << registo; }
    // Replace or remove the record at a 0-based position; false outside the list.
    bool substitui(int indice, const QString& registo);
    bool elimina(int indice);

    // Path of the current file: a bare name for a new file, the opened path, then the path
    // of the last save.
    const QString& ficheiro_corrente() const { return m_ficheiro_corrente; }
    void define_ficheiro_corrente(const QString& caminho) { m_ficheiro_corrente = caminho; }
    // The file the user opened, which saving never writes over ("" for a new file).
    const QString& ficheiro_aberto() const { return m_ficheiro_aberto; }
    // True after "Criar", false after opening an existing file.
    bool novo() const { return m_novo; }
    // Set by insertions and alterations, cleared by a save.
    bool reload() const { return m_reload; }
    void define_reload(bool r) { m_reload = r; }

    // Starts a new file of that bare name; the records already held are kept.
    void inicia_novo(const QString& nome);
    // Takes the content of a file the user opened.
    void abre(const QString& caminho, const QString& texto);

private:
    QStringList m_registos;
    QString m_ficheiro_corrente;
    QString m_ficheiro_aberto;
    bool m_novo = true;
    bool m_reload = false;
};

} // namespace quorvel::sdd
