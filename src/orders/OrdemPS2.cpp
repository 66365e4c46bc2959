/*
 * Keeps an order's lines in a list that refuses lines once it is full; checks each line and the
 * ordering party's header, normalising values in place; loads lines from a company's supplier,
 * employee or client table and writes edited lines back to it; then builds and saves the PS2 file.
 * A typical path: carrega_terceiros or le_terceiro fill the ListaOrdem; verifica_linha and
 * verifica_ordenante accept the values; pergunta_devolucao decides what to ask about a line and
 * devolve_linha acts on the answer; grava_ordem_ps2 builds the header, detail and total records
 * through registos_ordem, runs them through the PS2 validator, and only then creates the file. The
 * DescricaoOrdem passed everywhere chooses the table, whether names and normalised references
 * belong to a line, the fixed operation code and the routine names used in the log.
 */
#include "orders/OrdemPS2.h"

#include "app/ContextoValidacao.h"
#include "app/Datas.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "db/Gravacao.h"
#include "db/clsBaseDados.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "orders/GravaOrdem.h"
#include "parties/Terceiros.h"

#include <QDir>

#include <exception>

namespace quorvel::orders {

using app::centimos_de_texto;
using app::texto_de_centimos;

namespace {

// Run-time failures of the routines are reported under this number, as elsewhere.
constexpr int erro_execucao = 5;

const parties::Tabela& tabela_de(const DescricaoOrdem& d) {
    // d.tabela must point to a table: every database access here goes through this.
    return *d.tabela;
}

void falha_execucao(const QString& rotina, const std::exception& ex) {
    // The exception text is read in the local 8-bit encoding; the same text goes to the log and to
    // the message box.
    const QString descricao = QString::fromLocal8Bit(ex.what());
    app::regista_log(QStringLiteral("Function ") + rotina + QStringLiteral("( Erro nr.") +
                     QString::number(erro_execucao) + QStringLiteral(" - ") + descricao);
    app::mostra_mensagem(998,
                         QStringLiteral("FUNCAO ") + rotina + QStringLiteral(" : ERRO N. ") +
                             QString::number(erro_execucao) + QStringLiteral(" - ") + descricao,
                         0);
}

// Text fields are trimmed, and the bank, branch, account and check digits are zero-filled to 4, 4,
// 11 and 2 (bank "35" becomes "0035"); the amount is copied as typed.
parties::Registo registo_da_linha(const LinhaOrdem& l) {
    parties::Registo r;
    r.codigo = l.codigo.trimmed();
    r.nome = l.nome.trimmed();
    r.referencia1 = l.referencia1.trimmed();
    r.referencia2 = l.referencia2.trimmed();
    r.referencia_normalizada = l.referencia_normalizada.trimmed();
    r.importancia = l.importancia;
    r.banco = app::lpad(l.banco.trimmed(), 4, u"0");
    r.balcao = app::lpad(l.balcao.trimmed(), 4, u"0");
    r.conta = app::lpad(l.conta.trimmed(), 11, u"0");
    r.chdgt = app::lpad(l.chdgt.trimmed(), 2, u"0");
    return r;
}

// The line's values over a stored record (the rest of the record kept).
void sobrepoe(const DescricaoOrdem& d, const LinhaOrdem& l, parties::Registo& r) {
    // The name is taken from the line only when the kind keeps names in its lines, and the
    // normalised reference only for direct debit.
    const parties::Registo n = registo_da_linha(l);
    r.codigo = n.codigo;
    if (d.nome_na_linha)
        r.nome = n.nome;
    r.referencia1 = n.referencia1;
    r.referencia2 = n.referencia2;
    if (d.debito_directo)
        r.referencia_normalizada = n.referencia_normalizada;
    r.importancia = n.importancia;
    r.banco = n.banco;
    r.balcao = n.balcao;
    r.conta = n.conta;
    r.chdgt = n.chdgt;
}

// Where a refused NIB sends the focus on the order screens: a bank that does not exist to
// the bank, a missing account to the account; the other refusals leave it where it is.
FocoOrdem foco_nib(banking::ResultadoNib r) {
    switch (r) {
    case banking::ResultadoNib::BancoInexistente:
        return FocoOrdem::Banco;
    case banking::ResultadoNib::ContaVazia:
        return FocoOrdem::Conta;
    default:
        return FocoOrdem::Nenhum;
    }
}

// The NIB check of a panel (bank in rows 1 to 499 of the bank table, check digits as typed):
// bank, branch and account padded in place; the refusal with its message and focus.
VerificacaoOrdem verifica_nib_painel(QString& banco, QString& balcao, QString& conta, const QString& ckdg) {
    // The padded bank, branch and account are written back even when the NIB is refused, so the
    // panel shows them padded.
    const banking::NibVerificado nib = banking::verifica_nib(banco, balcao, conta, ckdg, true);
    banco = nib.banco;
    balcao = nib.balcao;
    conta = nib.conta;
    if (nib.resultado != banking::ResultadoNib::Correcto)
        return {false, banking::mensagem_nib(nib.resultado), foco_nib(nib.resultado)};
    return {};
}

// VerificaOldNew: the line equal to the stored record, values trimmed, amounts as values,
// names (salaries) without regard to case.
bool igual_ao_registo(const DescricaoOrdem& d, const LinhaOrdem& l, const parties::Registo& r) {
    // Codes are compared through chave_codigo and amounts as cents, so two spellings of the same
    // amount match; names count only for kinds that keep them in the line.
    const parties::Registo n = registo_da_linha(l);
    const auto igual = [](const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); };
    if (d.nome_na_linha && n.nome.toUpper() != r.nome.trimmed().toUpper())
        return false;
    return parties::chave_codigo(n.codigo) == parties::chave_codigo(r.codigo) && igual(n.banco, r.banco) &&
           igual(n.balcao, r.balcao) && igual(n.conta, r.conta) && igual(n.chdgt, r.chdgt) &&
           igual(n.referencia1, r.referencia1) && igual(n.referencia2, r.referencia2) &&
           centimos_de_texto(n.importancia) == centimos_de_texto(r.importancia);
}

// A text as the bank takes it: lines loaded from the master tables never went through the
// line panel, so their accents are transliterated here too.
QString para_ficheiro(const QString& texto) {
    QString t = texto.trimmed();
    return parties::limpa_texto(t);
}

// The validator's first complaint about an order's bytes; "" when it takes them.
QString erro_validacao(const QByteArray& bytes) {
    // The context and its ValidacaoEmCurso guard live only for this one validation of the bytes in
    // memory.
    app::ContextoValidacao contexto;
    contexto.mostrada = true;
    const app::ValidacaoEmCurso em_curso(contexto);
    const files::ResultadoValidacaoPS2 r = files::valida_ps2_memoria(contexto, bytes);
    if (r.resultado == app::validacao_valida)
        return {};
    // At most the first four complaints are kept, each with its whitespace collapsed, then joined
    // by spaces.
    QStringList erros = contexto.erros.mid(0, 4);
    for (QString& e : erros)
        e = e.simplified();
    return erros.isEmpty() ? QStringLiteral("ficheiro recusado") : erros.join(u' ');
}

// A new supplier or employee from a line, holding only what the line knows.
bool insere_novo(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa, const LinhaOrdem& l) {
    const parties::Registo r = registo_da_linha(l);
    // Without direct debit, or without a normalised reference, a single insert is made with no
    // transaction.
    if (!d.debito_directo || r.referencia_normalizada.isEmpty())
        return parties::insere_incompleto(bd, tabela_de(d), empresa, r, d.nome_na_linha);
    // A client also keeps the normalised reference of the line: both statements or neither.
    bd.BeginTrans();
    const QString sql = QStringLiteral("update ") + tabela_de(d).nome +
                        QStringLiteral(" set referenciaNormalizada=? where codigo=? and codigoempr=?");
    if (parties::insere_incompleto(bd, tabela_de(d), empresa, r, d.nome_na_linha) &&
        bd.ExecutarCmd(sql, {r.referencia_normalizada, r.codigo, empresa})) {
        bd.CommitTrans();
        return true;
    }
    // Either statement failing undoes both, so no client is left without its reference.
    bd.RollbackTrans();
    return false;
}

} // namespace

