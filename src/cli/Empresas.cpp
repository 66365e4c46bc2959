/*
 * Implements the empresas command, which lists the companies of the main database as an aligned
 * table or as CSV, or makes one company active. The arguments are parsed first, and a usage fault
 * returns before any session or database is set up. Then a SessaoSemPerguntas sends messages to
 * standard error with every question answered no, and prepara_ambiente opens the main database
 * without loading the bank tables. Both actions take the opened database and return the exit
 * status.
 */
#include "cli/Empresas.h"

#include "app/Csv.h"
#include "app/Texto.h"
#include "cli/Ambiente.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Empresas.h"
#include "db/Resultados.h"

#include <algorithm>
#include <vector>

namespace quorvel::cli {

namespace {

// Only activar uses codigo and only listar uses csv. erro holds the first fault and stays "" when
// the arguments are right.
struct Argumentos {
    bool activar = false;
    bool csv = false;
    QString codigo;
    QString erro;
};

Argumentos le_argumentos(const QStringList& args) {
    Argumentos a;
    if (args.isEmpty()) {
        a.erro = QStringLiteral("empresas precisa de listar ou activar");
        return a;
    }
    const QString accao = args.first();
    if (accao == QStringLiteral("activar"))
        a.activar = true;
    else if (accao != QStringLiteral("listar")) {
        a.erro = QStringLiteral("acção desconhecida: ") + accao;
        return a;
    }
    // The first argument is the action, and each later one is checked in turn, returning at the
    // first fault. --csv is recognised only after listar, so under activar it falls into the
    // unknown-option branch.
    for (const QString& arg : args.mid(1)) {
        if (!a.activar && arg == QStringLiteral("--csv")) {
            a.csv = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            a.erro = QStringLiteral("opção desconhecida: ") + arg;
            return a;
        } else if (a.activar && a.codigo.isEmpty()) {
            a.codigo = arg;
        } else {
            a.erro = QStringLiteral("argumento a mais: ") + arg;
            return a;
        }
    }
    if (a.activar && a.codigo.isEmpty())
        a.erro = QStringLiteral("empresas activar precisa de CODIGO");
    // A code is a whole number, as the companies table numbers them.
    else if (a.activar && (!app::e_numerico(a.codigo) || a.codigo.size() > 18))
        a.erro = QStringLiteral("CODIGO deve ser um número: ") + escapa(a.codigo);
    return a;
}

void falha(const QString& texto) {
    escreve(stderr, QStringLiteral("quorvel-cli: ") + texto + u'\n');
}

// A company as the command shows it: code, designation, creditor identification ("" for none)
// and whether it is the one active for this user.
QStringList valores(const db::LinhaEmpresa& e, const QString& sim, const QString& nao) {
    // activa is compared with the literal "Sim", and any other stored value shows as nao. The
    // table passes "*" and "", the CSV passes "1" and "0".
    return {e.codigo, e.designacao, e.id_cred.trimmed(), e.activa == QStringLiteral("Sim") ? sim : nao};
}

void escreve_tabela(const std::vector<QStringList>& linhas) {
    const QStringList cabecalhos{QStringLiteral("Código"), QStringLiteral("Designação"),
                                 QStringLiteral("Identificação do Credor"), QStringLiteral("Activa")};
    // Each column is as wide as its widest cell, headers included, measured on the escaped text
    // that is printed. For example, a 30-character designation widens that column from 10
    // (Designação) to 30.
    std::vector<qsizetype> larguras;
    for (const QString& c : cabecalhos)
        larguras.push_back(c.size());
    for (const QStringList& l : linhas)
        for (qsizetype i = 0; i < cabecalhos.size(); ++i)
            larguras[size_t(i)] = std::max(larguras[size_t(i)], escapa(l.value(i)).size());
    auto linha = [&](const QStringList& v) {
        QString s;
        for (qsizetype i = 0; i < cabecalhos.size(); ++i) {
            if (i > 0)
                s += QStringLiteral("  ");
            s += escapa(v.value(i)).leftJustified(larguras[size_t(i)]);
        }
        // Trailing padding is cut, so a row whose Activa cell is empty ends at its last non-blank
        // text.
        while (s.endsWith(u' '))
            s.chop(1);
        return s + u'\n';
    };
    QString saida = linha(cabecalhos);
    for (const QStringList& l : linhas)
        saida += linha(l);
    escreve(stdout, saida);
}

// For a spreadsheet, as the other lists are written: UTF-8 with its mark, ";" and CR LF.
void escreve_csv(const std::vector<QStringList>& linhas) {
    // The byte-order mark U+FEFF is the first character of the header row and becomes three bytes
    // in UTF-8.
    QString saida = QStringLiteral("\uFEFFcodigo;designacao;id_cred;activa\r\n");
    for (const QStringList& l : linhas) {
        QStringList campos;
        for (const QString& v : l)
            campos << app::campo_csv(v);
        saida += campos.join(u';') + QStringLiteral("\r\n");
    }
    const QByteArray b = saida.toUtf8();
    // The CSV goes to stdout as its UTF-8 bytes through fwrite, not through escreve, and its
    // values are not passed through escapa.
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

int listar(db::clsBaseDados& bd, bool csv) {
    const auto empresas = db::lista_empresas(bd);
    // lista_empresas gives no value when the read fails. An empty list still prints the header
    // row.
    if (!empresas) {
        falha(QStringLiteral("não foi possível ler a Base de Dados ") + db::nome_base_principal());
        return saida_nao_executado;
    }
    std::vector<QStringList> linhas;
    for (const db::LinhaEmpresa& e : *empresas)
        linhas.push_back(csv ? valores(e, QStringLiteral("1"), QStringLiteral("0"))
                             : valores(e, QStringLiteral("*"), QString()));
    if (csv)
        escreve_csv(linhas);
    else
        escreve_tabela(linhas);
    return saida_ok;
}

// The same routine as a tick on the companies screen.
int activar(db::clsBaseDados& bd, const QString& codigo) {
    const int r = db::ActivaEmpresa(bd, codigo);
    // An unknown code is reported as a fault in the input (saida_com_errados); any other failure
    // exits saida_nao_executado without a message here.
    if (r == db::dados_nao_encontrado) {
        falha(QStringLiteral("não há empresa com o código ") + codigo);
        return saida_com_errados;
    }
    if (r != db::dados_feito)
        return saida_nao_executado; // why was told on standard error
    // The company is read back after activation, so the printed line shows what the database now
    // holds rather than the code typed.
    const db::EmpresaActiva e = db::le_empresa_activa(bd);
    if (!e.existe) {
        falha(QStringLiteral("não foi possível ler a Base de Dados ") + db::nome_base_principal());
        return saida_nao_executado;
    }
    escreve(stdout,
            QStringLiteral("Empresa activa: ") + e.codigo + u' ' + escapa(e.designacao) +
                (e.id_cred.isEmpty() ? QString()
                                     : QStringLiteral(" (identificação do credor ") + e.id_cred + u')') +
                u'\n');
    return saida_ok;
}

} // namespace

int comando_empresas(const QStringList& args) {
    const Argumentos a = le_argumentos(args);
    if (!a.erro.isEmpty())
        return erro_uso(a.erro);

    SessaoSemPerguntas sessao;
    // The bank tables are not loaded, and the main database must exist and open. No active company
    // is asked for, so both actions work when none is active yet.
    const Ambiente ambiente = prepara_ambiente({.tabelas = false, .base_dados = BaseDados::Obrigatoria});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);
    // With Obrigatoria, a ready Ambiente always has bd set, because every successful path of
    // abre_base stores the database.
    return a.activar ? activar(*ambiente.bd, a.codigo) : listar(*ambiente.bd, a.csv);
}

} // namespace quorvel::cli
