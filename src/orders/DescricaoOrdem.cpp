/*
 * Builds the three order-kind descriptions, each as a function-local static made on its first call
 * and shared for the rest of the run. Each one starts with the kind's own code (and name) fields,
 * followed by the common fields. It also provides field lookup and headings for a description,
 * plus the operation-code filter. That filter reads its rows from the global state's code table,
 * so its answer depends on what that table holds when it is called.
 */
#include "orders/DescricaoOrdem.h"

#include "app/Estado.h"
#include "app/Texto.h"
#include "parties/Terceiros.h"

namespace quorvel::orders {

namespace {

using L = LinhaOrdem;

// The fields every kind's line has, in the list's order, after the code (and the name).
std::vector<CampoLinha> campos_comuns() {
    // Fields are given positionally: column, member, heading, legend, limit, width, digits only,
    // required. Bank, branch, account and check digits are digits only and required; both
    // references are free text and optional.
    return {
        {QStringLiteral("referencia1"), &L::referencia1, QStringLiteral("Referência 1"),
         QStringLiteral("Referência 1"), 20, 20, false, false},
        {QStringLiteral("referencia2"), &L::referencia2, QStringLiteral("Referência 2"),
         QStringLiteral("Referência 2"), 15, 15, false, false},
        {QStringLiteral("importancia"), &L::importancia, QStringLiteral("Importância"),
         QStringLiteral("Importância"), 13, 13, false, true},
        {QStringLiteral("banco"), &L::banco, QStringLiteral("Banco"), QStringLiteral("Banco"), 4, 4, true, true},
        {QStringLiteral("balcao"), &L::balcao, QStringLiteral("Balcão"), QStringLiteral("Balcão"), 4, 4, true, true},
        {QStringLiteral("conta"), &L::conta, QStringLiteral("Conta"), QStringLiteral("Conta"), 11, 11, true, true},
        {QStringLiteral("chdgt"), &L::chdgt, QStringLiteral("Cd"), QStringLiteral("Ck.Dg."), 2, 2, true, true},
    };
}

} // namespace

qint64 LinhaOrdem::centimos() const {
    return app::centimos_de_texto(importancia);
}

const CampoLinha* DescricaoOrdem::campo(const QString& nome) const {
    // The match ignores case, so "REFERENCIA1" finds referencia1. The first match wins.
    for (const CampoLinha& c : campos)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList DescricaoOrdem::cabecalhos() const {
    QStringList l;
    for (const CampoLinha& c : campos)
        l << c.cabecalho;
    return l;
}

const DescricaoOrdem& ordem_fornecedores() {
    // The lambda runs once, under C++ thread-safe static initialisation, so the returned reference
    // stays valid for the program's whole life.
    static const DescricaoOrdem d = [] {
        std::vector<CampoLinha> campos{{QStringLiteral("codigo"), &L::codigo, QStringLiteral("Fornecedor"),
                                        QStringLiteral("Código"), 9, 9, false, true}};
        // The temporary vector from campos_comuns lives until the loop ends, so moving its
        // elements out is fine.
        for (CampoLinha& c : campos_comuns())
            campos.push_back(std::move(c));
        // Members are set in declaration order. Suppliers take no fixed code, chosen codes above
        // -1 (the default) and below 51 within the first 499 rows, and keep debito_directo false.
        return DescricaoOrdem{
            TipoOrdem::Fornecedores,
            QStringLiteral("fornecedores"),
            &parties::tabela_fornecedores(),
            std::move(campos),
            false,
            0,
            QString(),
            51,
            499,
            RegraOrdenante::Pagamento,
            true,
            FocoAposCodigo::Banco,
            QStringLiteral("Preencha o código do fornecedor."),
            QStringLiteral("Excedeu o limite de fornecedores."),
            QStringLiteral("PROCESSA_FORNECEDORES"),
            QStringLiteral("grava_ordpag_ps2"),
            QStringLiteral("frm_rec_ord_pag.Inserefornecedores"),
            QStringLiteral("Pretende gravar este novo fornecedor na sua Base de Dados (sabendo que a "
                           "informação sobre este ficará incompleta)?"),
            QStringLiteral("Pretende alterar o registo deste fornecedor na sua Base de Dados?"),
            QStringLiteral("Gravar Fornecedor"),
        };
    }();
    return d;
}

const DescricaoOrdem& ordem_salarios() {
    static const DescricaoOrdem d = [] {
        std::vector<CampoLinha> campos{
            {QStringLiteral("codigo"), &L::codigo, QStringLiteral("Empregado"), QStringLiteral("Código"), 9, 9, false,
             true},
            {QStringLiteral("nome"), &L::nome, QStringLiteral("Nome"), QStringLiteral("Nome"), 35, 27, false, false},
        };
        for (CampoLinha& c : campos_comuns())
            campos.push_back(std::move(c));
        // Salaries carry the employee's name, cut to 27 characters when it is loaded, and their
        // only operation code is "08". Because of that, codigos_operacao is empty for them and
        // codope_permitido accepts "08" alone.
        return DescricaoOrdem{
            TipoOrdem::Salarios,
            QStringLiteral("salarios"),
            &parties::tabela_pessoal(),
            std::move(campos),
            true,
            27,
            QStringLiteral("08"),
            0,
            0,
            RegraOrdenante::Salario,
            false,
            FocoAposCodigo::ImportanciaSeEncontrado,
            QStringLiteral("Introduza o código do Pessoal."),
            QStringLiteral("Excedeu o limite de empregados."),
            QStringLiteral("PROCESSA_SALARIOS"),
            QStringLiteral("grava_ordsal_ps2"),
            QStringLiteral("frm_rec_ord_sal.inserePessoal"),
            QStringLiteral("Pretende gravar este novo funcionário na sua Base de Dados (sabendo que a "
                           "informação sobre este ficará incompleta)?"),
            QStringLiteral("Pretende alterar o registo deste funcionário na sua Base de Dados?"),
            QStringLiteral("Gravar Funcionário"),
        };
    }();
    return d;
}

const DescricaoOrdem& ordem_cobrancas() {
    static const DescricaoOrdem d = [] {
        // The client code takes 9 characters, while its column is made 10 wide.
        std::vector<CampoLinha> campos{
            {QStringLiteral("codigo"), &L::codigo, QStringLiteral("Cliente"), QStringLiteral("Cliente"), 9, 10, false,
             true},
            // 20 characters of any kind; 11 digits under a creditor identification.
            {QStringLiteral("referencia1"), &L::referencia1, QStringLiteral("Referência Interna"),
             QStringLiteral("Referência Interna"), 20, 20, false, false},
            {QStringLiteral("referenciaNormalizada"), &L::referencia_normalizada,
             QStringLiteral("Referência Normalizada"), QStringLiteral("Referência Normalizada"), 11, 11, true, false,
             true},
            {QStringLiteral("referencia2"), &L::referencia2, QStringLiteral("Outra Referência"),
             QStringLiteral("Outra Referência"), 15, 15, false, false},
        };
        // The common references are skipped because collections define their own, with other
        // headings. The order is therefore code, internal reference, normalised reference, other
        // reference, amount, bank, branch, account, check digits.
        for (CampoLinha& c : campos_comuns())
            if (c.nome != u"referencia1" && c.nome != u"referencia2")
                campos.push_back(std::move(c));
        // Collections take operation codes above 50 (the trailing 50) and below 100, within the
        // first 499 rows. They also set debito_directo.
        return DescricaoOrdem{
            TipoOrdem::Cobrancas,
            QStringLiteral("cobrancas"),
            &parties::tabela_clientes(),
            std::move(campos),
            false,
            0,
            QString(),
            100,
            499,
            RegraOrdenante::Cobranca,
            true,
            FocoAposCodigo::Banco,
            QStringLiteral("Preencha o código do cliente."),
            QStringLiteral("Excedeu o limite de clientes."),
            QStringLiteral("PROCESSA_CLIENTES"),
            QStringLiteral("GRAVA_ORDCOB_PS2"),
            QStringLiteral("frm_rec_ord_cob.insereCobrancas"),
            QStringLiteral("Pretende gravar este novo registo na sua Base de Dados (sabendo que a "
                           "informação sobre este ficará incompleta)?"),
            QStringLiteral("Pretende alterar o registo deste cliente na sua Base de Dados?"),
            QStringLiteral("Gravar Cliente"),
            50,
            true,
        };
    }();
    return d;
}

std::vector<const DescricaoOrdem*> tipos_ordem() {
    return {&ordem_fornecedores(), &ordem_salarios(), &ordem_cobrancas()};
}

QStringList codigos_operacao(const DescricaoOrdem& d) {
    QStringList linhas;
    if (!d.codope_fixo.isEmpty())
        return linhas;
    for (const QString& linha : app::estado().tabela_codope) {
        const QString codigo = linha.left(2);
        // Both bounds are strict. For suppliers "50" passes and "51" does not; for collections
        // "51" to "99" pass. Rows whose first two characters are not digits are skipped.
        if (app::e_numerico(codigo) && codigo.toInt() < d.codope_abaixo_de && codigo.toInt() > d.codope_acima_de)
            linhas << linha;
    }
    return linhas;
}

bool codope_permitido(const DescricaoOrdem& d, const QString& codope) {
    // A fixed code is compared exactly, with no trimming.
    if (!d.codope_fixo.isEmpty())
        return codope == d.codope_fixo;
    const QStringList linhas = codigos_operacao(d);
    // Only the first codope_linhas filtered rows count, so a matching row beyond them is refused,
    // just as the selection list never shows it.
    for (qsizetype i = 0; i < linhas.size() && i < d.codope_linhas; ++i)
        if (linhas[i].left(2) == codope)
            return true;
    return false;
}

QString verifica_campos(const DescricaoOrdem& d, const LinhaOrdem& l) {
    for (const CampoLinha& c : d.campos) {
        // Every field is checked on its trimmed value, the calculated one included. The first
        // refusal in column order is returned.
        const QString erro = app::verifica_valor_campo(c.legenda, (l.*c.campo).trimmed(), c.limite, c.digitos);
        if (!erro.isEmpty())
            return erro;
    }
    return {};
}

} // namespace quorvel::orders