// --- the list ---

QString numero_linha(int i) {
    // Index 0 gives "001" and index 41 gives "042": the number is the line's position plus one.
    return app::lpad(QString::number(i + 1), 3, u"0");
}

// The number comes from the position, so deleted lines still hold their numbers. A line that
// arrives already deleted is stored but not counted among the live ones. Returns the new index, or
// -1 when the list is full.
int ListaOrdem::insere(LinhaOrdem l) {
    if (cheia())
        return -1;
    l.numero = numero_linha(tamanho());
    m_linhas.push_back(std::move(l));
    if (!m_linhas.back().eliminada())
        ++m_vivas;
    return tamanho() - 1;
}

// Refuses an index out of range, a deleted slot, or a deleted replacement, so the live count never
// changes here; the slot keeps its number.
bool ListaOrdem::altera(int i, LinhaOrdem l) {
    if (i < 0 || i >= tamanho() || linha(i).eliminada() || l.eliminada())
        return false;
    l.numero = linha(i).numero;
    m_linhas[static_cast<size_t>(i)] = std::move(l);
    return true;
}

// The slot is not removed: it becomes an empty line holding only its number and the deletion mark,
// so later lines keep their positions and numbers.
ListaOrdem::Eliminacao ListaOrdem::elimina(int i) {
    if (i < 0 || i >= tamanho())
        return Eliminacao::SemLinha;
    LinhaOrdem& l = m_linhas[static_cast<size_t>(i)];
    if (l.eliminada())
        return Eliminacao::JaEliminada;
    LinhaOrdem vazia;
    vazia.numero = l.numero;
    vazia.codigo = marca_eliminada;
    l = std::move(vazia);
    --m_vivas;
    return Eliminacao::Eliminada;
}

