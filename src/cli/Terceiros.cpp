/*
 * Runs the fornecedores, pessoal and clientes commands against the parties::Tabela that the
 * command name chooses. "listar" reads the active company's records and prints them as CSV or as
 * aligned columns. "importar" reads a CSV file and checks every line against the codes already
 * stored, and for clients against the references. It writes nothing when any line is refused, and
 * otherwise writes every record with one grava_registos call. A CliInterface is installed for the
 * run and removed on every return.
 */
#include "cli/Terceiros.h"

#include "app/Destino.h"
#include "cli/Ambiente.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "db/Gravacao.h"
#include "db/clsBaseDados.h"
#include "parties/CsvTerceiros.h"
#include "parties/Terceiros.h"
#include "sdd/Clientes.h"

#include <QFile>

namespace quorvel::cli {

namespace {

// importar false means listar; csv is only set for listar and actualizar only for importar.
struct Argumentos {
    bool importar = false;
    bool csv = false;
    bool actualizar = false;
    QString ficheiro;
    QString erro;
};

// The first word is the action. An option is accepted only with its own action, so "--csv" after
// importar is an unknown option. A lone "-" is not an option and can be a file name, and after
// "--" every word is taken as a file. importar needs exactly one file, and listar takes none.
Argumentos le_argumentos(const QString& tabela, const QStringList& args) {
    Argumentos a;
    if (args.isEmpty()) {
        a.erro = tabela + QStringLiteral(" precisa de listar ou importar");
        return a;
    }
    const QString accao = args.first();
    if (accao == QStringLiteral("importar"))
        a.importar = true;
    else if (accao != QStringLiteral("listar")) {
        a.erro = QStringLiteral("acção desconhecida: ") + accao;
        return a;
    }
    bool fim_opcoes = false;
    for (const QString& arg : args.mid(1)) {
        if (!fim_opcoes && arg == QStringLiteral("--")) {
            fim_opcoes = true;
        } else if (!fim_opcoes && !a.importar && arg == QStringLiteral("--csv")) {
            a.csv = true;
        } else if (!fim_opcoes && a.importar && arg == QStringLiteral("--actualizar")) {
            a.actualizar = true;
        } else if (!fim_opcoes && arg.startsWith(u'-') && arg.size() > 1) {
            a.erro = QStringLiteral("opção desconhecida: ") + arg;
            return a;
        } else if (a.importar && a.ficheiro.isEmpty()) {
            a.ficheiro = arg;
        } else {
            a.erro = QStringLiteral("argumento a mais: ") + arg;
            return a;
        }
    }
    if (a.importar && a.ficheiro.isEmpty())
        a.erro = tabela + QStringLiteral(" importar precisa de FICHEIRO.csv");
    return a;
}

// Writes only; each caller returns its own status afterwards.
void falha(const QString& texto) {
    escreve(stderr, QStringLiteral("quorvel-cli: ") + texto + u'\n');
}

// A readable table: the list's headings and values in columns as wide as their widest value.
void escreve_tabela(const parties::Tabela& t, const std::vector<QStringList>& linhas) {
    // Widths start at the headings' widths and grow to the widest escaped value, since the escaped
    // text is what gets printed: a tab counts as the two characters "\t".
    const qsizetype n = static_cast<qsizetype>(t.colunas.size());
    std::vector<qsizetype> larguras(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        larguras[size_t(i)] = t.cabecalhos[i].size();
    for (const QStringList& l : linhas)
        for (qsizetype i = 0; i < n; ++i)
            larguras[size_t(i)] = std::max(larguras[size_t(i)], escapa(l.value(i)).size());
    auto linha = [&](const QStringList& valores) {
        QString s;
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                s += QStringLiteral("  ");
            // The last column is not padded, and any trailing spaces left by empty cells are then
            // chopped, so no line ends in spaces.
            s += i + 1 < n ? escapa(valores.value(i)).leftJustified(larguras[size_t(i)])
                           : escapa(valores.value(i));
        }
        while (s.endsWith(u' '))
            s.chop(1);
        return s + u'\n';
    };
    QString saida = linha(t.cabecalhos);
    for (const QStringList& l : linhas)
        saida += linha(l);
    escreve(stdout, saida);
}

int listar(const parties::Tabela& t, db::clsBaseDados& bd, qint64 empresa, bool csv) {
    bool ok = false;
    const auto linhas = parties::lista_registos(bd, t, empresa, true, &ok);
    if (!ok) {
        falha(QStringLiteral("não foi possível ler a Base de Dados ") + bd.ficheiro());
        return saida_nao_executado;
    }
    if (csv) {
        // The CSV bytes from escreve_csv go out as they are, without the escaping used for the
        // table view.
        const QByteArray b = parties::escreve_csv(t, linhas);
        std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    } else {
        escreve_tabela(t, linhas);
    }
    return saida_ok;
}

int importar(const parties::Tabela& t, db::clsBaseDados& bd, const db::EmpresaActiva& empresa_activa,
             const Argumentos& a) {
    const qint64 empresa = empresa_activa.numero();
    QFile f(a.ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        falha(QStringLiteral("não foi possível ler ") + escapa(a.ficheiro) + QStringLiteral(" (") +
              app::em_portugues(f.errorString()) + u')');
        return saida_ilegivel;
    }
    const QByteArray bytes = f.readAll();
    bool ok = false;
    QSet<QString> sem_nome;
    // sem_nome is filled alongside the existing codes and both go to le_importacao; an unreadable
    // database is status 4 before anything is checked.
    const QSet<QString> existentes = parties::codigos_existentes(bd, t, empresa, &ok, &sem_nome);
    if (!ok) {
        falha(QStringLiteral("não foi possível ler a Base de Dados ") + bd.ficheiro());
        return saida_nao_executado;
    }
    // Clients: references checked and normalised as the clients screen does, none shared.
    parties::RegrasImportacao regras;
    QHash<QString, QString> referencias;
    // Compared by address: only the clients table object gets reference rules, with the company's
    // creditor identification captured by value in completa.
    if (&t == &parties::tabela_clientes()) {
        const QString id_cred = empresa_activa.id_cred;
        referencias = parties::referencias_existentes(bd, t, empresa, id_cred, &ok);
        if (!ok) {
            falha(QStringLiteral("não foi possível ler a Base de Dados ") + bd.ficheiro());
            return saida_nao_executado;
        }
        regras.completa = [id_cred](parties::Registo& r) { return sdd::completa_cliente(r, id_cred); };
        regras.referencias = &referencias;
        regras.id_cred = id_cred;
    }
    const parties::Importacao imp =
        parties::le_importacao(t, bytes, a.actualizar, existentes, sem_nome, regras);
    if (!imp.recusadas.empty()) {
        QString erros;
        for (const parties::LinhaRecusada& r : imp.recusadas)
            erros += QStringLiteral("linha ") + QString::number(r.linha) + QStringLiteral(": ") +
                     escapa(r.mensagem) + u'\n';
        escreve(stderr, erros + QStringLiteral("Nada foi gravado: ") + QString::number(imp.recusadas.size()) +
                            QStringLiteral(" linha(s) recusada(s).\n"));
        return saida_com_errados;
    }
    const parties::Escrita e = parties::grava_registos(bd, t, empresa, imp.registos, imp.actualiza);
    // e.registo is an index into imp.registos, mapped to its file line through imp.linhas; the
    // bounds check keeps an out-of-range index out of the vector and sends it on to the general
    // failure below.
    if (!e.gravado && e.recusado && e.registo >= 0 && size_t(e.registo) < imp.linhas.size()) {
        // Another program took the code after the file was checked: a refused line.
        escreve(stderr, QStringLiteral("linha ") + QString::number(imp.linhas[size_t(e.registo)]) +
                            QStringLiteral(": ") + e.motivo + QStringLiteral("\nNada foi gravado: 1 linha(s) recusada(s).\n"));
        return saida_com_errados;
    }
    // Any other failed write is status 4, with the reason turned into text by
    // db::texto_falha_gravacao.
    if (!e.gravado) {
        falha(db::texto_falha_gravacao(e.motivo));
        return saida_nao_executado;
    }
    // actualiza holds one flag per record. For example 5 records with 2 flags set print
    // "Inseridos: 3" and "Actualizados: 2".
    qsizetype actualizados = 0;
    for (const bool x : imp.actualiza)
        actualizados += x ? 1 : 0;
    escreve(stdout, QStringLiteral("Inseridos: ") +
                        QString::number(qsizetype(imp.registos.size()) - actualizados) +
                        QStringLiteral("\nActualizados: ") + QString::number(actualizados) + u'\n');
    return saida_ok;
}

} // namespace

bool e_comando_terceiros(const QString& comando) {
    return comando == QStringLiteral("fornecedores") || comando == QStringLiteral("pessoal") ||
           comando == QStringLiteral("clientes");
}

int comando_terceiros(const QString& tabela, const QStringList& args) {
    // Any name other than fornecedores or clientes selects the staff table.
    const parties::Tabela& t = tabela == QStringLiteral("fornecedores") ? parties::tabela_fornecedores()
                               : tabela == QStringLiteral("clientes")   ? parties::tabela_clientes()
                                                                        : parties::tabela_pessoal();
    const Argumentos a = le_argumentos(t.nome, args);
    if (!a.erro.isEmpty())
        return erro_uso(a.erro);

    CliInterface ui(false);
    app::instala_interface(&ui);
    // The destructor uninstalls the interface on every return path, so no pointer to the local ui
    // stays installed once the function ends.
    struct Repoe {
        ~Repoe() { app::instala_interface(nullptr); }
    } repoe;
    const Ambiente ambiente = prepara_ambiente({.empresa = true});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);
    return a.importar ? importar(t, *ambiente.bd, ambiente.empresa, a)
                      : listar(t, *ambiente.bd, ambiente.empresa.numero(), a.csv);
}

} // namespace quorvel::cli
