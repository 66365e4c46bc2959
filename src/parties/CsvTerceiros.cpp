/*
 * Writes a table's rows as a semicolon-separated CSV, and reads such a file back for import.
 * le_importacao parses with app::le_csv, fills each Registo through the table's member pointers,
 * runs the entry, insert or alter checks and the table's extra rule, and keeps a record only when
 * all of them pass. When the rules carry existing references, recusa_referencias_repetidas then
 * filters the kept records. The reader's refusals and the checks' refusals come out sorted by
 * line.
 */
#include "parties/CsvTerceiros.h"

#include "app/Csv.h"

#include <algorithm>

namespace quorvel::parties {

namespace {

// Refuses the records whose internal reference would be another client's once the file is
// saved: one the company keeps under a code the file does not touch, or one an earlier line
// of the file takes.
void recusa_referencias_repetidas(Importacao& imp, const QHash<QString, QString>& existentes,
                                  const QString& id_cred) {
    // Codes the file rewrites: their current references are freed, because the file's lines
    // replace them.
    QSet<QString> do_ficheiro;
    for (const Registo& r : imp.registos)
        do_ficheiro.insert(chave_codigo(r.codigo));
    QSet<QString> tomadas;
    for (auto i = existentes.cbegin(); i != existentes.cend(); ++i)
        if (!do_ficheiro.contains(i.key()))
            tomadas.insert(i.value());
    Importacao aceites;
    aceites.recusadas = std::move(imp.recusadas);
    // First line wins: a reference counts as taken once its line is accepted, so a later line with
    // the same comparable reference is refused. An empty reference is never compared.
    for (size_t i = 0; i < imp.registos.size(); ++i) {
        const QString ref = referencia_comparavel(imp.registos[i].referencia1, id_cred);
        if (!ref.isEmpty() && tomadas.contains(ref)) {
            aceites.recusadas.push_back({imp.linhas[i], msg_autorizacao_repetida});
            continue;
        }
        if (!ref.isEmpty())
            tomadas.insert(ref);
        aceites.registos.push_back(std::move(imp.registos[i]));
        // actualiza and linhas stay parallel to registos, index by index.
        aceites.actualiza.push_back(imp.actualiza[i]);
        aceites.linhas.push_back(imp.linhas[i]);
    }
    imp = std::move(aceites);
}

} // namespace

QByteArray escreve_csv(const Tabela& t, const std::vector<QStringList>& linhas) {
    QString texto;
    QStringList cabecalho;
    for (const Coluna& c : t.colunas)
        cabecalho << c.nome;
    texto += cabecalho.join(u';') + QStringLiteral("\r\n");
    // Each row gets exactly as many fields as the header: l.value(i) gives an empty string for a
    // missing field, and extra fields are dropped.
    const qsizetype n = static_cast<qsizetype>(t.colunas.size());
    for (const QStringList& l : linhas) {
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                texto += u';';
            texto += app::campo_csv(l.value(i));
        }
        texto += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

Importacao le_importacao(const Tabela& t, const QByteArray& bytes, bool actualizar,
                         const QSet<QString>& existentes, const QSet<QString>& sem_nome,
                         const RegrasImportacao& regras) {
    Importacao imp;
    std::vector<app::ColunaCsv> nomes;
    // The clients' normalised reference is computed from the internal one: a file may leave it out.
    for (const Coluna& c : t.colunas)
        nomes.push_back({c.nome, c.campo != &Registo::referencia_normalizada});
    app::LeituraCsv csv = app::le_csv(bytes, nomes);
    imp.recusadas = std::move(csv.recusadas);

    QSet<QString> no_ficheiro;
    for (const app::RegistoCsv& lido : csv.registos) {
        Registo r;
        for (size_t k = 0; k < t.colunas.size(); ++k)
            r.*(t.colunas[k].campo) = lido.campos[static_cast<qsizetype>(k)].trimmed();

        QString erro = verifica_entrada(t, r);
        const QString chave = chave_codigo(r.codigo);
        const bool existe = existentes.contains(chave);
        const bool actualiza = actualizar && existe;
        // Only a record that has passed so far and has a non-empty code is compared, so an empty
        // code is never refused here as a duplicate.
        if (erro.isEmpty() && !chave.isEmpty() && no_ficheiro.contains(chave))
            erro = QStringLiteral("Código já existente, atribua um código novo.");
        if (erro.isEmpty()) {
            // An update is an alteration that keeps its code.
            const Verificacao v =
                verifica(t, r, actualiza ? op_alterar : op_inserir, actualiza ? r.codigo : QString(),
                         [&](const QString&) { return existe; }, actualiza && sem_nome.contains(chave));
            erro = v.mensagem;
        }
        if (erro.isEmpty() && regras.completa)
            erro = regras.completa(r);
        if (!erro.isEmpty()) {
            imp.recusadas.push_back({lido.linha, erro});
            continue;
        }
        // A code is marked only once its line is accepted, so a refused line does not make a later
        // line with the same code a duplicate.
        no_ficheiro.insert(chave);
        imp.registos.push_back(std::move(r));
        imp.actualiza.push_back(actualiza);
        imp.linhas.push_back(lido.linha);
    }
    // This runs after every line has been checked, so a reference clash is judged only among
    // records that passed the other checks.
    if (regras.referencias)
        recusa_referencias_repetidas(imp, *regras.referencias, regras.id_cred);
    // The reader's refusals and the checks' in the file's order.
    std::stable_sort(imp.recusadas.begin(), imp.recusadas.end(),
                     [](const LinhaRecusada& a, const LinhaRecusada& b) { return a.linha < b.linha; });
    return imp;
}

} // namespace quorvel::parties