// The live count is reset together with the lines, or it would outlive them.
void ListaOrdem::limpa() {
    m_linhas.clear();
    m_vivas = 0;
}

// Deleted lines are skipped, and unreadable or negative amounts (centimos() below zero) count as
// 0.
qint64 ListaOrdem::total_centimos() const {
    qint64 total = 0;
    for (const LinhaOrdem& l : m_linhas)
        if (!l.eliminada())
            total = files::soma_centimos(total, std::max<qint64>(l.centimos(), 0));
    return total;
}

// An unreadable amount also counts as missing; -1 when every live line has an amount.
int ListaOrdem::primeira_sem_montante() const {
    for (int i = 0; i < tamanho(); ++i)
        if (!linha(i).eliminada() && linha(i).centimos() <= 0)
            return i;
    return -1;
}

// --- amounts ---

QString normaliza_importancia(const QString& texto) {
    // Unreadable text is returned untouched, so the panel shows what was stored.
    const qint64 c = centimos_de_texto(texto);
    return c < 0 ? texto : texto_de_centimos(c);
}

QString moeda_corrente() {
    // The year comes from app::hoje(): from 2002 on it is EUR, before that PTE.
    return app::hoje().year() >= 2002 ? QStringLiteral("EUR") : QStringLiteral("PTE");
}

// --- checks ---

VerificacaoOrdem verifica_linha(const DescricaoOrdem& d, LinhaOrdem& l) {
    // The steps run in a fixed order: code, field limits, NIB, then texts, then amount. Earlier
    // steps rewrite l even when a later one refuses it.
    l.codigo = l.codigo.trimmed();
    if (l.codigo.isEmpty())
        return {false, d.msg_sem_codigo, FocoOrdem::Codigo};
    // What no field could have taken (a pasted tab, a value too long) never reaches the file.
    if (const QString erro = verifica_campos(d, l); !erro.isEmpty())
        return {false, erro, FocoOrdem::Nenhum};

    if (const VerificacaoOrdem v = verifica_nib_painel(l.banco, l.balcao, l.conta, l.chdgt); !v.ok)
        return v;
    // The check digits are padded only after the NIB has taken them, so "7" is stored as "07".
    l.chdgt = app::lpad(l.chdgt.trimmed(), 2, u"0");

    // The employee's name never reaches the file: it is kept as typed.
    l.nome = l.nome.trimmed();
    l.referencia1 = l.referencia1.trimmed();
    l.referencia2 = l.referencia2.trimmed();
    // The references are transliterated the same way loaded lines are.
    parties::limpa_texto(l.referencia1);
    parties::limpa_texto(l.referencia2);

    QString montante = l.importancia;
    // Spaces inside the amount are ignored, so "1 250,00" is read as "1250,00".
    montante.remove(u' ');
    // A leading '-' is refused before parsing, so "-0" counts as negative.
    if (montante.isEmpty() || montante.startsWith(u'-'))
        return {false, QStringLiteral("Importância não preenchida ou de valor negativo!"), FocoOrdem::Importancia};
    const qint64 c = centimos_de_texto(montante);
    if (c < 0)
        return {false, QStringLiteral("Importância incorrecta: use só algarismos e uma vírgula decimal."),
                FocoOrdem::Importancia};
    if (!files::importancia_cabe_ps2(c))
        return {false, files::importancia_excedida_ps2, FocoOrdem::Importancia};
    // The accepted amount is stored in the one form texto_de_centimos writes.
    l.importancia = texto_de_centimos(c);
    return {};
}

// Three rules: payments check the full NIB, collections check each part, and every other kind
// checks no operation code and no branch. Collections and the other kinds zero-fill the bank and
// account only once every check has passed; the branch is zero-filled first.
VerificacaoOrdem verifica_ordenante(const DescricaoOrdem& d, CabecalhoOrdem& c) {
    c.nome = c.nome.trimmed();
    if (d.regra_ordenante == RegraOrdenante::Pagamento) {
        if (c.codope.trimmed().isEmpty())
            return {false, QStringLiteral("Especifique um código operativo."), FocoOrdem::Nenhum};
        if (const VerificacaoOrdem v = verifica_nib_painel(c.banco, c.balcao, c.conta, c.chdgt); !v.ok)
            return v;
        if (c.nome.isEmpty())
            return {false, QStringLiteral("Especifique o nome do ordenante."), FocoOrdem::Nome};
    } else if (d.regra_ordenante == RegraOrdenante::Cobranca) {
        if (c.codope.trimmed().isEmpty())
            return {false, QStringLiteral("Especifique um código operativo."), FocoOrdem::Codope};
        const QString balcao = c.balcao.trimmed();
        c.balcao = app::lpad(balcao, 4, u"0");
        const QString banco = c.banco.trimmed();
        // A bank of zeros ("0" or "0000") counts as missing, while a non-numeric bank passes this
        // check.
        if (banco.isEmpty() || (app::e_numerico(banco) && banco.toLongLong() == 0))
            return {false, QStringLiteral("Especifique um código de banco."), FocoOrdem::Banco};
        // The branch is tested as typed, before padding: padding an empty branch would hide it.
        if (balcao.isEmpty())
            return {false, QStringLiteral("Especifique um código de balcão."), FocoOrdem::Nenhum};
        if (c.conta.trimmed().isEmpty())
            return {false, QStringLiteral("Especifique o número da conta."), FocoOrdem::Conta};
        if (c.nome.isEmpty())
            return {false, QStringLiteral("Especifique um nome de ordenante."), FocoOrdem::Nome};
        c.banco = app::lpad(banco, 4, u"0");
        c.conta = app::lpad(c.conta.trimmed(), 11, u"0");
    } else {
        c.balcao = app::lpad(c.balcao.trimmed(), 4, u"0");
        const QString banco = c.banco.trimmed();
        if (banco.isEmpty() || (app::e_numerico(banco) && banco.toLongLong() == 0))
            return {false, QStringLiteral("Especifique um código de banco."), FocoOrdem::Banco};
        if (c.conta.trimmed().isEmpty())
            return {false, QStringLiteral("Especifique a conta."), FocoOrdem::Conta};
        if (c.nome.isEmpty())
            return {false, QStringLiteral("Especifique nome de ordenante."), FocoOrdem::Nome};
        c.banco = app::lpad(banco, 4, u"0");
        c.conta = app::lpad(c.conta.trimmed(), 11, u"0");
    }
    parties::limpa_texto(c.nome);
    if (c.data.trimmed().isEmpty())
        return {false, QStringLiteral("A data de processamento não pode ser vazia!"), FocoOrdem::Data};
    if (!app::validadata(c.data.trimmed()))
        return {false, QString(), FocoOrdem::Data};
    c.data = c.data.trimmed();
    // A fixed operation code in the description replaces whatever was typed.
    c.codope = d.codope_fixo.isEmpty() ? app::lpad(c.codope.trimmed(), 2, u"0") : d.codope_fixo;
    return {};
}

// --- loading and reading ---

Carregamento carrega_terceiros(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa, ListaOrdem& lista,
                               const std::function<bool(LinhaOrdem&)>& admite) {
    // Results: 0 with falhou when the query cannot open; -9 when the company has no rows; 0 when
    // rows did not fit, counted in excedidos. The join with empresas takes only rows of an
    // existing company, ordered by code.
    Carregamento r;
    try {
        const parties::Tabela& t = tabela_de(d);
        const QString p = t.nome + u'.';
        const QString sql = QStringLiteral("Select ") + p + QStringLiteral("codigo, ") + p + QStringLiteral("nome, ") +
                            p + QStringLiteral("referencia1, ") + p + QStringLiteral("referencia2, ") + p +
                            t.coluna_montante + QStringLiteral(" as montante, ") + p + QStringLiteral("banco, ") + p +
                            QStringLiteral("balcao, ") + p + QStringLiteral("conta, ") + p +
                            QStringLiteral("chdgt") +
                            (d.debito_directo ? QStringLiteral(", ") + p + QStringLiteral("referenciaNormalizada")
                                              : QString()) +
                            QStringLiteral(" from ") + t.nome + QStringLiteral(", empresas empr Where empr.codigoempr=") +
                            p + QStringLiteral("codigoempr and empr.codigoempr=? order by ") + p + QStringLiteral("codigo");
        auto rs = bd.AbreRecordSet(sql, {empresa});
        if (!rs) {
            r.resultado = 0;
            r.falhou = true;
            return r;
        }
        if (rs->eof()) {
            r.resultado = -9;
            return r;
        }
        for (; !rs->eof(); rs->moveNext()) {
            // Once the list is full, the remaining rows are still read, only to count them.
            if (lista.cheia()) {
                ++r.excedidos;
                r.resultado = 0;
                continue;
            }
            LinhaOrdem l;
            l.codigo = rs->texto(QStringLiteral("codigo")).trimmed();
            if (d.nome_na_linha) {
                // Only kinds with names in the line turn a null code into "0".
                if (rs->isNull(QStringLiteral("codigo")))
                    l.codigo = QStringLiteral("0");
                l.nome = rs->texto(QStringLiteral("nome")).trimmed().left(d.largura_nome_carregado);
            }
            // References as the line panel leaves them: accented letters are refused by the
            // bank in reference 1, so a loaded line is written as a typed one would be.
            l.referencia1 = rs->texto(QStringLiteral("referencia1")).trimmed();
            l.referencia2 = rs->texto(QStringLiteral("referencia2")).trimmed();
            parties::limpa_texto(l.referencia1);
            // Reference 2 is cut to 15, the width the file gives it.
            l.referencia2 = parties::limpa_texto(l.referencia2).left(15);
            l.importancia = parties::texto_montante(rs->field(QStringLiteral("montante")));
            l.banco = app::lpad(rs->texto(QStringLiteral("banco")).trimmed(), 4, u"0");
            l.balcao = app::lpad(rs->texto(QStringLiteral("balcao")).trimmed(), 4, u"0");
            l.conta = app::lpad(rs->texto(QStringLiteral("conta")).trimmed(), 11, u"0");
            l.chdgt = app::lpad(rs->texto(QStringLiteral("chdgt")).trimmed(), 2, u"0");
            if (d.debito_directo)
                l.referencia_normalizada = rs->texto(QStringLiteral("referenciaNormalizada")).trimmed();
            // admite takes the line by reference, so it can also change the line before it is
            // kept.
            if (admite && !admite(l))
                continue;
            // Fullness was tested above, so the index returned here is not checked.
            lista.insere(std::move(l));
        }
        return r;
    } catch (const std::exception& ex) {
        falha_execucao(d.rotina_processa, ex);
        r.resultado = 0;
        r.falhou = true;
        return r;
    }
}

bool le_terceiro(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa, const QString& codigo,
                 LinhaOrdem& l) {
    parties::Registo r;
    // Any result other than found leaves l untouched and returns false.
    if (parties::le_registo(bd, tabela_de(d), empresa, codigo.trimmed(), r) != parties::resultado_ok)
        return false;
    l.codigo = r.codigo.trimmed();
    if (d.nome_na_linha)
        l.nome = r.nome.trimmed();
    // Values are copied as stored, with no padding as in the table load; only the amount is
    // normalised.
    l.referencia1 = r.referencia1;
    l.referencia2 = r.referencia2;
    l.referencia_normalizada = r.referencia_normalizada;
    l.importancia = normaliza_importancia(r.importancia);
    l.banco = r.banco;
    l.balcao = r.balcao;
    l.conta = r.conta;
    l.chdgt = r.chdgt;
    return true;
}

// --- write-back ---

PerguntaDevolucao pergunta_devolucao(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa,
                                     const LinhaOrdem& l, const QString& operacao, const QString& lido) {
    const parties::Tabela& t = tabela_de(d);
    const QString codigo = l.codigo.trimmed();
    parties::Registo r;
    const int existe = parties::le_registo(bd, t, empresa, codigo, r);
    // Nothing is asked when the database cannot be read.
    if (existe == parties::resultado_erro)
        return PerguntaDevolucao::Nenhuma;
    if (operacao == parties::op_inserir && existe == parties::resultado_inexistente)
        return PerguntaDevolucao::Novo;
    // lido is the code the line was read under; a different key means the record would move to the
    // new code.
    const bool troca = operacao == parties::op_alterar && !lido.trimmed().isEmpty() &&
                       parties::chave_codigo(lido) != parties::chave_codigo(codigo);
    if (troca) {
        // The line is compared with the record it was read from, code included: a new code
        // always differs, so moving the record is always offered.
        parties::Registo antigo;
        // An old record that no longer exists still gets Alterar, and devolve_linha then inserts a
        // new one.
        const int le = parties::le_registo(bd, t, empresa, lido.trimmed(), antigo);
        if (le == parties::resultado_erro)
            return PerguntaDevolucao::Nenhuma;
        if (le == parties::resultado_ok && igual_ao_registo(d, l, antigo))
            return PerguntaDevolucao::Nenhuma;
        return PerguntaDevolucao::Alterar;
    }
    if (existe == parties::resultado_ok && igual_ao_registo(d, l, r))
        return PerguntaDevolucao::Nenhuma;
    // An unknown code under an edit also gets Alterar; devolve_linha inserts it.
    return PerguntaDevolucao::Alterar;
}

bool devolve_linha(db::clsBaseDados& bd, const DescricaoOrdem& d, qint64 empresa, const LinhaOrdem& l,
                   PerguntaDevolucao p, const QString& lido) {
    // Nothing to do counts as success, and the database is not touched.
    if (p == PerguntaDevolucao::Nenhuma)
        return true;
    try {
        if (p == PerguntaDevolucao::Novo)
            return insere_novo(bd, d, empresa, l);
        const parties::Tabela& t = tabela_de(d);
        const QString codigo = l.codigo.trimmed();
        // troca is worked out as in pergunta_devolucao, so lido must be the value passed there.
        const bool troca = p == PerguntaDevolucao::Alterar && !lido.trimmed().isEmpty() &&
                           parties::chave_codigo(lido) != parties::chave_codigo(codigo);
        parties::Registo r;
        // When the record moves, it is read under its old code, so its other columns move with it.
        const int existe = parties::le_registo(bd, t, empresa, troca ? lido.trimmed() : codigo, r);
        if (existe == parties::resultado_erro)
            return false;
        // No stored record to change (the line's code or the one it moved from is unknown):
        // a new one with the line's columns.
        if (existe == parties::resultado_inexistente)
            return insere_novo(bd, d, empresa, l);
        // The record keeps its other columns (name, address, ...), also when it moves to a
        // new code; the old row goes only once the new one is in.
        sobrepoe(d, l, r);
        // The old code is passed only when moving, "" otherwise.
        return parties::grava_registo(bd, t, empresa, r, troca ? lido.trimmed() : QString()).gravado;
    } catch (const std::exception& ex) {
        // Unlike falha_execucao, a failure here is only logged: no message is shown.
        app::regista_log(QStringLiteral("Function ") + d.rotina_devolve + QStringLiteral("( Erro nr.") +
                         QString::number(erro_execucao) + QStringLiteral(" - ") + QString::fromLocal8Bit(ex.what()));
        return false;
    }
}

// --- the file ---

QString verifica_total(const ListaOrdem& lista) {
    // Deleted lines and unreadable amounts add nothing, so an order made only of those is refused
    // here too.
    if (lista.total_centimos() == 0)
        return QStringLiteral("O valor total dos registos é 0€.") + app::quebra +
               QStringLiteral("O Ficheiro só pode ser gravado quando corrigir as importâncias.");
    return {};
}

QString linha_fora_do_limite(const ListaOrdem& lista) {
    // Only lines with a code are tested: the same ones registos_ordem writes.
    for (const LinhaOrdem& l : lista.linhas())
        if (!l.eliminada() && !l.codigo.trimmed().isEmpty() && !files::importancia_cabe_ps2(std::max<qint64>(l.centimos(), 0)))
            return QStringLiteral("linha ") + l.numero + QStringLiteral(": ") + files::importancia_excedida_ps2;
    return {};
}

// The file path and the counts come from the write's result, so this is for use after a successful
// grava_ordem_ps2; the name is cut to 20, as in the header.
DadosImpressao dados_impressao(const CabecalhoOrdem& c, const GravacaoOrdem& g) {
    DadosImpressao d;
    d.ficheiro = g.destino;
    d.banco = c.banco;
    d.balcao = c.balcao;
    d.conta = c.conta;
    d.nome = c.nome.trimmed().left(20);
    d.codope = c.codope;
    d.data = c.data;
    d.detalhes = g.detalhes;
    d.total_centimos = g.total_centimos;
    d.moeda = c.moeda;
    return d;
}

QByteArray registos_ordem(const DescricaoOrdem& d, const CabecalhoOrdem& c, const ListaOrdem& lista,
                          qint64* detalhes, qint64* total) {
    // Every record, the last one included, ends with CR LF.
    const QByteArray fim_linha("\r\n");
    // The same operation-code rule as verifica_ordenante, so an unchecked header still gets a
    // two-digit code.
    const QString codope = d.codope_fixo.isEmpty() ? app::lpad(c.codope.trimmed(), 2, u"0") : d.codope_fixo;
    QByteArray bytes;
    // Room for the header, one record per live line and the total.
    bytes.reserve((lista.vivas() + 2) * files::tamanho_linha_ps2);

    files::CabecalhoPS2 cab;
    cab.codope = codope;
    cab.banco = app::lpad(c.banco.trimmed(), 4, u"0");
    cab.balcao = app::lpad(c.balcao.trimmed(), 4, u"0");
    // An account longer than 11 digits keeps only its last 11.
    cab.conta = app::lpad(c.conta.trimmed(), 11, u"0").right(11);
    // The header's check digits are computed from bank, branch and account, whereas each detail
    // keeps the check digits typed on its line.
    cab.ckdg = banking::calcula_nib(cab.banco + cab.balcao + cab.conta);
    cab.moeda = c.moeda;
    // A date typed "YYYY-MM-DD" goes into the header as "YYYYMMDD".
    cab.data = QString(c.data.trimmed()).remove(u'-');
    cab.nome = para_ficheiro(c.nome).left(20);
    bytes += files::registo_cabecalho_ps2(cab) + fim_linha;

    qint64 n = 0;
    qint64 soma = 0;
    for (const LinhaOrdem& l : lista.linhas()) {
        // Deleted lines and lines without a code are left out and not counted.
        if (l.eliminada() || l.codigo.trimmed().isEmpty())
            continue;
        // An unreadable amount is written as 0.
        const qint64 centimos = std::max<qint64>(l.centimos(), 0);
        files::DetalhePS2 det;
        det.codope = codope;
        det.banco = app::lpad(l.banco.trimmed(), 4, u"0");
        det.balcao = app::lpad(l.balcao.trimmed(), 4, u"0");
        det.conta = app::lpad(l.conta.trimmed(), 11, u"0");
        det.ckdg = app::lpad(l.chdgt.trimmed(), 2, u"0");
        det.importancia = centimos;
        // A company collecting by direct debit names the debtor by the normalised reference.
        det.referencia1 = d.debito_directo && !c.id_cred.trimmed().isEmpty()
                              ? l.referencia_normalizada.trimmed().right(11)
                              : para_ficheiro(l.referencia1).left(20);
        det.referencia2 = para_ficheiro(l.referencia2).left(15);
        bytes += files::registo_detalhe_ps2(det) + fim_linha;
        ++n;
        soma = files::soma_centimos(soma, centimos);
    }

    files::TotalPS2 tot;
    tot.codope = codope;
    // The count and the sum cover only the details written; the out-parameters are filled only
    // when given.
    tot.quantidade = n;
    tot.total = soma;
    bytes += files::registo_total_ps2(tot) + fim_linha;
    if (detalhes)
        *detalhes = n;
    if (total)
        *total = soma;
    return bytes;
}

GravacaoOrdem grava_ordem_ps2(const DescricaoOrdem& d, const CabecalhoOrdem& c, const ListaOrdem& lista,
                              const QString& pasta) {
    GravacaoOrdem g;
    try {
        // Every refusal comes before anything is created: no file, no copy.
        if (const QString fora = linha_fora_do_limite(lista); !fora.isEmpty()) {
            g.mensagem = fora;
            return g;
        }
        const QByteArray bytes = registos_ordem(d, c, lista, &g.detalhes, &g.total_centimos);
        // The total is refused even when each line fits on its own.
        if (g.total_centimos > files::total_maximo_centimos_ps2) {
            g.mensagem = files::total_excedido_ps2;
            return g;
        }
        // The count is 0 when every line is deleted or has no code.
        if (g.detalhes == 0) {
            g.mensagem = QStringLiteral("Ficheiro sem registos de movimento");
            return g;
        }
        // What the program writes for the bank passes its own validator, or nothing is written.
        if (const QString erro = erro_validacao(bytes); !erro.isEmpty()) {
            g.mensagem = QStringLiteral("O ficheiro não foi gravado: não passou a validação PS2 (") + erro + u')';
            app::regista_log(QStringLiteral("Function ") + d.rotina_grava + QStringLiteral("( ") + g.mensagem);
            return g;
        }
        // The working tree's own folder is made again when someone removed it; a folder the
        // user chose is never created.
        QDir().mkpath(pasta_recomendada(d.tipo));
        GravaOrdem grava(pasta, extensao_de(d.tipo), pasta_recomendada(d.tipo));
        if (!grava.abre() || !grava.escreve(bytes) || !grava.conclui()) {
            g.mensagem = QStringLiteral("Não foi possível gravar o ficheiro: ") + grava.motivo() + u'.';
            // ambiente marks a failure of the surroundings (file system, exception), as distinct
            // from a refusal of the order's content.
            g.ambiente = true;
            app::regista_log(QStringLiteral("Function ") + d.rotina_grava + QStringLiteral("( ") + grava.motivo());
            return g;
        }
        // destino and copia are set only on success, together with resultado 1.
        g.destino = grava.destino();
        g.copia = grava.copia();
        g.resultado = 1;
        return g;
    } catch (const std::exception& ex) {
        // The exception is logged and shown under the routine's name used for writing.
        falha_execucao(d.rotina_grava, ex);
        g.resultado = 0;
        g.ambiente = true;
        return g;
    }
}

} // namespace quorvel::orders
